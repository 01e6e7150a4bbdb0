/*
 * Puts the private-profile calls on top of CIniFile, which does the reading and rewriting. The
 * reads ask for one value and supply the default themselves when there is none. The integer write
 * turns its number into text and goes through the string write, so both give a new file the same
 * line ending.
 */
#include "platform/PrivateProfile.h"

#include "platform/IniFile.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

int ParseLeadingInt(std::string_view text) {
    size_t i = text.find_first_not_of(" \t\v\f");
    if (i == std::string_view::npos)
        return 0;
    const bool bNegative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    // Unsigned arithmetic lets a long number wrap instead of overflowing a signed type:
    // "4294967295" gives -1. The loop stops at the first other character, so "12ab" gives 12.
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    return static_cast<int32_t>(bNegative ? 0u - value : value);
}

} // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::filesystem::path& file) {
    if (std::optional<std::string> value = CIniFile::ReadValue(file, section, key))
        return *value;
    // Only blanks are cut, not tabs; a default made of blanks alone has no last character to find
    // and becomes empty.
    const size_t last = def.find_last_not_of(' ');
    return std::string(def.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int def,
                         const std::filesystem::path& file) {
    const std::optional<std::string> value = CIniFile::ReadValue(file, section, key);
    return value && !value->empty() ? ParseLeadingInt(*value) : def;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& file) {
    // A new file gets the line ending of the platform that these files are exchanged with.
    return CIniFile::WriteValue(file, section, key, value, CIniFile::LineEnd::crlf);
}

bool WritePrivateProfileInt(std::string_view section, std::string_view key, unsigned value,
                            const std::filesystem::path& file) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return WritePrivateProfileString(section, key, text, file);
}
