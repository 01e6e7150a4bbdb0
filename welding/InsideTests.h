#pragma once
// Ray tests against one outline: whether a point lies inside it, and whether the region next to one of
// its segments is covered by the rest of it.

#include "welding/WeldSegment.h"

#include <cstddef>
#include <vector>

// An outline's segments with the box over their end points.
struct OutlineBox {
    const std::vector<WeldSegment>* pSegments = nullptr;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};
OutlineBox MakeOutlineBox(const std::vector<WeldSegment>& segments);

// Inside by the even-odd rule, counted along a horizontal ray from left of the box.
bool PointInOutline(const OutlineBox& box, WeldPoint p);

// True when the signed crossing count from outside up to the segment's midpoint, not counting the
// segment itself, is 0. A segment shorter than the tolerance is never open.
bool SideIsOpen(const OutlineBox& box, size_t segmentIndex);
