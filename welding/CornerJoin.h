#pragma once
// Closing the corner between two shifted segments of an outline: where the incoming one shall end, where
// the outgoing one shall start, and the fill segments that bridge the two (miter cut, bevel, round chords).

#include "welding/WeldSegment.h"

#include <cstdint>
#include <vector>

struct CornerJoin {
    WeldPoint p1; // where the incoming segment ends
    WeldPoint p2; // where the outgoing segment starts
    std::vector<WeldSegment> fills;
};

struct OffsetStyle {
    double distance = 0.0;
    int32_t joinMode = 0; // 0 miter, 1 bevel, 2 round
    double miterLimit = 0.0;
    double roundStep = 0.0;
};

// False when the corner cannot be joined (parallel segments apart, or no corner of the unshifted outline).
bool JoinCorner(const WeldSegment& a, const WeldSegment& b, const OffsetStyle& style, CornerJoin& join);

// The corner that replaces a dropped segment between a and b: their crossing where it is concave or at an
// end, else a bevel between a's end and b's start.
CornerJoin RepairCorner(const WeldSegment& a, const WeldSegment& b);
