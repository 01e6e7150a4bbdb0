#pragma once
// The commands that turn the selected image by quarter turns.

#include <cstdint>

inline constexpr uint32_t ID_EDIT_ROTATE_CCW = 40407;
inline constexpr uint32_t ID_EDIT_ROTATE_180 = 40408;
inline constexpr uint32_t ID_EDIT_ROTATE_CW = 40409;
inline constexpr uint32_t kIdsRotating = 1212;
inline constexpr uint32_t kIdsImageNotRotated = 1675;
