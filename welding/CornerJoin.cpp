/*
 * Works out how offset segments a and b meet: where a ends, where b starts and which lines fill
 * between. JoinCorner intersects their lines; a crossing back from a's end or on past b's start
 * trims both there, and other crossings become a miter, round or bevel by joinMode. Miter and
 * Round measure from the corner UnshiftedCorner rebuilds and fail without it. RepairCorner ignores
 * the style and always yields a join.
 */
#include "welding/CornerJoin.h"

#include "welding/SegmentTests.h"
#include "welding/WeldVector.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

WeldPoint Along(WeldPoint p, WeldPoint direction, double amount) {
    return {p.x + direction.x * amount, p.y + direction.y * amount};
}

// Strict, so a crossing exactly at a's end, or an a of no length, gives false.
bool BehindEnd(const WeldSegment& a, WeldPoint x) {
    return Dot(Minus(x, a.End()), Minus(a.Start(), a.End())) > 0.0;
}
bool AheadOfStart(const WeldSegment& b, WeldPoint x) {
    return Dot(Minus(x, b.Start()), Direction(b)) > 0.0;
}

// The corner of the unshifted outline: a's end moved back by |d| along the normal of a that faces b's start.
std::optional<WeldPoint> UnshiftedCorner(const WeldSegment& a, const WeldSegment& b, double distance) {
    const WeldPoint direction = Direction(a);
    const WeldPoint gap = Minus(b.Start(), a.End());
    const double length = Length(direction);
    if (length < kWeldTolerance || Length(gap) < kWeldTolerance) {
        return std::nullopt;
    }
    // For a from (0,0) to (10,0), b starting at (12,-2) and distance 2, the normal is (0,-1) and
    // the corner (10,-2). A b that starts straight ahead of a's end lies on neither side and gives
    // no corner.
    const WeldPoint normal{direction.y / length, -direction.x / length};
    for (const double side : {1.0, -1.0}) {
        const WeldPoint n{normal.x * side, normal.y * side};
        if (Dot(n, gap) > 0.0) {
            return Along(a.End(), n, std::fabs(distance));
        }
    }
    return std::nullopt;
}

void Bevel(const WeldSegment& a, const WeldSegment& b, CornerJoin& join) {
    join = {a.End(), b.Start(), {WeldSegment::Line(a.End(), b.Start())}};
}

bool Miter(const WeldSegment& a, const WeldSegment& b, WeldPoint x, const OffsetStyle& style,
           CornerJoin& join) {
    const auto v = UnshiftedCorner(a, b, style.distance);
    if (!v) {
        return false;
    }
    const WeldPoint m{(a.End().x + b.Start().x) / 2.0, (a.End().y + b.Start().y) / 2.0};
    const double limit = std::fabs(style.distance) * style.miterLimit;
    // The bevel's own middle is already beyond the limit, so no longer tip is tried.
    if (Distance(m, *v) > limit) {
        Bevel(a, b, join);
        return true;
    }
    const double tip = Distance(x, *v);
    if (tip <= limit) {
        join = {x, x, {}};
        return true;
    }
    // Cuts the tip off at the limit, measured from v. With v (10,-2), x (12,0), m (11,-1) and
    // limit 2, u is about 0.41 and the cut runs from (10.83,0) to (12,-1.17). As x is beyond the
    // limit and m is not, they differ and u has a nonzero divisor.
    const WeldPoint q = Along(*v, Minus(x, *v), limit / tip);
    const double u = Distance(q, m) / Distance(x, m);
    const WeldPoint p1 = Along(a.End(), Minus(x, a.End()), u);
    const WeldPoint p2 = Along(b.Start(), Minus(x, b.Start()), u);
    join = {p1, p2, {WeldSegment::Line(p1, p2)}};
    return true;
}

bool Round(const WeldSegment& a, const WeldSegment& b, const OffsetStyle& style, CornerJoin& join) {
    const auto v = UnshiftedCorner(a, b, style.distance);
    if (!v) {
        return false;
    }
    const WeldPoint toA = Minus(a.End(), *v);
    const WeldPoint toB = Minus(b.Start(), *v);
    if (Length(toA) < kWeldTolerance || Length(toB) < kWeldTolerance) {
        return false;
    }
    const WeldPoint ua{toA.x / Length(toA), toA.y / Length(toA)};
    const WeldPoint ub{toB.x / Length(toB), toB.y / Length(toB)};
    const double theta = std::acos(std::clamp(Dot(ua, ub), -1.0, 1.0)) * (180.0 / std::numbers::pi);
    // Rounds the chord count up unless whole steps fit the angle within the tolerance: 90 degrees
    // at a step of 40 gives 2, then 3 chords of 30 degrees.
    int chords = static_cast<int>(theta / style.roundStep);
    if (std::fabs(style.roundStep * chords - theta) >= kWeldTolerance) {
        ++chords;
    }
    if (chords <= 0) {
        return false;
    }
    const double step = (Cross(ua, ub) >= 0.0 ? 1.0 : -1.0) * theta / chords;
    join = {a.End(), b.Start(), {}};
    WeldPoint from = a.End();
    for (int k = 1; k < chords; ++k) {
        const WeldPoint to = RotatePoint(from, *v, step);
        join.fills.push_back(WeldSegment::Line(from, to));
        from = to;
    }
    // The last chord ends on b's start itself, not on a rotated point, so rounding errors leave no
    // gap.
    join.fills.push_back(WeldSegment::Line(from, b.Start()));
    return true;
}

bool ShareAnEnd(const WeldSegment& a, const WeldSegment& b) {
    for (const WeldPoint p : {a.Start(), a.End()}) {
        if (SamePoint(p, b.Start()) || SamePoint(p, b.End())) {
            return true;
        }
    }
    return false;
}

} // namespace

bool JoinCorner(const WeldSegment& a, const WeldSegment& b, const OffsetStyle& style, CornerJoin& join) {
    const auto crossing = IntersectLines(a, b);
    if (!crossing) {
        if (!ShareAnEnd(a, b)) {
            return false;
        }
        join = {a.End(), b.Start(), {}};
        return true;
    }
    const WeldPoint x = *crossing;
    join = {x, x, {}};
    // A crossing at a's end skips the trim below, even when it lies ahead of b's start, and is
    // left to the joinMode.
    const bool bTreatedConvex = IsZeroLength(a) || SamePoint(x, a.End());
    if (!bTreatedConvex && (BehindEnd(a, x) || AheadOfStart(b, x))) {
        return true;
    }
    switch (style.joinMode) {
    case 0:
        return Miter(a, b, x, style, join);
    case 2:
        return Round(a, b, style, join);
    default:
        Bevel(a, b, join);
        return true;
    }
}

CornerJoin RepairCorner(const WeldSegment& a, const WeldSegment& b) {
    const auto crossing = IntersectLines(a, b);
    if (crossing && (BehindEnd(a, *crossing) || AheadOfStart(b, *crossing) || SamePoint(*crossing, a.End()) ||
                     SamePoint(*crossing, b.Start()))) {
        return {*crossing, *crossing, {}};
    }
    if (!crossing && SamePoint(a.End(), b.Start())) {
        return {a.End(), b.Start(), {}};
    }
    // Reached when the crossing lies out beyond both ends, or there is none: a straight line
    // bridges the gap instead of extending the segments.
    CornerJoin join{a.End(), b.Start(), {}};
    if (!SamePoint(a.End(), b.Start())) {
        join.fills.push_back(WeldSegment::Line(a.End(), b.Start()));
    }
    return join;
}
