#pragma once
// The cut points of every segment, gathered segment after segment for the split.

#include "welding/CopiedSegments.h"
#include "welding/WeldSegment.h"

#include <cstddef>
#include <vector>

// Every segment's cut points, segment after segment: segment i's run ends at ends[i]. A segment held with
// several copies in a row has the run of its first copy: the later ones would repeat its pieces.
struct CutPointRuns {
    std::vector<WeldPoint> points;
    std::vector<size_t> ends;
    size_t pieceCount = 0;
};

CutPointRuns GatherCutPoints(const CopiedSegments& input);
