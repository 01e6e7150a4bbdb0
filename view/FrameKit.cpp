/*
 * Reshapes frames in axes laid along the first edge with corner 0 at the origin, so that a turned
 * frame needs no arithmetic of its own, and turns the results back into drawing coordinates.
 * CornerDrag handles corner 2 only; ReorderCornersForHandle brings another corner there before the
 * drag and back after it. MapPointBetweenFrames then carries points from the old frame to the new
 * one, and DetectMirror compares the two.
 */
#include "view/FrameKit.h"

#include "view/FrameAxes.h"

#include <cmath>
#include <cstddef>

namespace {

// The remainder of a negative number is negative in C++, hence the added 4: -1 becomes 3.
size_t Wrap(int i) {
    return static_cast<size_t>(((i % 4) + 4) % 4);
}

} // namespace

bool CornerDrag(FrameCorners& corners, double x, double y, bool bKeepAspect) {
    CFrameAxes axes;
    if (!axes.Set(corners[0], corners[1]))
        return false;
    const CPointD q1 = axes.ToLocal(corners[1]);
    const CPointD q2 = axes.ToLocal(corners[2]);
    const CPointD q3 = axes.ToLocal(corners[3]);
    CPointD d = axes.ToLocal({x, y});
    if (std::fabs(q3.y) < kMinFrameEdge)
        return false;
    if (bKeepAspect) {
        if (std::fabs(q2.y) < kMinFrameEdge)
            return false;
        // xa is where the diagonal crosses the pointer's height, and the coordinate too far out is
        // pulled in. With corner 2 at (40, 20), a pointer at (50, 10) gives xa = 20 and becomes
        // (20, 10); one at (10, 20) becomes (10, 5). When q2.x is 0, xa is 0 too and the first
        // branch is taken, so the second never divides by zero.
        const double xa = q2.x * d.y / q2.y;
        if (std::fabs(d.x) >= std::fabs(xa))
            d.x = std::copysign(std::fabs(xa), d.x);
        else
            d.y = std::copysign(std::fabs(q2.y * d.x / q2.x), d.y);
        if (std::fabs(d.x) < kMinFrameEdge || std::fabs(d.y) < kMinFrameEdge)
            return false;
    }
    const double sy = d.y / q3.y;
    // A low height is refused only when it is also a tiny fraction of the old one, so a frame that
    // is already very flat can still be dragged.
    if (std::fabs(d.y) < kMinFrameEdge && std::fabs(sy) < kMinFrameEdge)
        return false;
    // The slant of the second edge grows with the height, so the frame stays a parallelogram.
    const double dWidth = std::hypot(q1.y, d.x - sy * q3.x);
    if (dWidth < kMinFrameSize && dWidth < axes.Length())
        return false;
    // With corner 3 at (10, 20) and the pointer at (50, 40), sy is 2: corner 3 goes to (20, 40)
    // and corner 1 to (30, 0).
    corners[1] = axes.ToDrawing({d.x - sy * q3.x, q1.y});
    corners[2] = axes.ToDrawing(d);
    corners[3] = axes.ToDrawing({sy * q3.x, d.y});
    return true;
}

bool SideDrag(FrameCorners& corners, double x, double y, int nSide) {
    CFrameAxes axes;
    if (!axes.Set(corners[0], corners[1]))
        return false;
    const size_t k = Wrap(nSide);
    const size_t kPrev = Wrap(nSide - 1);
    const size_t kNext = Wrap(nSide + 1);
    const size_t kOpposite = Wrap(nSide + 2);
    const size_t kOppositeNext = Wrap(nSide + 3);
    if (std::hypot(corners[k].x - corners[kPrev].x, corners[k].y - corners[kPrev].y) < kMinFrameEdge)
        return false;
    FrameCorners q;
    for (size_t i = 0; i < q.size(); ++i)
        q[i] = axes.ToLocal(corners[i]);
    const CPointD d = axes.ToLocal({x, y});
    // The pull is measured from the middle of the opposite side. In a 40 by 20 frame, side 2
    // pulled to (25, 30) has an offset of (5, 30) from (20, 0), so f = 30 / 20 = 1.5 and the
    // height becomes 30.
    const CPointD m = Midpoint(q[kOpposite], q[kOppositeNext]);
    const CPointD o{d.x - m.x, d.y - m.y};
    const CPointD e{q[k].x - q[kPrev].x, q[k].y - q[kPrev].y};
    // An even side moves across the first edge, an odd one along it.
    const bool bEven = k % 2 == 0;
    const double eUsed = bEven ? e.y : e.x;
    const double oUsed = bEven ? o.y : o.x;
    if (std::fabs(eUsed) < kMinFrameEdge)
        return false;
    // A new size under the minimum is refused only if it shrinks the frame, so a tiny frame can
    // still grow.
    if (std::fabs(oUsed) < kMinFrameSize && std::fabs(oUsed) < std::fabs(eUsed))
        return false;
    const double f = oUsed / eUsed; // negative across the opposite side: a mirror
    q[k] = {q[kPrev].x + f * e.x, q[kPrev].y + f * e.y};
    q[kNext] = {q[kOpposite].x + f * (q[kNext].x - q[kOpposite].x),
                q[kOpposite].y + f * (q[kNext].y - q[kOpposite].y)};
    for (size_t i = 0; i < q.size(); ++i)
        corners[i] = axes.ToDrawing(q[i]);
    return true;
}

