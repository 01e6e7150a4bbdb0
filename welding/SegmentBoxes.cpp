#include "welding/SegmentBoxes.h"

#include <algorithm>
#include <cmath>

double SegmentCellSize(const std::vector<WeldSegment>& segments) {
    double sum = 0.0;
    size_t count = 0;
    for (const WeldSegment& s : segments) {
        const double extent =
            std::max(std::fabs(s.End().x - s.Start().x), std::fabs(s.End().y - s.Start().y));
        if (std::isfinite(extent)) {
            sum += extent;
            ++count;
        }
    }
    const double mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
    return std::isfinite(mean) ? std::max(mean, 4.0 * kWeldTolerance) : 1.0;
}

CCellIndex IndexEndPoints(const std::vector<WeldSegment>& segments) {
    std::vector<CCellIndex::Entry> entries;
    entries.reserve(2 * segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        entries.push_back({static_cast<int32_t>(i), BoxAroundPoint(segments[i].Start(), 0.0)});
        entries.push_back({static_cast<int32_t>(i), BoxAroundPoint(segments[i].End(), 0.0)});
    }
    return CCellIndex(entries, static_cast<int32_t>(segments.size()), SegmentCellSize(segments));
}
