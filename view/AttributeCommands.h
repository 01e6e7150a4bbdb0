#pragma once
// The ids of the editing view's commands that edit the attributes of the selection.

#include <cstdint>

inline constexpr uint32_t ID_LINE_SETTINGS = 40820;
inline constexpr uint32_t ID_FILL_SETTINGS = 40821;
inline constexpr uint32_t ID_POSITION_SETTINGS = 40823;
