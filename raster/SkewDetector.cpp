/*
 * Records, for each column of a 1-bit image, the first row that holds ink, then fits a straight
 * line through those points and reports its tilt. Begin sets up the table, ScanRows fills it over
 * as many calls as the image takes, Compute reduces the fitted slope to a fraction, and GetAngle
 * turns that fraction into an angle. They must run in that order, because each reads what the one
 * before left in the members.
 */
#include "raster/SkewDetector.h"

#include "raster/AngleOfVector.h"
#include "raster/ZeroedTable.h"

#include <algorithm>
#include <cmath>

int CSkewDetector::Begin(uint32_t nWidth, uint8_t nAlignment, bool bInkIsZero, bool bTopDown) {
    if (nAlignment == 0)
        return 0;
    m_nWidth = nWidth;
    m_nRowBytes = (nWidth + 7) / 8;
    // Pixel bytes and padded stride differ: width 13 at alignment 4 gives 2 row bytes, but (13 +
    // 31) / 32 * 4 = 4 bytes of stride.
    m_nRowStride = (nWidth + 8u * nAlignment - 1) / (8u * nAlignment) * nAlignment;
    m_firstRows = ZeroedTable<uint32_t>(size_t(m_nRowBytes) * 8);
    // Row 0 is a valid first row, so the zeroed table has to be overwritten with the marker.
    std::fill(m_firstRows.begin(), m_firstRows.end(), kNoInk);
    m_nInkMask = bInkIsZero ? 0xFF : 0x00;
    m_nRowsSeen = 0;
    m_nMarked = 0;
    m_bTopDown = bTopDown;
    return 1;
}

int CSkewDetector::ScanRows(const uint8_t* pRows, uint32_t nCount) {
    for (uint32_t i = 0; i < nCount; ++i) {
        // The reversal works inside one buffer only; the buffers themselves must still arrive from
        // the top of the image down.
        const uint8_t* pRow = pRows + size_t(m_nRowStride) * (m_bTopDown ? i : nCount - 1 - i);
        for (uint32_t j = 0; j < m_nRowBytes; ++j) {
            const uint8_t nInk = pRow[j] ^ m_nInkMask;
            if (nInk == 0)
                continue;
            for (uint32_t b = 0; b < 8; ++b) {
                const uint32_t x = 8 * j + b;
                // The last byte can hold padding bits that look like ink once inverted; at width
                // 13 the width test drops columns 13 to 15.
                if ((nInk & (0x80 >> b)) && x < m_nWidth && m_firstRows[x] == kNoInk) {
                    m_firstRows[x] = m_nRowsSeen + i;
                    ++m_nMarked;
                }
            }
        }
    }
    m_nRowsSeen += nCount;
    return 0;
}

// The fit is input and output at once: its line and tolerance choose the points, then the new line
// replaces it, so repeated calls refine it. Columns count from x0, which keeps the intercept
// relative to column 0 for a segment too.
uint32_t CSkewDetector::FitLine(uint32_t x0, uint32_t nCount, const uint32_t* pValues, LineFit& fit) {
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sr = 0;
    uint32_t n = 0;
    for (uint32_t i = 0; i < nCount; ++i) {
        if (pValues[i] == kNoInk)
            continue;
        const double x = double(x0 + i);
        const double y = double(pValues[i]);
        const double r = std::fabs(fit.slope * x + fit.intercept - y);
        // Strict and negated: a tolerance of 0 accepts no point, and a NaN residual is rejected.
        if (!(r < fit.tolerance))
            continue;
        sr += r;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        ++n;
    }
    fit.sumXY = sxy;
    if (n <= 10) {
        fit.count = 0;
        fit.meanResidual = sr;
        fit.meanX = sx;
        fit.meanY = sy;
        fit.deviationX = sxx;
        fit.deviationY = syy;
        return 0;
    }
    fit.count = n;
    fit.meanX = sx / n;
    fit.meanY = sy / n;
    // Rounding can leave a tiny negative variance where all points agree; that is no spread at all.
    fit.deviationX = std::sqrt(std::max(0.0, (sxx - fit.meanX * fit.meanX * n) / n));
    fit.deviationY = std::sqrt(std::max(0.0, (syy - fit.meanY * fit.meanY * n) / n));
    const double dSpread = fit.deviationX * fit.deviationY;
    // A level edge has no spread in y: with all points at row 5 the correlation and slope become 0
    // and the intercept 5, without a division by zero.
    fit.correlation = dSpread == 0 ? 0 : (sxy / n - fit.meanX * fit.meanY) / dSpread;
    fit.meanResidual = sr / n;
    fit.slope = fit.deviationX == 0 ? 0 : fit.deviationY * fit.correlation / fit.deviationX;
    fit.intercept = fit.meanY - fit.slope * fit.meanX;
    return n;
}

