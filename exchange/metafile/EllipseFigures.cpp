#include "exchange/metafile/EllipseFigures.h"

#include "exchange/metafile/EmfRounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Steps of an arc of the radii through the angle: fine enough that a step's chord strays less than
// a quarter unit from the curve, within reason.
int ArcSteps(double a, double b, double dSweep) {
    const double r = std::max({std::fabs(a), std::fabs(b), 1.0});
    const double dStep = 2 * std::acos(std::max(0.0, 1 - 0.25 / r));
    return std::clamp(int(std::ceil(dSweep / std::max(dStep, 1e-3))), 2, 1024);
}

// Points of the ellipse about (cx, cy) from angle t0 through the sweep, counter-clockwise as shown
// (y grows downward) for a positive sweep, appended.
void AppendArc(std::vector<CDevicePoint>& points, double cx, double cy, double a, double b, double t0,
               double dSweep) {
    const int n = ArcSteps(a, b, std::fabs(dSweep));
    for (int i = 0; i <= n; ++i) {
        const double t = t0 + dSweep * i / n;
        // A radius of the full 32 bits reaches past their range: those points are held at its end.
        points.push_back({Rounded(cx + a * std::cos(t)), Rounded(cy - b * std::sin(t))});
    }
}

} // namespace

std::vector<CDevicePoint> ArcPoints(const CDeviceRect& box, CDevicePoint ptStart, CDevicePoint ptEnd) {
    const double cx = (box.left + double(box.right)) / 2;
    const double cy = (box.top + double(box.bottom)) / 2;
    const double a = (double(box.right) - box.left) / 2;
    const double b = (double(box.bottom) - box.top) / 2;
    std::vector<CDevicePoint> points;
    if (a == 0 || b == 0)
        return points;
    // The angles of the rays in the ellipse's own parameter.
    auto angle = [&](CDevicePoint pt) { return std::atan2(-(pt.y - cy) / b, (pt.x - cx) / a); };
    const double t0 = angle(ptStart);
    double dSweep = angle(ptEnd) - t0;
    while (dSweep <= 0)
        dSweep += 2 * std::numbers::pi;
    AppendArc(points, cx, cy, std::fabs(a), std::fabs(b), t0, dSweep);
    return points;
}

std::vector<CDevicePoint> RoundRectPoints(const CDeviceRect& box, CDeviceSize corner) {
    const double l = std::min(box.left, box.right);
    const double r = std::max(box.left, box.right);
    const double t = std::min(box.top, box.bottom);
    const double btm = std::max(box.top, box.bottom);
    const double a = std::min(std::abs(double(corner.cx)), r - l) / 2;
    const double b = std::min(std::abs(double(corner.cy)), btm - t) / 2;
    const double q = std::numbers::pi / 2;
    std::vector<CDevicePoint> points;
    // Top right, top left, bottom left, bottom right: a quarter each, counter-clockwise.
    AppendArc(points, r - a, t + b, a, b, 0, q);
    AppendArc(points, l + a, t + b, a, b, q, q);
    AppendArc(points, l + a, btm - b, a, b, 2 * q, q);
    AppendArc(points, r - a, btm - b, a, b, 3 * q, q);
    return points;
}

std::vector<CDevicePoint> AngleArcPoints(CDevicePoint centre, double dRadius, double dStartDegrees,
                                         double dSweepDegrees) {
    constexpr double kRadians = std::numbers::pi / 180;
    std::vector<CDevicePoint> points;
    AppendArc(points, centre.x, centre.y, dRadius, dRadius, std::fmod(dStartDegrees, 360.0) * kRadians,
              std::clamp(dSweepDegrees, -360.0, 360.0) * kRadians);
    return points;
}
