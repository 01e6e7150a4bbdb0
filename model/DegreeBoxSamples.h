#pragma once

#include "model/CurveAngles.h"

#include <array>
#include <cstddef>

// One coordinate of a curve walked by angle t: offset + p cos t + q sin t. dMagnitude bounds the
// terms its evaluation adds up (the offset and the products before they cancel), against which the
// rounding of a sample is weighed.
struct CCoordinateWave {
    double p = 0.0;
    double q = 0.0;
    double dMagnitude = 0.0;
};

// The indices k of the samples at about dFirst + k degrees that can be extremes of the box of two
// coordinate waves: the first, and the few around each angle where a wave turns. Between those
// angles every wave runs monotonically, and one degree apart its samples differ by far more than
// their rounding, so a box grown by these samples equals the box of all of them to the bit.
class CBoxSampleIndices {
public:
    // False when a wave swings too little beside its rounding for the samples to keep their exact
    // order (or a value is not a finite number): then every sample must be taken.
    bool Collect(double dFirst, double dSweep, const CCoordinateWave& x, const CCoordinateWave& y);
    // Ascending and without repeats.
    size_t Count() const { return m_nCount; }
    int operator[](size_t i) const { return m_indices[i]; }

private:
    void AddAround(double dDegreesAfterFirst, int nMax);

    std::array<int, 80> m_indices{};
    size_t m_nCount = 0;
};

// Calls f, in the same order, with those angles of ForEachDegreeAndEnd(range) at which a point of
// the coordinate waves x and y can be an extreme of the box. The angles are stepped exactly as the
// full walk steps them, which costs little beside evaluating the points.
template <class F>
void ForEachDegreeBoxSample(const CAngleRange& range, const CCoordinateWave& x, const CCoordinateWave& y,
                            F f) {
    CBoxSampleIndices indices;
    if (!indices.Collect(range.dStart, range.Sweep(), x, y)) {
        ForEachDegreeAndEnd(range, f);
        return;
    }
    size_t i = 0;
    int k = 0;
    double tLast = range.dStart;
    bool bLastTaken = false;
    for (double t = range.dStart; t <= range.dEnd; t += 1.0, ++k) {
        bLastTaken = i < indices.Count() && indices[i] == k;
        if (bLastTaken) {
            f(t);
            ++i;
        }
        tLast = t;
    }
    // The last whole step may lie a hair before the end, which alone cannot order the two.
    if (k > 0 && !bLastTaken)
        f(tLast);
    f(range.dEnd);
}

// Calls f(i), in ascending order, with those whole degrees i of 0..nLast at which a point of the
// coordinate waves can be an extreme of the box.
template <class F>
void ForEachWholeDegreeBoxSample(int nLast, const CCoordinateWave& x, const CCoordinateWave& y, F f) {
    CBoxSampleIndices indices;
    if (!indices.Collect(0.0, nLast, x, y)) {
        for (int i = 0; i <= nLast; ++i)
            f(i);
        return;
    }
    for (size_t i = 0; i < indices.Count() && indices[i] < nLast; ++i)
        f(indices[i]);
    f(nLast);
}
