#pragma once
// Whole-file reads and the safe replacement of a file: small text files that are read in one go and
// rewritten as a whole, never left half-written.

#include <filesystem>
#include <string>
#include <string_view>

enum class WholeFileRead { ok, missing, failed };

// The bytes of a file; `missing` only when the file does not exist (out is then empty).
WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::string& out);

// Writes the bytes to a new temporary file in the target's folder, flushes it to the disk and renames
// it over the target. A failure at any step removes the temporary file and leaves the target as it
// was. An existing target keeps its permission bits; a symbolic link is followed, so that the file it
// names is replaced and the link stays. Only a writable regular file (or none) is replaced.
bool WriteWholeFileSafely(const std::filesystem::path& target, std::string_view bytes);
