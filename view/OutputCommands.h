#pragma once
// The ids of the editing view's output commands.

#include <cstdint>

inline constexpr uint32_t ID_OUTPUT_CUT = 40203;
inline constexpr uint32_t ID_OUTPUT_PLOTTER = 40204;
