#pragma once
// The cut points of every segment, gathered segment after segment for the split.

#include "welding/WeldSegment.h"

#include <cstddef>
#include <vector>

// Every segment's cut points, segment after segment: segment i's run ends at ends[i].
struct CutPointRuns {
    std::vector<WeldPoint> points;
    std::vector<size_t> ends;
    size_t pieceCount = 0;
};

CutPointRuns GatherCutPoints(const std::vector<WeldSegment>& segments);
