/*
 * Control points are converted from fixed point to doubles, the control polygon is cut into single
 * quadratic segments, and each segment is sampled into points. The number of samples comes from an
 * estimate of the segment's length and bend, not from a measured error. Output is appended to the
 * caller's list, which is not cleared first.
 */
#include "model/QSpline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

double Distance(const CPointD& a, const CPointD& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Segment i of the control polygon runs between the implied on-curve midpoints, from the first
// control point and to the last at the two ends.
void WalkQSpline(const std::vector<CPointD>& controls, int32_t nTolerance, std::vector<CPointD>& points) {
    if (controls.size() < 3) {
        return;
    }
    // Four controls c0 to c3 give two segments: c0, c1, mid(c1, c2) and mid(c1, c2), c2, c3. With
    // fewer than two the subtraction would wrap round, which the check above prevents.
    const size_t nSegments = controls.size() - 2;
    for (size_t i = 0; i < nSegments; ++i) {
        const CPointD p0 = i == 0 ? controls[0] : Midpoint(controls[i], controls[i + 1]);
        const CPointD p2 = i + 1 == nSegments ? controls.back() : Midpoint(controls[i + 1], controls[i + 2]);
        const size_t nFirst = points.size();
        FlattenQuadSegment(p0, controls[i + 1], p2, nTolerance, points);
        if (i > 0) {
            // The previous segment ended on this point.
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(nFirst));
        }
    }
}

} // namespace

CPointD FixedPointToDouble(const CGlyphOutline::PointFx& pt) {
    return {pt.x.ToDouble(), pt.y.ToDouble()};
}

CPointD EvalQuadraticBezier(const CPointD& p0, const CPointD& p1, const CPointD& p2, double t) {
    const double u = 1.0 - t;
    return {u * u * p0.x + 2 * t * u * p1.x + t * t * p2.x, u * u * p0.y + 2 * t * u * p1.y + t * t * p2.y};
}

void FlattenQuadSegment(const CPointD& p0, const CPointD& p1, const CPointD& p2, int32_t nTolerance,
                        std::vector<CPointD>& points) {
    const CPointD m{(p0.x + 2 * p1.x + p2.x) / 4, (p0.y + 2 * p1.y + p2.y) / 4};
    const double dLength = Distance(p0, m) + Distance(m, p2);
    // The length is measured over the curve's middle point m. A length of 47 at a tolerance of 10
    // gives 4.7, rounded to 5 steps; the clamp comes before the cast, so a huge length cannot
    // overflow the integer.
    int32_t nSteps = static_cast<int32_t>(std::clamp(std::trunc(dLength / nTolerance + 0.5), 2.0, 20.0));
    const double dCross = (p2.x - p0.x) * (m.y - p0.y) - (p2.y - p0.y) * (m.x - p0.x);
    if (dCross == 0.0) {
        nSteps = 1;
    } else {
        // A flat arc, small against the circle through its ends and midpoint, needs fewer steps.
        const double dChord = Distance(p0, p2);
        // Diameter of the circle through p0, m and p2: the product of the three sides over twice
        // the triangle's area, which is what dCross holds.
        const double dDiameter = Distance(p0, m) * Distance(m, p2) * dChord / std::fabs(dCross);
        // A chord of a tenth of the diameter gives f = 0.43, which cuts 10 steps to 4.
        const double f = std::pow(dChord * dChord * 3.43556 / (dDiameter * dDiameter), 0.25);
        if (f < 1.0) {
            nSteps = std::max(1, static_cast<int32_t>(std::trunc(nSteps * f + 0.5)));
        }
    }
    points.push_back(p0);
    for (int32_t j = 1; j < nSteps; ++j) {
        points.push_back(EvalQuadraticBezier(p0, p1, p2, static_cast<double>(j) / nSteps));
    }
    points.push_back(p2);
}

void QSplineToPoints(const CPointD& ptStart, const std::vector<CGlyphOutline::PointFx>& record,
                     int32_t nTolerance, std::vector<CPointD>& points) {
    std::vector<CPointD> controls;
    controls.reserve(record.size() + 1);
    controls.push_back(ptStart);
    for (const CGlyphOutline::PointFx& pt : record) {
        controls.push_back(FixedPointToDouble(pt));
    }
    WalkQSpline(controls, nTolerance, points);
}
