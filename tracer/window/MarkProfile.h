/*
 * Holds the section and key names under which settings are stored, with the defaults for the undo
 * depth, the base dpi and the brush sizes.
 */
#pragma once
// The sections and values of mark's settings.

#include <string_view>

namespace mark::profile {

inline constexpr std::string_view kConfig = "Config";
// The spelling is part of the stored name: changed here, values already saved under it would no
// longer be found.
inline constexpr std::string_view kInport = "Inport";
inline constexpr std::string_view kSettings = "Settings";

inline constexpr std::string_view kInflateUnit = "InflateUnit";
inline constexpr std::string_view kBaseDpi = "BaseDPI";
inline constexpr std::string_view kUndo = "Undo";
inline constexpr std::string_view kMarkFileDirectory = "MarkFileDirectory";
inline constexpr std::string_view kImageFileDirectory = "ImageFileDirectory";
inline constexpr std::string_view kBackImageR = "BackImageR";
inline constexpr std::string_view kBackImageG = "BackImageG";
inline constexpr std::string_view kBackImageB = "BackImageB";
inline constexpr std::string_view kWindowsPosition = "WindowsPosition";

inline constexpr int kDefaultUndo = 4;
inline constexpr int kDefaultBaseDpi = 300;

// "Brush1X" ... "Brush4Y".
inline constexpr std::string_view kBrushKeys[4][2] = {
    {"Brush1X", "Brush1Y"}, {"Brush2X", "Brush2Y"}, {"Brush3X", "Brush3Y"}, {"Brush4X", "Brush4Y"}};
// One number serves both directions, in the order of kBrushKeys: without settings the third brush
// is 8 by 8.
inline constexpr int kDefaultBrush[4] = {4, 6, 8, 10};

} // namespace mark::profile
