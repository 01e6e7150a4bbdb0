#pragma once
// The commands that edit text attributes: the selected texts', or the text tools' defaults.

#include <cstdint>

inline constexpr uint32_t ID_TEXT_SETTINGS = 40822;
inline constexpr uint32_t ID_PRINT_TEXT_SETTINGS = 40824;
inline constexpr uint32_t ID_CUT_TEXT_SETTINGS = 40825;
inline constexpr uint32_t ID_TEXT_TOOL_SETTINGS = 41010;
