#pragma once
// The boxes and grid cell sizes by which the weld indexes its segments and their end points.

#include "welding/CellIndex.h"
#include "welding/WeldSegment.h"

#include <algorithm>
#include <cmath>
#include <utility>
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
// About one segment per cell: the mean extent of the finite segments, whose ends endsOf(k) gives (as a pair
// of points) for k below count.
template <class EndsOf> double MeanExtentCellSize(size_t count, EndsOf endsOf) {
    double sum = 0.0;
    size_t finiteCount = 0;
    for (size_t k = 0; k < count; ++k) {
        const auto [p, q] = endsOf(k);
        const double extent = std::max(std::fabs(q.x - p.x), std::fabs(q.y - p.y));
        if (std::isfinite(extent)) {
            sum += extent;
            ++finiteCount;
        }
    }
    const double mean = finiteCount > 0 ? sum / static_cast<double>(finiteCount) : 0.0;
    return std::isfinite(mean) ? std::max(mean, 4.0 * kWeldTolerance) : 1.0;
}
inline double SegmentCellSize(const std::vector<WeldSegment>& segments) {
    return MeanExtentCellSize(segments.size(), [&](size_t k) {
        return std::pair{segments[k].Start(), segments[k].End()};
    });
}
// For the grids of end points, queried at single points: half the mean extent, so that fewer ends share
// the one cell a query reads.
inline double EndPointCellSize(const std::vector<WeldSegment>& segments) {
    return SegmentCellSize(segments) / 2.0;
}
// The index of the segments' end points: every segment has an entry at its start and one at its end.
CCellIndex IndexEndPoints(const std::vector<WeldSegment>& segments);
