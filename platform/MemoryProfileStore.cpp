/*
 * Keeps one map of sections per scope, each section being a map of keys to values. ReadValue picks
 * the map by scope, while WriteString and SetMachineValue fill the user's and the machine's
 * through Store.
 */
#include "platform/MemoryProfileStore.h"

std::optional<std::string> CMemoryProfileStore::ReadValue(ProfileScope scope, std::string_view section,
                                                          std::string_view key) const {
    const CSections& sections = scope == ProfileScope::user ? m_user : m_machine;
    // Uses find, as the subscript operator would add the missing section; the transparent
    // comparison takes the view without building a string.
    const auto foundSection = sections.find(section);
    if (foundSection == sections.end())
        return std::nullopt;
    const auto foundKey = foundSection->second.find(key);
    if (foundKey == foundSection->second.end())
        return std::nullopt;
    // An empty stored value comes back as an empty string, distinct from a missing key.
    return foundKey->second;
}

bool CMemoryProfileStore::WriteString(std::string_view section, std::string_view key,
                                      std::string_view value) {
    Store(m_user, section, key, value);
    return true;
}

void CMemoryProfileStore::SetMachineValue(std::string_view section, std::string_view key,
                                          std::string_view value) {
    Store(m_machine, section, key, value);
}

void CMemoryProfileStore::Store(CSections& sections, std::string_view section, std::string_view key,
                                std::string_view value) {
    // An existing section or key keeps its first spelling, as names match without regard to case.
    sections[std::string(section)][std::string(key)] = value;
}
