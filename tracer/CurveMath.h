#pragma once
// Rounding and scaling as the outline geometry needs them.

#include <cmath>
#include <cstdint>

// Half away from zero.
inline int32_t RoundHalfAway(double v) {
    return static_cast<int32_t>(std::round(v));
}

// a * b / c in 64 bits, rounded half away from zero; c must not be 0.
inline int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
    const int64_t nNum = a * b;
    const bool bNegative = (nNum < 0) != (c < 0);
    const uint64_t nAbsNum = static_cast<uint64_t>(nNum < 0 ? -nNum : nNum);
    const uint64_t nAbsDen = static_cast<uint64_t>(c < 0 ? -c : c);
    const auto q = static_cast<int64_t>((2 * nAbsNum + nAbsDen) / (2 * nAbsDen));
    return static_cast<int32_t>(bNegative ? -q : q);
}
