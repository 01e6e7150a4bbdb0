/*
 * Widens a box by points worked out from one path's stored points. GrowBoxBySamples picks a rule
 * by kind, and the rule reads the points in that kind's layout: places to pass through, a
 * diameter, three arc points, a control polygon or ellipse parameters. Computed coordinates are
 * held to the 32-bit range before they reach the box. A closing record or an unknown kind leaves
 * the box as it was.
 */
#include "output/PathSamples.h"

#include "common/UnitHelpers.h"
#include "output/SaturatedInt.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace {

constexpr double kArcStep = 0.26; // radians
constexpr int32_t kFullTurn = 360000;
constexpr int32_t kEllipseStep = 10000;

void GrowByPoints(CStepBox& box, std::span<const CStepPoint> p) {
    for (const CStepPoint& pt : p) {
        box.Grow(pt);
    }
}

// The centre moved by the offset, each part truncated first.
CStepPoint Offset(CStepPoint centre, double dx, double dy) {
    return {SaturateToInt32(int64_t{centre.x} + MulToInt(dx, 1)),
            SaturateToInt32(int64_t{centre.y} + MulToInt(dy, 1))};
}

void GrowByCircle(CStepBox& box, std::span<const CStepPoint> p) {
    if (p.size() < 2) {
        return;
    }
    // The first two points are the right and left ends of the horizontal diameter: x values 150
    // and 50 give r = 50 and cx = 100.
    const int64_t r = (int64_t{p[0].x} - p[1].x) / 2;
    const int64_t cx = p[0].x - r;
    const int64_t cy = p[0].y;
    box.Grow(CStepPoint{SaturateToInt32(cx - r), SaturateToInt32(cy - r)});
    box.Grow(CStepPoint{SaturateToInt32(cx + r), SaturateToInt32(cy + r)});
}

// Points along the circle through the three points, from the first to the last the way they run.
void GrowByArc(CStepBox& box, std::span<const CStepPoint> p) {
    if (p.size() < 3) {
        GrowByPoints(box, p);
        return;
    }
    const int64_t ax = int64_t{p[0].x} - p[1].x;
    const int64_t ay = int64_t{p[0].y} - p[1].y;
    const int64_t bx = int64_t{p[2].x} - p[1].x;
    const int64_t by = int64_t{p[2].y} - p[1].y;
    // The differences take up to 33 bits, so their products can pass 64 bits. A result of zero
    // means the points lie on one line or coincide: no circle runs through them, and d could not
    // divide below.
    const __int128 d = static_cast<__int128>(ax) * by - static_cast<__int128>(ay) * bx;
    if (d == 0) {
        GrowByPoints(box, p.first(3));
        return;
    }
    const __int128 a2 = static_cast<__int128>(ax) * ax + static_cast<__int128>(ay) * ay;
    const __int128 b2 = static_cast<__int128>(bx) * bx + static_cast<__int128>(by) * by;
    // The centre relative to the middle point, doubled. For (-10,0), (0,-10), (10,0), d is -200
    // and twiceY is 20, which puts the centre at (0,0).
    const __int128 twiceX = (a2 * by - b2 * ay) / d;
    const __int128 twiceY = (b2 * ax - a2 * bx) / d;
    const CStepPoint centre{SaturateToInt32(p[1].x + (twiceX + 1) / 2),
                            SaturateToInt32(p[1].y + (twiceY + 1) / 2)};
    const double dx0 = double(p[0].x) - centre.x;
    const double dy0 = double(p[0].y) - centre.y;
    const double r = std::sqrt(dx0 * dx0 + dy0 * dy0);
    const double t0 = std::atan2(dy0, dx0);
    const double t2 = std::atan2(double(p[2].y) - centre.y, double(p[2].x) - centre.x);
    // The three points turn counter-clockwise when (P0 - P1) x (P2 - P1) is negative.
    const bool bCounterClockwise = d < 0;
    double dSweep = bCounterClockwise ? t2 - t0 : t0 - t2;
    while (dSweep <= 0) {
        dSweep += 2 * std::numbers::pi;
    }
    const double dSign = bCounterClockwise ? 1.0 : -1.0;
    for (double t = 0; t < dSweep; t += kArcStep) {
        const double a = t0 + dSign * t;
        box.Grow(Offset(centre, r * std::cos(a), r * std::sin(a)));
    }
    // The loop stops short of the last angle, so the end is sampled on its own.
    box.Grow(Offset(centre, r * std::cos(t2), r * std::sin(t2)));
}

