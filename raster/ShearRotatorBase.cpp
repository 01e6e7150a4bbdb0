/*
 * Turns rows of whole-byte pixels. For plain mode it supplies the shift, shrink and strip copy in
 * pixels instead of bits. Smooth mode keeps a ring of source rows with fill around them:
 * RotateSmooth loads rows until the ring is full, samples one output row, gives up the oldest row
 * and repeats, pausing when the chunk runs out. SampleRowOf turns each output pixel back into the
 * window and blends the four pixels around that point.
 */
#include "raster/ShearRotatorBase.h"

#include "common/MemoryException.h"
#include "raster/ZeroedTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519444445;
// Fill pixels around the window beyond its margins, so that no sample reaches past it.
constexpr int32_t kGuard = 2;

int32_t RoundUp4(int64_t n) {
    return int32_t((n + 3) / 4 * 4);
}

int32_t CeilingMargin(double d) {
    // 2.3 becomes 3 and 2.0 stays 2; an excess under 0.00001 is dropped, so rounding noise adds no
    // margin.
    return int32_t(std::trunc(std::fabs(d) + 0.99999));
}

} // namespace

void CShearRotatorBase::SetFill(uint32_t nFill) {
    for (int i = 0; i < 3; ++i)
        m_windowFill[i] = m_fillPattern[i] = uint8_t(nFill >> (8 * i));
}

int32_t CShearRotatorBase::WorkingBytes() const {
    return RoundUp4((int64_t(m_nWidth) + m_nShrink) * m_nPixelBytes);
}

void CShearRotatorBase::MarkDropColumns() {
    MarkEvenly(size_t(m_nWidth), 0.5, 1);
}

void CShearRotatorBase::ShiftRow(uint8_t* pWork, const uint8_t* pSrc, int64_t s) {
    const int64_t pb = m_nPixelBytes;
    const int64_t nPixels = WorkingBytes() / pb;
    // Limits the copy to source pixels that land inside the working row. With 10 pixels, 12
    // working ones and s = -3, pixels 3 to 9 go to 0 to 6 and five fill pixels follow.
    const int64_t nFrom = std::max<int64_t>(0, -s);
    const int64_t nTo = std::min<int64_t>(m_nWidth, nPixels - s);
    if (nFrom >= nTo) {
        FillBytes(pWork, size_t(nPixels * pb));
        return;
    }
    FillBytes(pWork, size_t((nFrom + s) * pb));
    std::memcpy(pWork + (nFrom + s) * pb, pSrc + nFrom * pb, size_t((nTo - nFrom) * pb));
    FillBytes(pWork + (nTo + s) * pb, size_t((nPixels - nTo - s) * pb));
}

void CShearRotatorBase::CompressRow(uint8_t* pDst, const uint8_t* pWork) const {
    const int64_t pb = m_nPixelBytes;
    const int64_t nWorking = WorkingBytes() / pb;
    const uint8_t* pFlags = m_dropFlags.data();
    FillBytes(pDst, size_t(pb));
    int64_t p = 0; // the next working pixel
    for (int64_t x = 1; x < m_nWidth;) {
        // A mark passes over one working pixel: with width 6 and a mark at column 3, pixels 1 and
        // 2 take working pixels 0 and 1, pixels 3 to 5 take 3 to 5, and 2 is dropped.
        if (pFlags[x])
            ++p;
        // Runs between marked columns go in one copy.
        const void* pNext = std::memchr(pFlags + x + 1, 1, size_t(m_nWidth - x - 1));
        const int64_t nEnd = pNext ? static_cast<const uint8_t*>(pNext) - pFlags : m_nWidth;
        const int64_t n = nEnd - x;
        const int64_t nHave = std::clamp<int64_t>(nWorking - p, 0, n);
        std::memcpy(pDst + x * pb, pWork + p * pb, size_t(nHave * pb));
        FillBytes(pDst + (x + nHave) * pb, size_t((n - nHave) * pb));
        p += n;
        x = nEnd;
    }
}

void CShearRotatorBase::CopyStrip(uint8_t* pDst, const uint8_t* pSrc, int64_t x0, int64_t x1) const {
    std::memcpy(pDst + x0 * m_nPixelBytes, pSrc + x0 * m_nPixelBytes, size_t((x1 - x0) * m_nPixelBytes));
}

int CShearRotatorBase::SetupSmooth(double angle, const RotationParams& params) {
    if (const int nResult = SetupGeometry(angle, params))
        return nResult;
    const double dTheta = angle * kRadiansPerDegree;
    m_dCos = std::cos(dTheta);
    m_dSin = std::sin(dTheta);
    const double w = m_nWidth;
    const double h = m_nHeight;
    // The top-left corner turned forward says how far the picture reaches out.
    const double fx = m_dCos * (0 - w / 2) - m_dSin * (h / 2 - 0) + w / 2;
    const double fy = h / 2 - m_dSin * (0 - w / 2) - m_dCos * (h / 2 - 0);
    // At 1 degree, the corner of a 1000 by 1000 picture moves 8.65 pixels left and 8.80 down, so
    // mx and my are 18. The window then has 41 rows: 19 for the slope, 18 for my and 4 for the
    // guards.
    const int32_t mx = 2 * CeilingMargin(fx);
    const int32_t my = 2 * CeilingMargin(fy);
    const int32_t nRows = CeilingMargin(std::tan(dTheta) * (w + 2.0 * mx)) + my;
    m_nMarginX = mx + kGuard;
    m_nMarginY = my + kGuard;
    m_nWindowPixels = m_nWidth + 2 * m_nMarginX;
    m_nWindowStride = RoundUp4(int64_t(m_nWindowPixels) * m_nWindowPixelBytes);
    m_nWindowRows = nRows + 2 * kGuard;
    try {
        m_window = ZeroedTable<uint8_t>(size_t(m_nWindowRows) * size_t(m_nWindowStride));
        m_windowRows.assign(size_t(m_nWindowRows), nullptr);
        AllocateOutput(m_nWindowRows);
    } catch (const CMemoryException&) {
        return resultNoMemory;
    } catch (const std::bad_alloc&) {
        return resultNoMemory;
    }
    ResetWindow();
    m_nWindowStart = 0;
    // The margin above the picture is fill already, so source row 0 goes in at window row
    // m_nMarginY.
    m_nWindowFilled = m_nMarginY;
    m_nOutputRow = 0;
    return resultDone;
}

