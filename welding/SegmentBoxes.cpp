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
    const auto endPoint = [&](size_t k) {
        return k % 2 == 0 ? segments[k / 2].Start() : segments[k / 2].End();
    };
    return CCellIndex(2 * segments.size(), 2, static_cast<int32_t>(segments.size()), endPoint,
                      EndPointCellSize(segments));
}
