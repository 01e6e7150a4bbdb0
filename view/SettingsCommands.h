#pragma once
// The editing view's commands that edit program-wide settings in a dialog the program supplies.

#include <cstdint>

inline constexpr uint32_t ID_METAFILE_SETTINGS = 41005;
