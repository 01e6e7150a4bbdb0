#pragma once

#include "common/PointD.h"

#include <cmath>

// The circular arc of a polyline segment from A to B whose bulge (A's) is not 0: the
// counter-clockwise sweep from m_dStart to m_dEnd (degrees, m_dEnd >= m_dStart) around the centre.
class CBulgeArc {
public:
    CBulgeArc(const CPointD& a, double dBulge, const CPointD& b);

    const CPointD& GetCentre() const { return m_ptCentre; }
    double GetRadius() const { return m_dRadius; }
    // The angles of the ends A and B.
    double AngleOfA() const { return m_bClockwise ? m_dEnd : m_dStart; }
    double AngleOfB() const { return m_bClockwise ? m_dStart : m_dEnd; }
    // An arc of coinciding ends, of no radius or of values that are not numbers has nothing to draw.
    bool IsDrawable() const { return m_bDrawable; }

    // Calls f with points of the arc every dStep degrees from A towards B, starting at A.
    template <class F> void ForEachSample(double dStep, F f) const {
        if (!m_bDrawable)
            return;
        const double dSweep = m_dEnd - m_dStart;
        // Counted in whole steps, so that a tiny step cannot stall on rounding.
        const double dSteps = std::floor(dSweep / dStep);
        for (double k = 0.0; k <= dSteps; k += 1.0) {
            const double a = m_bClockwise ? m_dEnd - k * dStep : m_dStart + k * dStep;
            f(PointAt(a));
        }
    }
    CPointD PointAt(double dAngle) const;

private:
    CPointD m_ptCentre;
    double m_dRadius = 0.0;
    double m_dStart = 0.0;
    double m_dEnd = 0.0;
    bool m_bClockwise = false;
    bool m_bDrawable = false;
};
