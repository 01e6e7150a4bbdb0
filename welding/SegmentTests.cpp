/*
 * Works out line equations, angles and rotations for segments. LineEquation gives a carrier as a
 * unit normal and an offset, and the intersection and on-segment tests here compute those
 * equations afresh and hand them to their inline counterparts in the header. A caller testing many
 * pairs can take LineEquationsOf once and call the counterparts directly.
 */
#include "welding/SegmentTests.h"

#include "welding/WeldVector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

bool IsZeroLength(const WeldSegment& s) {
    return SamePointWhenThinning(s.Start(), s.End());
}

double Distance(WeldPoint p, WeldPoint q) {
    return Length(Minus(p, q));
}

std::optional<LineEquationD> LineEquation(const WeldSegment& s) {
    const WeldPoint p = s.Start();
    const WeldPoint q = s.End();
    const double length = Length(Minus(q, p));
    // Only an exact zero, which could not be divided by, is refused; a segment merely within
    // tolerance of a point still gets an equation, marked bZeroLength.
    if (length == 0.0) {
        return std::nullopt;
    }
    const WeldPoint direction = Minus(q, p);
    // Points p on the line satisfy normal · p = offset: from (0, 2) to (4, 2) the normal is (0, 1)
    // and the offset 8 / 4 = 2.
    return LineEquationD{{(p.y - q.y) / length, (q.x - p.x) / length},
                         (q.x * p.y - p.x * q.y) / length,
                         direction,
                         Dot(direction, direction),
                         IsZeroLength(s)};
}

LineEquations LineEquationsOf(const std::vector<WeldSegment>& segments) {
    LineEquations equations;
    equations.reserve(segments.size());
    for (const WeldSegment& s : segments) {
        equations.push_back(LineEquation(s));
    }
    return equations;
}

std::optional<WeldPoint> IntersectLines(const WeldSegment& a, const WeldSegment& b) {
    return IntersectEquations(LineEquation(a), LineEquation(b));
}

bool PointOnSegment(const WeldSegment& s, WeldPoint p) {
    return PointOnSegmentWith(s, LineEquation(s), p);
}

CSegmentContacts IntersectSegments(const WeldSegment& a, const WeldSegment& b) {
    return IntersectSegmentsWith(a, LineEquation(a), b, LineEquation(b));
}

bool DirectionsParallel(const WeldSegment& a, const WeldSegment& b) {
    const WeldPoint da = Minus(a.End(), a.Start());
    const WeldPoint db = Minus(b.End(), b.Start());
    const double la = Length(da);
    const double lb = Length(db);
    if (la < kWeldTolerance || lb < kWeldTolerance) {
        return true;
    }
    // The quotient is the sine of the angle between them, and its absolute value lets opposite
    // directions pass.
    return std::fabs(Cross(da, db) / (la * lb)) < kParallelDeterminant;
}

double CcwAngle(WeldPoint a, WeldPoint b) {
    const double la = Length(a);
    const double lb = Length(b);
    if (la == 0.0 || lb == 0.0) {
        return 0.0;
    }
    const double cosine = Dot(a, b) / (la * lb);
    const double sine = Cross(a, b) / (la * lb);
    if (cosine == 0.0) {
        return sine > 0.0 ? 90.0 : 270.0;
    }
    if (sine == 0.0) {
        return cosine > 0.0 ? 0.0 : 180.0;
    }
    // atan covers only -90 to 90, so the signs pick the quadrant: from (1, 0) to (-1, -1) it gives
    // 45, which becomes 225; to (1, -1) it gives -45, which becomes 315.
    const double theta = std::atan(sine / cosine) * (180.0 / std::numbers::pi);
    if (cosine < 0.0) {
        return theta + 180.0;
    }
    if (sine < 0.0) {
        return theta + 360.0;
    }
    return theta;
}

double TurnValue(double degrees) {
    // An angle up to kZeroAngleDegrees passes unchanged; mirrored like the rest, 0 would become
    // 360 and rank highest.
    return degrees <= kZeroAngleDegrees ? degrees : 360.0 - degrees;
}

WeldPoint RotatePoint(WeldPoint p, WeldPoint centre, double degrees) {
    const double radians = degrees * 0.017453292519943295;
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + dx * std::cos(radians) - dy * std::sin(radians),
            centre.y + dx * std::sin(radians) + dy * std::cos(radians)};
}
