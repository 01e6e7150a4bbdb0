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
        for (double k = 0.0; k <= dSteps; k += 1.0)
            f(PointAt(SampleAngle(k, dStep)));
    }
    // Calls f, in the same order, with those points of ForEachSample(dStep) that can be the extreme
    // of a box on either axis: the first, the last and the two next to each quarter-turn angle that
    // the sweep passes. Between them the samples run monotonically on both axes, so while the step is
    // far above rounding (the one degree of the bounds) a box grown by these points equals one grown
    // by all of them, at a handful of points instead of one a degree.
    template <class F> void ForEachBoxSample(double dStep, F f) const {
        if (!m_bDrawable)
            return;
        const double dSteps = std::floor((m_dEnd - m_dStart) / dStep);
        // The quarter turns are met in the order of the samples, so their neighbours come in order.
        double dLast = 0.0;
        f(PointAt(SampleAngle(0.0, dStep)));
        const auto take = [&](double k) {
            if (k > dLast && k < dSteps) {
                dLast = k;
                f(PointAt(SampleAngle(k, dStep)));
            }
        };
        const double dTurn = m_bClockwise ? -90.0 : 90.0;
        for (double q = m_bClockwise ? std::floor(m_dEnd / 90.0) * 90.0 : std::ceil(m_dStart / 90.0) * 90.0;
             q >= m_dStart && q <= m_dEnd; q += dTurn) {
            const double k = std::floor((m_bClockwise ? m_dEnd - q : q - m_dStart) / dStep);
            take(k);
            take(k + 1.0);
        }
        if (dSteps > 0.0)
            f(PointAt(SampleAngle(dSteps, dStep)));
    }
    CPointD PointAt(double dAngle) const;

private:
    double SampleAngle(double k, double dStep) const {
        return m_bClockwise ? m_dEnd - k * dStep : m_dStart + k * dStep;
    }

    CPointD m_ptCentre;
    double m_dRadius = 0.0;
    double m_dStart = 0.0;
    double m_dEnd = 0.0;
    bool m_bClockwise = false;
    bool m_bDrawable = false;
};