double CSkewDetector::MeasureSlope() const {
    // Larger than any recorded row number, so the first fit against the line y = 0 takes in all
    // marked columns.
    const double dDepth = double(m_nRowsSeen) + 2;
    const uint32_t* pTable = m_firstRows.data();
    LineFit fit;
    LineFit best;
    bool bHaveBest = false;
    for (uint32_t nSegments = 1; nSegments <= 9; ++nSegments) {
        const uint32_t nLength = m_nWidth / nSegments;
        // Reset for each division, so a finer division replaces the line of a coarser one even
        // when it rests on fewer points.
        uint32_t nBestCount = 0;
        for (uint32_t k = 0; k < nSegments; ++k) {
            // Segments start a tenth of the width apart, however many there are.
            const uint32_t nStart = uint32_t(uint64_t(m_nWidth) * k / 10);
            fit.slope = 0;
            fit.intercept = 0;
            fit.tolerance = dDepth;
            FitLine(nStart, nLength, pTable + nStart, fit);
            // The second fit keeps points within one standard deviation of y, the third those
            // within the mean residual, but at least 4 rows.
            fit.tolerance = fit.deviationY;
            FitLine(nStart, nLength, pTable + nStart, fit);
            fit.tolerance = std::max(fit.meanResidual, 4.0);
            FitLine(nStart, nLength, pTable + nStart, fit);
            if (fit.count > nBestCount) {
                best = fit;
                nBestCount = fit.count;
                bHaveBest = true;
            }
        }
        if (!bHaveBest)
            return 0;
        // Try the line moved down by its mean residual over the whole width.
        const double dShifted = best.intercept + best.meanResidual;
        fit.slope = best.slope;
        fit.intercept = dShifted;
        fit.tolerance = best.tolerance;
        FitLine(0, m_nWidth, pTable, fit);
        fit.intercept = fit.meanResidual < best.meanResidual * 2 / 3 ? dShifted : best.intercept;
        fit.tolerance = best.meanResidual;
        fit.slope = best.slope;
        for (int nPass = 0; nPass < 7; ++nPass) {
            FitLine(0, m_nWidth, pTable, fit);
            const double m = fit.meanResidual;
            // A looser line must explain more columns: with 1000 marked, a depth of 100 and a mean
            // residual of 0.5, 0.01 to the power 1 / 2.7 is about 0.18, so 181 are required.
            // Falling short moves on to the next division.
            const auto nRequired = uint64_t(m_nMarked * std::pow(2 * m / dDepth, 1 / 2.7));
            if (nRequired > fit.count)
                break;
            fit.tolerance = m;
            if (m < 1.0) {
                // If this narrower fit has too few points, the slope of the previous pass stands.
                FitLine(0, m_nWidth, pTable, fit);
                return fit.slope;
            }
        }
    }
    return 0;
}

void CSkewDetector::Compute() {
    if (m_nMarked == 0) {
        m_nSlopeNumerator = 0;
        m_nSlopeDenominator = 0;
        return;
    }
    // Truncates toward zero: a slope of 0.05237 becomes 523 / 10000.
    m_nSlopeNumerator = int32_t(std::trunc(MeasureSlope() * 10000.0));
    m_nSlopeDenominator = 10000;
}

double CSkewDetector::GetAngle() const {
    return AngleOfVector(m_nSlopeDenominator, m_nSlopeNumerator);
}
