#include "model/DegreeBoxSamples.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegPerRad = 57.29577951308232;
// The samples next to a turn differ from those beyond the window by some 3e-4 of the swing, the
// rounding of a sample is a few 1e-16 of the magnitude: this leaves a wide margin between them.
constexpr double kLeastSwing = 1e-9;
// Samples taken before and after the whole degree below a turning angle.
constexpr int kWindowBefore = 2;
constexpr int kWindowAfter = 3;

bool Swings(const CCoordinateWave& wave) {
    return std::isfinite(wave.dMagnitude) && std::hypot(wave.p, wave.q) > kLeastSwing * wave.dMagnitude;
}

} // namespace

void CBoxSampleIndices::AddAround(double dDegreesAfterFirst, int nMax) {
    const double dBelow = std::floor(dDegreesAfterFirst);
    if (dBelow + kWindowAfter < 0.0 || dBelow - kWindowBefore > nMax)
        return;
    const int k = static_cast<int>(dBelow);
    for (int j = std::max(0, k - kWindowBefore); j <= std::min(nMax, k + kWindowAfter); ++j)
        m_indices[m_nCount++] = j;
}

bool CBoxSampleIndices::Collect(double dFirst, double dSweep, const CCoordinateWave& x,
                                const CCoordinateWave& y) {
    m_nCount = 0;
    if (!std::isfinite(dFirst) || !(dSweep >= 0.0 && dSweep <= 720.0) || !Swings(x) || !Swings(y))
        return false;
    // One more than the whole degrees of the sweep: the walk's rounding never reaches further.
    const int nMax = static_cast<int>(std::ceil(dSweep)) + 1;
    m_indices[m_nCount++] = 0;
    for (const CCoordinateWave* pWave : {&x, &y}) {
        const double dHighest = std::atan2(pWave->q, pWave->p) * kDegPerRad;
        for (const double dTurn : {dHighest, dHighest + 180.0}) {
            double dAfter = std::fmod(dTurn - dFirst, 360.0);
            if (dAfter < 0.0)
                dAfter += 360.0;
            for (const double dTurns : {-360.0, 0.0, 360.0})
                AddAround(dAfter + dTurns, nMax);
        }
    }
    std::sort(m_indices.begin(), m_indices.begin() + static_cast<std::ptrdiff_t>(m_nCount));
    m_nCount = static_cast<size_t>(
        std::unique(m_indices.begin(), m_indices.begin() + static_cast<std::ptrdiff_t>(m_nCount)) -
        m_indices.begin());
    return true;
}
