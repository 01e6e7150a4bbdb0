#include "view/CenteredFrameKit.h"

#include <cstddef>

namespace {

size_t Wrap(int i) {
    return static_cast<size_t>(((i % 4) + 4) % 4);
}

CPointD Reflected(const CPointD& pt, const CPointD& centre) {
    return {2.0 * centre.x - pt.x, 2.0 * centre.y - pt.y};
}

// The quarter of the frame from its centre to corner 2.
FrameCorners QuarterFrame(const FrameCorners& c) {
    return {Midpoint(c[0], c[2]), Midpoint(c[1], c[2]), c[2], Midpoint(c[3], c[2])};
}

} // namespace

bool CenteredCornerDrag(FrameCorners& corners, double x, double y, bool bKeepAspect) {
    FrameCorners quarter = QuarterFrame(corners);
    if (!CornerDrag(quarter, x, y, bKeepAspect))
        return false;
    const CPointD& c2 = quarter[2];
    corners = {Reflected(c2, quarter[0]), Reflected(c2, quarter[1]), c2, Reflected(c2, quarter[3])};
    return true;
}

bool CenteredSideDrag(FrameCorners& corners, double x, double y, int nSide) {
    // The half of the frame between side k and the middle line takes the plain side drag; the
    // other half is its mirror image.
    const size_t k = Wrap(nSide);
    const size_t kPrev = Wrap(nSide - 1);
    const size_t kNext = Wrap(nSide + 1);
    const size_t kOpposite = Wrap(nSide + 2);
    FrameCorners half = corners;
    half[kOpposite] = Midpoint(corners[kNext], corners[kOpposite]);
    half[kPrev] = Midpoint(corners[kPrev], corners[k]);
    if (!SideDrag(half, x, y, nSide))
        return false;
    corners[k] = half[k];
    corners[kNext] = half[kNext];
    corners[kPrev] = Reflected(half[k], half[kPrev]);
    corners[kOpposite] = Reflected(half[kNext], half[kOpposite]);
    return true;
}

bool CenteredFrameFollow(const FrameCorners& oldFrame, const FrameCorners& newFrame, FrameCorners& second,
                         int nHandle) {
    // Both frames share their centre: the quarter frames share their corner 0.
    const FrameCorners oldQuarter = QuarterFrame(ReorderCornersForHandle(oldFrame, nHandle));
    const FrameCorners newQuarter = QuarterFrame(ReorderCornersForHandle(newFrame, nHandle));
    FrameCorners carried = second;
    for (CPointD& pt : carried)
        if (!MapPointBetweenFrames(oldQuarter, newQuarter, pt))
            return false;
    second = carried;
    return true;
}
