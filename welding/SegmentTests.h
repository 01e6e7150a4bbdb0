#pragma once
// The geometric tests of line segments that the weld is built from, with the tolerance rules of the
// library (same point, parallel carriers, near misses).

#include "welding/WeldSegment.h"
#include "welding/WeldVector.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Inline, as the pairwise searches call them for every close pair.
inline bool SamePoint(WeldPoint p, WeldPoint q) {
    return std::fabs(p.x - q.x) < kWeldTolerance && std::fabs(p.y - q.y) < kWeldTolerance;
}
// Splitting thins with a closed bound, so a point exactly one tolerance away merges there.
inline bool SamePointWhenThinning(WeldPoint p, WeldPoint q) {
    return std::fabs(p.x - q.x) <= kWeldTolerance && std::fabs(p.y - q.y) <= kWeldTolerance;
}
// The very same point: 0 and -0 differ, as do any two values that print alike.
inline bool SameBits(WeldPoint p, WeldPoint q) {
    return std::bit_cast<uint64_t>(p.x) == std::bit_cast<uint64_t>(q.x) &&
           std::bit_cast<uint64_t>(p.y) == std::bit_cast<uint64_t>(q.y);
}
bool IsZeroLength(const WeldSegment& s);
double Distance(WeldPoint p, WeldPoint q);

// Inline for the same reason.
inline bool BoxesOverlap(const WeldSegment& a, const WeldSegment& b) {
    if (!a.IsLine() || !b.IsLine()) {
        return false;
    }
    const auto overlap = [](double a0, double a1, double b0, double b1) {
        return std::min(a0, a1) <= std::max(b0, b1) + kWeldTolerance &&
               std::max(a0, a1) >= std::min(b0, b1) - kWeldTolerance;
    };
    return overlap(a.geometry[0], a.geometry[2], b.geometry[0], b.geometry[2]) &&
           overlap(a.geometry[1], a.geometry[3], b.geometry[1], b.geometry[3]);
}

// With the segment's direction kept beside it, which the tests of points along the segment read.
struct LineEquationD {
    WeldPoint normal;
    double offset = 0.0;
    WeldPoint direction;
    double directionSquared = 0.0;
    bool bZeroLength = false;
};
std::optional<LineEquationD> LineEquation(const WeldSegment& s);
// The line equation of every segment, by index.
using LineEquations = std::vector<std::optional<LineEquationD>>;
LineEquations LineEquationsOf(const std::vector<WeldSegment>& segments);
std::optional<WeldPoint> IntersectLines(const WeldSegment& a, const WeldSegment& b);
bool PointOnSegment(const WeldSegment& s, WeldPoint p);
// Zero, one or two contact points, held without allocation (the contact search runs for every close pair).
class CSegmentContacts {
public:
    void Add(WeldPoint p) { m_points[m_nCount++] = p; }
    size_t size() const { return m_nCount; }
    bool empty() const { return m_nCount == 0; }
    const WeldPoint& operator[](size_t k) const { return m_points[k]; }
    const WeldPoint* begin() const { return m_points.data(); }
    const WeldPoint* end() const { return m_points.data() + m_nCount; }

private:
    std::array<WeldPoint, 2> m_points{};
    size_t m_nCount = 0;
};
// The contacts of b with a (the points that cut a).
CSegmentContacts IntersectSegments(const WeldSegment& a, const WeldSegment& b);

// The crossing of two carriers, nullopt for parallel ones or a missing equation.
inline std::optional<WeldPoint> IntersectEquations(const std::optional<LineEquationD>& ea,
                                                   const std::optional<LineEquationD>& eb) {
    if (!ea || !eb) {
        return std::nullopt;
    }
    const WeldPoint na = ea->normal;
    const WeldPoint nb = eb->normal;
    const double det = na.x * nb.y - na.y * nb.x;
    if (!(std::fabs(det) > kParallelDeterminant)) {
        return std::nullopt;
    }
    return WeldPoint{(nb.y * ea->offset - na.y * eb->offset) / det,
                     (na.x * eb->offset - nb.x * ea->offset) / det};
}

