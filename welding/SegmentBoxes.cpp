/*
 * Builds the grid over the segments' end points, numbering segment k's start 2k and its end 2k +
 * 1.
 */
#include "welding/SegmentBoxes.h"

#include <algorithm>
#include <cmath>

CCellIndex IndexEndPoints(const std::vector<WeldSegment>& segments) {
    const auto endPoint = [&](size_t k) {
        return k % 2 == 0 ? segments[k / 2].Start() : segments[k / 2].End();
    };
    return CCellIndex(2 * segments.size(), 2, static_cast<int32_t>(segments.size()), endPoint,
                      EndPointCellSize(segments));
}
