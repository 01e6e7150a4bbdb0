#pragma once
// Logical coordinates worked out in floating point, back in the integers the context takes.

#include <algorithm>
#include <cmath>
#include <cstdint>

inline int32_t Rounded(double v) {
    return static_cast<int32_t>(std::lround(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
}
