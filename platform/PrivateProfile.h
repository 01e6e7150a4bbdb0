#pragma once
// The private-profile calls on INI files (condition files and the like), with the platform's rules:
// sections and keys match without regard to case, values are the file's bytes, every call reads or
// rewrites the file itself (there is no cache to flush).

#include <filesystem>
#include <string>
#include <string_view>

// The key's value, or the default with its trailing blanks removed when the file, the section or
// the key is missing.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::filesystem::path& file);

// The integer that the value starts with (optional sign, decimal digits, wrapping at 32 bits as the
// platform's conversion does); 0 when it does not start with one; the default when the key is
// missing or its value is empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int def,
                         const std::filesystem::path& file);

// Changes or adds one key and keeps every other line of the file; creates a missing file (not a
// missing folder). FALSE when the file cannot be read or replaced, or the names cannot be stored.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& file);

// The value as "%u" text, so that a negative number is stored as its 32-bit unsigned equivalent.
bool WritePrivateProfileInt(std::string_view section, std::string_view key, unsigned value,
                            const std::filesystem::path& file);