// Whether the rounded quotient a / b lies in [low, high], for a b that is not negative. A division takes
// long, and the contact search waits on one for every close pair: where the products of b with the bounds
// leave no doubt, far beyond their rounding, they decide, and only a quotient near a bound is divided out.
inline bool QuotientWithin(double a, double b, double low, double high) {
    if (b >= 1e-280 && b <= 1e280) {
        constexpr double kDoubt = 0x1p-40;
        const double lowProduct = low * b;
        const double highProduct = high * b;
        const double lowDoubt = kDoubt * std::fabs(lowProduct);
        const double highDoubt = kDoubt * std::fabs(highProduct);
        if (a >= lowProduct + lowDoubt && a <= highProduct - highDoubt) {
            return true;
        }
        if (a < lowProduct - lowDoubt || a > highProduct + highDoubt) {
            return false;
        }
    }
    const double t = a / b;
    return t >= low && t <= high;
}

// With the segment's line equation already at hand (the contact search needs it several times).
// A segment without an equation has no length, so it is too short as well.
inline bool PointOnSegmentWith(const WeldSegment& s, const std::optional<LineEquationD>& equation,
                               WeldPoint p) {
    if (!equation || equation->bZeroLength) {
        return false;
    }
    if (!QuotientWithin(Dot(Minus(p, s.Start()), equation->direction), equation->directionSquared,
                        -kWeldTolerance, 1.0 + kWeldTolerance)) {
        return false;
    }
    return std::fabs(Dot(equation->normal, p) - equation->offset) < kWeldTolerance;
}

// The same with both line equations already at hand, for segments tested against many others; inline,
// as the split calls it for every close pair.
inline CSegmentContacts IntersectSegmentsWith(const WeldSegment& a, const std::optional<LineEquationD>& ea,
                                              const WeldSegment& b, const std::optional<LineEquationD>& eb) {
    CSegmentContacts contacts;
    if (const auto crossing = IntersectEquations(ea, eb)) {
        const WeldPoint x = *crossing;
        if (PointOnSegmentWith(a, ea, x) &&
            (PointOnSegmentWith(b, eb, x) || Distance(x, b.Start()) < kNearMissDistance ||
             Distance(x, b.End()) < kNearMissDistance)) {
            contacts.Add(x);
        }
        return contacts;
    }
    for (const WeldPoint p : {b.Start(), b.End()}) {
        if (PointOnSegmentWith(a, ea, p)) {
            contacts.Add(p);
        }
    }
    if (contacts.empty()) {
        for (const WeldPoint p : {a.Start(), a.End()}) {
            if (PointOnSegmentWith(b, eb, p)) {
                contacts.Add(p);
            }
        }
    }
    return contacts;
}

// The contacts of other with s, none unless other is a line whose box meets that of s.
inline CSegmentContacts ContactsWith(const WeldSegment& s, const std::optional<LineEquationD>& equation,
                                     const WeldSegment& other,
                                     const std::optional<LineEquationD>& otherEquation) {
    if (!other.IsLine() || !BoxesOverlap(s, other)) {
        return {};
    }
    return IntersectSegmentsWith(s, equation, other, otherEquation);
}
inline void AppendContacts(const WeldSegment& s, const std::optional<LineEquationD>& equation,
                           const WeldSegment& other, const std::optional<LineEquationD>& otherEquation,
                           std::vector<WeldPoint>& points) {
    for (const WeldPoint contact : ContactsWith(s, equation, other, otherEquation)) {
        points.push_back(contact);
    }
}

// Inline, as dropping repeated pieces tests every earlier piece starting near each piece's ends.
inline bool SegmentsEqual(const WeldSegment& a, const WeldSegment& b) {
    if (!a.IsLine() || !b.IsLine()) {
        return false;
    }
    return (SamePoint(a.Start(), b.Start()) && SamePoint(a.End(), b.End())) ||
           (SamePoint(a.Start(), b.End()) && SamePoint(a.End(), b.Start()));
}
// Parallel or opposite, or either too short to have a direction.
bool DirectionsParallel(const WeldSegment& a, const WeldSegment& b);

// Counter-clockwise angle in degrees from a to b, in [0, 360), y up.
double CcwAngle(WeldPoint a, WeldPoint b);
// Larger for a sharper right turn; a reversal gives 0.
double TurnValue(double degrees);

// p turned about the centre by an angle in degrees, counter-clockwise for a positive angle (y up).
WeldPoint RotatePoint(WeldPoint p, WeldPoint centre, double degrees);
