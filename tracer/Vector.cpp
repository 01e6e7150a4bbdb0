/*
 * Turns traced loops into closed paths of straight and cubic segments. SetContour must come before
 * Fit: it strips the terminators and stores the points end to end, with the loop lengths beside
 * them. Fit walks both in step, has ClassifyLoop mark each loop and cuts the path at the marks. A
 * segment's start mark and its length decide between a straight line and a least-squares curve
 * with clamped controls.
 */
#include "tracer/Vector.h"

#include "tracer/CurveMath.h"

#include <cmath>
#include <new>

bool CVECTOR::SetContour(std::span<const CContourPoint> points) {
    try {
        m_loopLength.clear();
        m_points.clear();
        int32_t nLength = 0;
        for (const CContourPoint& pt : points) {
            if (pt.IsTerminator()) {
                m_loopLength.push_back(nLength);
                nLength = 0;
                continue;
            }
            m_points.push_back(pt);
            ++nLength;
        }
        if (nLength > 0)
            m_loopLength.push_back(nLength);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int CVECTOR::Fit(CFitParams& params) {
    params.types.clear();
    params.points.clear();
    try {
        size_t nOffset = 0;
        for (const int32_t nLength : m_loopLength) {
            const std::span<const CContourPoint> loop(m_points.data() + nOffset,
                                                      static_cast<size_t>(nLength));
            nOffset += static_cast<size_t>(nLength);
            if (nLength == 0)
                continue;
            BuildLoopPath(loop, ClassifyLoop(loop), params, params.types, params.points);
        }
        return 0;
    } catch (const std::bad_alloc&) {
        // Loops already finished go too, so the result is the whole outline or nothing.
        params.types.clear();
        params.points.clear();
        return 1;
    }
}

// Adds one start entry and three entries per segment, 1 + 3k for k breaks, to both lists in
// parallel.
void CVECTOR::BuildLoopPath(std::span<const CContourPoint> loop, const std::vector<uint8_t>& classes,
                            const CFitParams& params, std::vector<uint8_t>& types,
                            std::vector<CPathPoint>& points) const {
    const auto n = static_cast<int32_t>(loop.size());
    std::vector<int32_t> breaks;
    for (int32_t k = 0; k < n; ++k)
        if (classes[k] & kAnyBreak)
            breaks.push_back(k);
    // A loop whose every mark was taken back is one curve from its first point.
    if (breaks.empty())
        breaks.push_back(0);
    const auto at = [&](int32_t k) { return CPathPoint{loop[k].x, loop[k].y}; };
    types.push_back(PathType::kLoopStart);
    points.push_back(at(breaks[0]));
    const auto addSegment = [&](int32_t q, int32_t p, int32_t nSpan) {
        const CPathPoint start = at(q), end = at(p);
        // The span counts both ends, so under 5 leaves at most two points between them. A straight
        // segment keeps the three-entry form, its controls lying on its ends.
        if ((classes[q] & kInRun) || nSpan < 5) {
            types.insert(types.end(), {PathType::kStraight | PathType::kFirstControl,
                                       PathType::kStraight | PathType::kSecondControl, PathType::kStraight});
            points.insert(points.end(), {start, end, end});
            return;
        }
        CPathPoint p1, p2;
        FitBezier(loop, q, nSpan, p1, p2);
        ClampControlPoint(start, p1, 0, 0, params.nClipWidth, params.nClipHeight);
        ClampControlPoint(start, p2, 0, 0, params.nClipWidth, params.nClipHeight);
        types.insert(types.end(), {PathType::kCurve | PathType::kFirstControl,
                                   PathType::kCurve | PathType::kSecondControl, PathType::kCurve});
        points.insert(points.end(), {p1, p2, end});
    };
    for (size_t i = 1; i < breaks.size(); ++i)
        addSegment(breaks[i - 1], breaks[i], breaks[i] - breaks[i - 1] + 1);
    // Closes the path over the loop's end: 40 points with breaks 5, 20 and 33 give spans of 16, 14
    // and 40 - 33 + 5 + 1 = 13. A single break gives n + 1, its point serving as both ends.
    addSegment(breaks.back(), breaks[0], n - breaks.back() + breaks[0] + 1);
}

void CVECTOR::FitBezier(std::span<const CContourPoint> loop, int32_t a, int32_t nCount, CPathPoint& p1,
                        CPathPoint& p2) {
    const auto n = static_cast<int32_t>(loop.size());
    const auto pt = [&](int32_t k) { return loop[static_cast<size_t>((a + k) % n)]; };
    const CContourPoint P0 = pt(0), P3 = pt(nCount - 1);
    std::vector<double> t(static_cast<size_t>(nCount), 0.0);
    // A point's parameter is its share of the distance walked, so a diagonal step counts for more
    // than a straight one.
    for (int32_t k = 1; k < nCount; ++k)
        t[k] = t[k - 1] + std::hypot(double(pt(k).x - pt(k - 1).x), double(pt(k).y - pt(k - 1).y));
    const double nTotal = t.back();
    double s11 = 0, s12 = 0, s22 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (int32_t k = 0; k < nCount; ++k) {
        const double tk = nTotal > 0 ? t[k] / nTotal : 0.0;
        const double u = 1 - tk;
        const double a1 = tk * u * u, a2 = tk * tk * u, b0 = u * u * u, b3 = tk * tk * tk;
        // What is left after the fixed ends' share must come from the inner controls. Their
        // weights are 3 * a1 and 3 * a2; the sums leave out the 3, and dividing the right-hand
        // sides by 3 makes up for it.
        const double rx = pt(k).x - b0 * P0.x - b3 * P3.x;
        const double ry = pt(k).y - b0 * P0.y - b3 * P3.y;
        s11 += a1 * a1;
        s12 += a1 * a2;
        s22 += a2 * a2;
        x1 += a1 * rx / 3;
        y1 += a1 * ry / 3;
        x2 += a2 * rx / 3;
        y2 += a2 * ry / 3;
    }
    const double det = s11 * s22 - s12 * s12;
    // No unique solution, as when all points coincide and the weights are 0: the controls go to
    // the thirds of the chord, 3 and 6 for ends at 0 and 9.
    if (det == 0) {
        p1 = {RoundHalfAway((2.0 * P0.x + P3.x) / 3), RoundHalfAway((2.0 * P0.y + P3.y) / 3)};
        p2 = {RoundHalfAway((P0.x + 2.0 * P3.x) / 3), RoundHalfAway((P0.y + 2.0 * P3.y) / 3)};
        return;
    }
    p1 = {RoundHalfAway((s22 * x1 - s12 * x2) / det), RoundHalfAway((s22 * y1 - s12 * y2) / det)};
    p2 = {RoundHalfAway((s11 * x2 - s12 * x1) / det), RoundHalfAway((s11 * y2 - s12 * y1) / det)};
}

// Each test sees the point as the step before left it, x before y. With start (10, 10), left limit
// 1 and control (-8, 28), x becomes 1 and y becomes 10 + 18 * -9 / -18 = 19.
void CVECTOR::ClampControlPoint(CPathPoint s, CPathPoint& pt, int32_t nClipLeft, int32_t nClipTop,
                                int32_t nClipRight, int32_t nClipBottom) {
    const int32_t nLeft = nClipLeft + 1, nTop = nClipTop + 1, nRight = nClipRight - 1,
                  nBottom = nClipBottom - 1;
    const auto clampX = [&](int32_t nEdge) {
        // The other coordinate goes first because the ratio needs the old x; equal x values would
        // make the divisor zero.
        if (pt.x != s.x)
            pt.y = s.y + MulDiv(pt.y - s.y, nEdge - s.x, pt.x - s.x);
        pt.x = nEdge;
    };
    const auto clampY = [&](int32_t nEdge) {
        if (pt.y != s.y)
            pt.x = s.x + MulDiv(pt.x - s.x, nEdge - s.y, pt.y - s.y);
        pt.y = nEdge;
    };
    if (pt.x < nLeft)
        clampX(nLeft);
    if (pt.x > nRight)
        clampX(nRight);
    if (pt.y < nTop)
        clampY(nTop);
    if (pt.y > nBottom)
        clampY(nBottom);
}