// Averages consecutive points from index i. The weights must add up to nDivisor, and i plus their
// number must stay within p.
CStepPoint Weighted(std::span<const CStepPoint> p, size_t i, std::initializer_list<int64_t> weights,
                    int64_t nDivisor) {
    int64_t x = 0;
    int64_t y = 0;
    for (const int64_t w : weights) {
        x += w * p[i].x;
        y += w * p[i].y;
        ++i;
    }
    return {SaturateToInt32(x / nDivisor), SaturateToInt32(y / nDivisor)};
}

// Points of the curve that the control polygon stands for.
void GrowBySpline(CStepBox& box, std::span<const CStepPoint> p) {
    const size_t n = p.size();
    if (n < 3) {
        GrowByPoints(box, p);
        return;
    }
    box.Grow(p[0]);
    // This and its mirror below are the middles of the outer spans of a uniform cubic B-spline,
    // with the missing neighbour taken as 2*P0 - P1: 1, 23, 23, 1 then becomes 25, 22, 1.
    box.Grow(Weighted(p, 0, {25, 22, 1}, 48));
    for (size_t j = 0; j + 4 <= n; ++j) {
        box.Grow(Weighted(p, j, {1, 4, 1}, 6));
        box.Grow(Weighted(p, j, {1, 23, 23, 1}, 48));
    }
    box.Grow(Weighted(p, n - 3, {1, 4, 1}, 6));
    box.Grow(Weighted(p, n - 3, {1, 22, 25}, 48));
    box.Grow(p[n - 1]);
}

// The eccentric angle of a polar angle, both in thousandths of a degree.
int32_t EccentricAngle(double a, double b, int32_t nPolar) {
    const double theta = nPolar * kMilliDegreeToRadian;
    return MulToInt(std::atan2(a * std::sin(theta), b * std::cos(theta)) * kRadianToMilliDegree, 1);
}

void GrowByEllipse(CStepBox& box, std::span<const CStepPoint> p) {
    if (p.size() < EllipsePoint::kCount) {
        return;
    }
    const CStepPoint centre = p[EllipsePoint::kCentre];
    const double a = p[EllipsePoint::kAxes].x;
    const double b = p[EllipsePoint::kAxes].y;
    const int32_t nStart = p[EllipsePoint::kAngles].x;
    const int32_t nEnd = p[EllipsePoint::kAngles].y;
    const double rho = p[EllipsePoint::kTilt].x * kMilliDegreeToRadian;
    // atan2 gives angles from -180000 to 180000, so a polar 270000 comes back as -90000 and the
    // order of the two has to be made again below.
    int64_t t0 = EccentricAngle(a, b, nStart);
    int64_t t1 = EccentricAngle(a, b, nEnd);
    if (t0 == t1) {
        t1 += kFullTurn;
    } else {
        if (nEnd < nStart) {
            std::swap(t0, t1);
        }
        if (t0 >= t1) {
            t1 += kFullTurn;
        }
    }
    // Below zero the division in the loop would round up and could pass over a step; -90000
    // becomes 270000 here.
    if (t0 < 0) {
        const int64_t nTurns = (-t0 + kFullTurn - 1) / kFullTurn;
        t0 += nTurns * kFullTurn;
        t1 += nTurns * kFullTurn;
    }
    const auto sample = [&](int64_t t) {
        const double e = t * kMilliDegreeToRadian;
        const double x = a * std::cos(e);
        const double y = b * std::sin(e);
        box.Grow(
            Offset(centre, x * std::cos(rho) - y * std::sin(rho), x * std::sin(rho) + y * std::cos(rho)));
    };
    sample(t0);
    for (int64_t t = (t0 / kEllipseStep + 1) * kEllipseStep; t < t1; t += kEllipseStep) {
        sample(t);
    }
    sample(t1);
}

} // namespace

void GrowBoxBySamples(CStepBox& box, uint8_t nKind, std::span<const CStepPoint> points) {
    switch (nKind) {
    case pkLineRun:
        GrowByPoints(box, points);
        break;
    case pkCircle:
        GrowByCircle(box, points);
        break;
    case pkArc:
        GrowByArc(box, points);
        break;
    case pkSpline:
        GrowBySpline(box, points);
        break;
    case pkEllipse:
        GrowByEllipse(box, points);
        break;
    default:
        break;
    }
}
