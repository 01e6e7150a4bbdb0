/*
 * Turns brightness, contrast and gamma into one 256-entry lookup table per channel, then passes
 * each pixel of a row through the tables and the threshold rules. Setup must run before Apply,
 * which takes the row width, the tables and the thresholds from it. The thresholds are compared
 * with the table output, not with the source values. When every setting is neutral, Apply only
 * copies the row.
 */
#include "raster/ColorAdjust.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

int CColorAdjust::Setup(const TransformParams& params) {
    m_nRows = params.rows;
    m_nWidth = params.width;
    std::copy(params.whitePoint, params.whitePoint + 3, m_whitePoint.begin());
    std::copy(params.blackPoint, params.blackPoint + 3, m_blackPoint.begin());
    m_nGreyFloor = params.greyFloor;
    m_nGreyTolerance = params.greyTolerance;
    m_bActive = m_nGreyTolerance != 0;
    for (int c = 0; c < 3; ++c) {
        m_bActive = m_bActive || m_whitePoint[size_t(c)] != 255 || m_blackPoint[size_t(c)] != 0;
        const int32_t nBrightness = params.brightness[c];
        const int32_t nContrast = params.contrast[c];
        const int32_t nGamma = params.gamma[c];
        const bool bBrightness = nBrightness != 50;
        const bool bContrast = nContrast != 50;
        // Gamma 0 counts as neutral just like 100, which also keeps zero out of the division
        // below.
        const bool bGamma = nGamma != 0 && nGamma != 100;
        m_bActive = m_bActive || bBrightness || bContrast || bGamma;
        // Integer division cuts toward zero: brightness 0 gives -127, 50 gives 0, 75 gives 64 and
        // 100 gives 128.
        const int32_t nShift = (128 * nBrightness - 6375) / 50;
        // Contrast 25 halves the distance from mid-grey and 75 doubles it; 100 is handled apart
        // because its divisor would be zero.
        const double factor = nContrast < 50     ? nContrast * 0.02
                              : nContrast == 100 ? 100.0
                                                 : 50.0 / (100.0 - nContrast);
        const double exponent = bGamma ? 100.0 / nGamma : 1.0;
        for (int i = 0; i < 256; ++i) {
            double entry = i;
            if (bGamma)
                entry = std::trunc(std::pow(entry / 255.0, exponent) * 255.0 + 0.5);
            if (bBrightness)
                entry += nShift;
            if (bContrast)
                entry = std::trunc((entry - 127) * factor + 127.5);
            // Clamping comes last, so gamma, brightness and contrast work on unclamped values
            // while each stored entry is a valid byte.
            m_tables[size_t(c)][size_t(i)] = int32_t(std::clamp(entry, 0.0, 255.0));
        }
    }
    return 1;
}

void CColorAdjust::AdjustPixel(int& r, int& g, int& b) const {
    r = m_tables[0][size_t(r)];
    g = m_tables[1][size_t(g)];
    b = m_tables[2][size_t(b)];
    if (r >= m_whitePoint[0] && g >= m_whitePoint[1] && b >= m_whitePoint[2])
        r = g = b = 255;
    if (r <= m_blackPoint[0] && g <= m_blackPoint[1] && b <= m_blackPoint[2])
        r = g = b = 0;
    // Green and blue are each compared with red only, so with tolerance 10 the pixel 200, 210, 190
    // still turns white.
    if (m_nGreyTolerance > 0 && r >= m_nGreyFloor && g >= m_nGreyFloor && b >= m_nGreyFloor &&
        std::abs(r - g) <= m_nGreyTolerance && std::abs(r - b) <= m_nGreyTolerance)
        r = g = b = 255;
}

int32_t CColorAdjust::Apply(uint8_t* pDst, const uint8_t* pSrc) {
    if (!m_bActive) {
        std::memmove(pDst, pSrc, size_t(m_nWidth) * 3);
        return m_nWidth;
    }
    for (int32_t i = 0; i < m_nWidth; ++i) {
        const uint8_t* s = pSrc + size_t(i) * 3;
        int b = s[0], g = s[1], r = s[2];
        AdjustPixel(r, g, b);
        uint8_t* d = pDst + size_t(i) * 3;
        d[0] = uint8_t(b);
        d[1] = uint8_t(g);
        d[2] = uint8_t(r);
    }
    return m_nWidth;
}
