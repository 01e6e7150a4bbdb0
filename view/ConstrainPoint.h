#pragma once
// The Shift constraint of the drawing tools: a point pulled onto the horizontal, the vertical or a
// diagonal through an anchor.

#include "common/PointD.h"

#include <cstdint>

// Mouse key flags as the view hands them to the tools.
inline constexpr uint32_t kKeyFlagLeftButton = 1;
inline constexpr uint32_t kKeyFlagShift = 4;
inline constexpr uint32_t kKeyFlagControl = 8;

// Rule 0 takes the nearest of the axes and diagonals, 45 always a diagonal, 90 only an axis.
// Without the Shift flag the point comes back unchanged.
CPointD ConstrainPoint(uint32_t nFlags, const CPointD& anchor, const CPointD& pt, int nRule);