void CShearRotatorBase::ResetWindow() {
    for (int32_t r = 0; r < m_nWindowRows; ++r)
        Repeat(WindowRow(r), size_t(m_nWindowStride), m_windowFill, size_t(m_nWindowPixelBytes));
}

uint8_t* CShearRotatorBase::WindowRow(int32_t r) {
    return m_window.data() + size_t((m_nWindowStart + r) % m_nWindowRows) * size_t(m_nWindowStride);
}

void CShearRotatorBase::LoadWindowRow(uint8_t* pDst, const uint8_t* pSrc) const {
    std::memcpy(pDst, pSrc, size_t(m_nRowBytes));
}

int CShearRotatorBase::RotateSmooth(const uint8_t* pRows, int32_t nCount) {
    if (const int nResult = AcceptChunk(pRows, nCount))
        return nResult;
    while (m_nOutputRow < m_nHeight) {
        // Sampling waits for a full window: with 41 rows and a margin of 20, the first output row
        // needs 21 source rows, or fill rows where a shorter source has ended.
        if (m_nWindowFilled < m_nWindowRows) {
            uint8_t* pRow = WindowRow(m_nWindowFilled);
            if (m_nRowsConsumed < m_nHeight) {
                if (!ChunkHasRows())
                    break; // the next chunk brings the row
                LoadWindowRow(pRow + size_t(m_nMarginX) * size_t(m_nWindowPixelBytes), NextChunkRow());
            } else {
                // The slot may still hold an old source row, so below the picture the whole row is
                // overwritten, while loading a source row leaves the fill in the side margins
                // alone.
                Repeat(pRow, size_t(m_nWindowStride), m_windowFill, size_t(m_nWindowPixelBytes));
            }
            ++m_nWindowFilled;
            continue;
        }
        uint8_t* pOut = NextOutputRow();
        if (!pOut)
            return resultOutputFull;
        SmoothRowInto(pOut, m_nOutputRow++);
        m_nWindowStart = (m_nWindowStart + 1) % m_nWindowRows;
        --m_nWindowFilled;
    }
    return resultDone;
}

void CShearRotatorBase::SampleRow(uint8_t* pDst, int32_t y) {
    if (m_nWindowPixelBytes == 3)
        SampleRowOf<3>(pDst, y);
    else
        SampleRowOf<1>(pDst, y);
}

template <int nChannels> void CShearRotatorBase::SampleRowOf(uint8_t* pDst, int32_t y) {
    // The start moves with each output row, so the pointers are set anew; reading row j + 1 then
    // needs no modulo.
    for (int32_t r = 0; r < m_nWindowRows; ++r)
        m_windowRows[size_t(r)] = WindowRow(r);
    const double w2 = m_nWidth / 2.0;
    const double h2 = m_nHeight / 2.0;
    const double dy = h2 - y;
    // The turned-back source position in window coordinates: the window's row 0 holds source row
    // y - margin.
    const double x0 = m_dSin * dy + w2 + m_nMarginX;
    // y is taken off because the window has moved down one row per output row.
    const double y0 = -m_dCos * dy + h2 + m_nMarginY - y;
    // Stopping one short of the last column and row keeps the second taps inside the window.
    const int32_t nLastColumn = m_nWindowPixels - 2;
    const int32_t nLastRow = m_nWindowRows - 2;
    for (int32_t x = 0; x < m_nWidth; ++x) {
        const double dx = x - w2;
        const double sx = m_dCos * dx + x0;
        const double sy = m_dSin * dx + y0;
        const int32_t i = std::clamp(int32_t(sx), 0, nLastColumn);
        const int32_t j = std::clamp(int32_t(sy), 0, nLastRow);
        const double fx = sx - i;
        const double fy = sy - j;
        const uint8_t* p0 = m_windowRows[size_t(j)] + size_t(i) * nChannels;
        const uint8_t* p1 = m_windowRows[size_t(j) + 1] + size_t(i) * nChannels;
        uint8_t* pOut = pDst + size_t(x) * nChannels;
        for (int c = 0; c < nChannels; ++c) {
            // Blends written as steps from the first tap stay exact where the taps agree.
            const double dTop = p0[c] + fx * (p0[nChannels + c] - p0[c]);
            const double dBottom = p1[c] + fx * (p1[nChannels + c] - p1[c]);
            // Row blends of 100 and 200 with fy 0.25 give 125; a fraction is dropped, not rounded.
            pOut[c] = uint8_t(std::clamp(int(dTop + fy * (dBottom - dTop)), 0, 255));
        }
    }
}
