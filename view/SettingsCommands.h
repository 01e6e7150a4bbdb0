#pragma once
// The editing view's commands that edit settings in a dialog: the document's grid, and the
// program-wide settings in a dialog the program supplies.

#include <cstdint>

inline constexpr uint32_t ID_METAFILE_SETTINGS = 41005;
inline constexpr uint32_t ID_VIEW_GRID_SETTINGS = 40414;
