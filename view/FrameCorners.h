#pragma once
// The axis-parallel frame of a figure drawn from one corner to the opposite one.

#include "common/PointD.h"

#include <array>

// c0, (c2.x, c0.y), c2, (c0.x, c2.y).
inline std::array<CPointD, 4> AxisFrame(const CPointD& c0, const CPointD& c2) {
    return {c0, CPointD{c2.x, c0.y}, c2, CPointD{c0.x, c2.y}};
}
