/*
 * Turns three corners of a parallelogram and a separate centre into a parametric ellipse. Set must
 * succeed first: it reduces the corners to a direction, two half-sizes and a shear, and the other
 * members compute from those. Points arise in the frame's own axes and are then turned and shifted
 * into the drawing, while the wave forms of the same coordinates choose the angles at which the
 * two boxes are sampled.
 */
#include "model/EllipseFrame.h"

#include "model/BoxBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

bool CEllipseFrame::Set(const CPointD& c0, const CPointD& c1, const CPointD& c3, const CPointD& ptCenter) {
    const double dx = c1.x - c0.x;
    const double dy = c1.y - c0.y;
    const double ex = c3.x - c0.x;
    const double ey = c3.y - c0.y;
    const double L = std::hypot(dx, dy);
    const double E = std::hypot(ex, ey);
    if (!(L > 0.0) || !(E > 0.0) || !std::isfinite(L) || !std::isfinite(E) || !std::isfinite(ptCenter.x) ||
        !std::isfinite(ptCenter.y))
        return false;
    const CPointD u{dx / L, dy / L};
    // The cross product w is the signed height of c3 over the first edge, along its sideways
    // offset. For c0 (0, 0), c1 (4, 0), c3 (1, 2) they are 2 and 1, so m_dA is 2, m_dB 1 and the
    // shear 0.5.
    const double w = u.x * ey - u.y * ex;
    const double along = u.x * ex + u.y * ey;
    m_ptCenter = ptCenter;
    m_u = u;
    m_dA = std::fabs(u.x * dx + u.y * dy) / 2.0;
    m_dB = std::fabs(w) / 2.0;
    m_dShear = w != 0.0 ? along / w : std::numeric_limits<double>::infinity();
    // The sign of w moves into the offset because m_dB is never negative; no division by w, so a
    // flat frame works too.
    m_dShearB = (w < 0.0 ? -along : along) / 2.0;
    return true;
}

CPointD CEllipseFrame::LocalAt(double t) const {
    const double r = t * (std::numbers::pi / 180.0);
    const double s = std::sin(r);
    return {m_dA * std::cos(r) + m_dShearB * s, m_dB * s};
}

CPointD CEllipseFrame::ToDrawing(const CPointD& p) const {
    return {m_ptCenter.x + m_u.x * p.x - m_u.y * p.y, m_ptCenter.y + m_u.y * p.x + m_u.x * p.y};
}

double CEllipseFrame::LongerHalfAxis() const {
    return std::max(std::fabs(m_dA), std::fabs(m_dB));
}

CCoordinateWave CEllipseFrame::LocalX() const {
    return {m_dA, m_dShearB, std::fabs(m_dA) + std::fabs(m_dShearB)};
}

CCoordinateWave CEllipseFrame::LocalY() const {
    return {0.0, m_dB, std::fabs(m_dB)};
}

CCoordinateWave CEllipseFrame::DrawingX() const {
    const CCoordinateWave x = LocalX();
    // The centre shifts no extreme to another angle, so it enters only the magnitude, an upper
    // bound on the coordinate's absolute value.
    return {m_u.x * x.p, m_u.x * x.q - m_u.y * m_dB,
            std::fabs(m_ptCenter.x) + std::fabs(m_u.x) * x.dMagnitude + std::fabs(m_u.y) * std::fabs(m_dB)};
}

CCoordinateWave CEllipseFrame::DrawingY() const {
    const CCoordinateWave x = LocalX();
    return {m_u.y * x.p, m_u.y * x.q + m_u.x * m_dB,
            std::fabs(m_ptCenter.y) + std::fabs(m_u.y) * x.dMagnitude + std::fabs(m_u.x) * std::fabs(m_dB)};
}

CRectD CEllipseFrame::Bounds(const CAngleRange& range) const {
    CBoxBuilder box;
    ForEachDegreeBoxSample(range, DrawingX(), DrawingY(), [&](double t) { box.Take(PointAt(t)); });
    return box.Sorted();
}

std::array<CPointD, 4> CEllipseFrame::ArcBox(const CAngleRange& range) const {
    CBoxBuilder box;
    ForEachDegreeBoxSample(range, LocalX(), LocalY(), [&](double t) { box.Take(LocalAt(t)); });
    const CRectD r = box.Sorted();
    return {ToDrawing({r.minX, r.minY}), ToDrawing({r.maxX, r.minY}), ToDrawing({r.maxX, r.maxY}),
            ToDrawing({r.minX, r.maxY})};
}

void OrderPointsByCorners(const std::array<CPointD, 4>& corners, std::array<CPointD, 4>& points) {
    // Matching reads the copies, since points is overwritten as the loop goes.
    const std::array<CPointD, 4> copies = points;
    for (size_t i = 0; i < corners.size(); ++i) {
        size_t nBest = 0;
        double dBest = std::numeric_limits<double>::infinity();
        for (size_t j = 0; j < copies.size(); ++j) {
            const double d = std::hypot(copies[j].x - corners[i].x, copies[j].y - corners[i].y);
            if (d < dBest) {
                dBest = d;
                nBest = j;
            }
        }
        points[i] = copies[nBest];
    }
}
