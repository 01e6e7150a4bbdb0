/*
 * Builds the plain text and integer calls on the two virtual ones, ReadValue and WriteString, so
 * that a concrete store deals with text alone.
 */
#include "platform/ProfileStore.h"

#include <charconv>

std::string CProfileStore::GetString(ProfileScope scope, std::string_view section, std::string_view key,
                                     std::string_view def) const {
    std::optional<std::string> value = ReadValue(scope, section, key);
    return value ? std::move(*value) : std::string(def);
}

int CProfileStore::GetInt(ProfileScope scope, std::string_view section, std::string_view key, int def) const {
    const std::optional<std::string> value = ReadValue(scope, section, key);
    if (!value)
        return def;
    const char* first = value->data();
    const char* last = first + value->size();
    int result = 0;
    const auto [end, error] = std::from_chars(first, last, result);
    // The end check refuses trailing characters: "12" gives 12, while "12x", " 12", "+12" and an
    // empty text give the default.
    return error == std::errc{} && end == last ? result : def;
}

bool CProfileStore::WriteInt(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}
