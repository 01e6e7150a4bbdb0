#pragma once
// The names mark goes by: its title, its maker's in the settings and the folders, and the title
// words of its data files.

#include <string_view>

namespace mark {

inline constexpr std::string_view kAppName = "Lintora";
// The settings' key and the folders' level of the maker.
inline constexpr std::string_view kProfileMaker = "MIROL SYSTEMS";
inline constexpr std::string_view kFolderMaker = "Mirol Systems";
// Titles of the window: a data file's name, or none, with the data files' suffix; an image alone.
inline constexpr std::string_view kUntitled = "Unbenannt";
inline constexpr std::string_view kDataTitleSuffix = " - Ziru";
inline constexpr std::string_view kImageTitle = "Unbenannt - Lintora";

} // namespace mark
