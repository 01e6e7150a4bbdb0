#pragma once
// The boxes and grid cell sizes by which the weld indexes its segments and their end points.

#include "welding/CellIndex.h"
#include "welding/WeldSegment.h"

#include <algorithm>
#include <vector>

// Inline: every grid query of the weld builds one.
inline CellBox BoxOfSegment(const WeldSegment& s, double margin) {
    const WeldPoint p = s.Start();
    const WeldPoint q = s.End();
    return {std::min(p.x, q.x) - margin, std::min(p.y, q.y) - margin, std::max(p.x, q.x) + margin,
            std::max(p.y, q.y) + margin};
}
inline CellBox BoxAroundPoint(WeldPoint p, double margin) {
    return {p.x - margin, p.y - margin, p.x + margin, p.y + margin};
}
// About one segment per cell: the mean extent of the finite segments.
double SegmentCellSize(const std::vector<WeldSegment>& segments);
// For the grids of end points, queried at single points: half the mean extent, so that fewer ends share
// the one cell a query reads.
inline double EndPointCellSize(const std::vector<WeldSegment>& segments) {
    return SegmentCellSize(segments) / 2.0;
}
// The index of the segments' end points: every segment has an entry at its start and one at its end.
CCellIndex IndexEndPoints(const std::vector<WeldSegment>& segments);