bool MapPointBetweenFrames(const FrameCorners& oldFrame, const FrameCorners& newFrame, CPointD& pt) {
    CFrameAxes axes;
    if (!axes.Set(oldFrame[0], oldFrame[1]))
        return false;
    const CPointD qa1 = axes.ToLocal(oldFrame[1]);
    const CPointD qa3 = axes.ToLocal(oldFrame[3]);
    // The new frame is measured in the old frame's axes, which is why both must share corner 0.
    const CPointD qb1 = axes.ToLocal(newFrame[1]);
    const CPointD qb3 = axes.ToLocal(newFrame[3]);
    // Two collinear edges have no height to scale by.
    if (std::fabs(qa3.y) < kMinFrameEdge)
        return false;
    const CPointD d = axes.ToLocal(pt);
    // The old lean serves both frames, which holds for the drags above because they scale edges
    // without turning them. From an upright 40 by 20 frame to 80 by 30, the point (10, 10) goes to
    // (20, 15).
    const double dSlant = std::tan(std::atan2(qa3.x, qa3.y));
    const double y = d.y * qb3.y / qa3.y;
    const double x = (d.x - d.y * dSlant) * qb1.x / qa1.x + y * dSlant;
    pt = axes.ToDrawing({x, y});
    return true;
}

// Each order is its own inverse. Those for 1 and 3 reverse the direction round the frame, so local
// heights change sign, which the signed ratios of the drags allow for.
FrameCorners ReorderCornersForHandle(const FrameCorners& c, int i) {
    switch (i) {
    case 0:
        return {c[2], c[3], c[0], c[1]};
    case 1:
        return {c[3], c[2], c[1], c[0]};
    case 3:
        return {c[1], c[0], c[3], c[2]};
    default:
        return c;
    }
}

bool DetectMirror(const FrameCorners& oldFrame, const FrameCorners& newFrame, bool& bMirrored) {
    CFrameAxes oldAxes;
    CFrameAxes newAxes;
    if (!oldAxes.Set(oldFrame[0], oldFrame[1]) || !newAxes.Set(newFrame[0], newFrame[1]))
        return false;
    // Each frame is measured in its own axes, so turning it changes nothing and the heights decide
    // the sign: 20 before and -10 after make the product negative.
    const std::array<CPointD, 4> edges{oldAxes.ToLocal(oldFrame[1]), oldAxes.ToLocal(oldFrame[3]),
                                       newAxes.ToLocal(newFrame[1]), newAxes.ToLocal(newFrame[3])};
    double dProduct = 1.0;
    for (size_t i = 0; i < edges.size(); ++i) {
        const CPointD& e = edges[i];
        if (e.x == 0.0 && e.y == 0.0)
            return false;
        // The first edge counts by its run, the second by its height, each falling back on the
        // other component when it has next to none.
        const bool bFirstEdge = i % 2 == 0;
        const double dMain = bFirstEdge ? e.x : e.y;
        const double dOther = bFirstEdge ? e.y : e.x;
        dProduct *= std::fabs(dMain) < 0.001 ? dOther : dMain;
    }
    bMirrored = dProduct < 0.0;
    return true;
}
