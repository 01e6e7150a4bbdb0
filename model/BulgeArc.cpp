/*
 * Turns a polyline segment with a bulge into a centre, a radius and a counter-clockwise angle
 * range, all worked out once in the constructor; PointAt then maps an angle of that range to a
 * point.
 */
#include "model/BulgeArc.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

double DirectionDegrees(const CPointD& from, const CPointD& to) {
    const double a = std::atan2(to.y - from.y, to.x - from.x) / kRadPerDeg;
    return a < 0.0 ? a + 360.0 : a;
}

} // namespace

CBulgeArc::CBulgeArc(const CPointD& a, double dBulge, const CPointD& b) : m_bClockwise(dBulge < 0.0) {
    // Worked from P to Q counter-clockwise: P is A for a counter-clockwise arc, B for a clockwise one.
    double theta = 4.0 * std::atan(dBulge) / kRadPerDeg;
    const CPointD p = m_bClockwise ? b : a;
    const CPointD q = m_bClockwise ? a : b;
    if (!m_bClockwise)
        theta = -theta;
    const double t = std::tan(theta / 2.0 * kRadPerDeg);
    // theta is negative here for either sign of the bulge, so below half a turn the centre falls
    // to the left of P to Q. From (0,0) to (2,0) with bulge 0.4142, theta is -90 and t is -1:
    // centre (1,1), radius 1.414, range 225 to 315 degrees.
    m_ptCentre = {(p.x + q.x) / 2.0 + (q.y - p.y) / (2.0 * t), (p.y + q.y) / 2.0 - (q.x - p.x) / (2.0 * t)};
    m_dRadius = std::hypot(p.x - m_ptCentre.x, p.y - m_ptCentre.y);
    m_dStart = DirectionDegrees(m_ptCentre, p);
    m_dEnd = DirectionDegrees(m_ptCentre, q);
    if (m_dEnd < m_dStart)
        m_dEnd += 360.0;
    const bool bFinite = std::isfinite(m_ptCentre.x) && std::isfinite(m_ptCentre.y) &&
                         std::isfinite(m_dRadius) && std::isfinite(m_dStart) && std::isfinite(m_dEnd);
    m_bDrawable = bFinite && m_dRadius != 0.0 && (a.x != b.x || a.y != b.y);
}

CPointD CBulgeArc::PointAt(double dAngle) const {
    return {m_ptCentre.x + m_dRadius * std::cos(dAngle * kRadPerDeg),
            m_ptCentre.y + m_dRadius * std::sin(dAngle * kRadPerDeg)};
}
