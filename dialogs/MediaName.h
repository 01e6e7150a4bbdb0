#pragma once
// Media names become file names in the settings folder, so a name must stay inside it.

#include <cstdint>
#include <string_view>

inline constexpr uint32_t kUnusableCharactersId = 1676;

// False for a name holding "/", "\" or "..", which would name a file outside the folder.
inline bool IsUsableMediaName(std::string_view strName) {
    return strName.find_first_of("/\\") == std::string_view::npos &&
           strName.find("..") == std::string_view::npos;
}
