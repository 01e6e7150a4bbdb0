/*
 * Turns a picture in one pass with two shears. Setup fixes the strip boundaries, the shrink and
 * the buffers; Rotate then shifts the rows of a chunk sideways, drops a few of their pixels and
 * stores them in a ring. Once the ring holds a row per strip, each step also joins one output row
 * from strips of different ring rows, which makes the vertical shear. The counter lives on between
 * calls, so chunk sizes may vary, but the chunks have to follow in image order.
 */
#include "raster/ShearRotator.h"

#include "common/MemoryException.h"
#include "raster/ShearAngles.h"
#include "raster/ZeroedTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// n / d rounded, halves away from zero (d > 0).
int64_t RoundedQuotient(int64_t n, int64_t d) {
    return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

// Integer division cuts towards zero, so negative values need their own branch: -1 over 8 is -1
// here, not 0.
int64_t FloorQuotient(int64_t n, int64_t d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The bits of pixels a up to b (0 <= a < b <= 8) of a byte, the leftmost pixel in the high bit.
uint8_t PixelMask(int a, int b) {
    // Pixels 2 up to 5 give 0x3F & 0xF8, so 0x38.
    return uint8_t((0xFF >> a) & (0xFF << (8 - b)));
}

} // namespace

int CShearRotator::Setup(double angle, const RotationParams& params) {
    // Cleared first, so that a setup that fails or throws leaves Rotate refusing chunks.
    m_bSetUp = false;
    m_bSmooth = params.smooth != 0;
    const int nResult = m_bSmooth ? SetupSmooth(angle, params) : SetupPlain(angle, params);
    m_bSetUp = nResult == resultDone;
    return nResult;
}

int CShearRotator::Rotate(const uint8_t* pRows, int32_t nCount) {
    if (!m_bSetUp) {
        m_nReady = 0;
        return resultChunkRefused;
    }
    return m_bSmooth ? RotateSmooth(pRows, nCount) : RotatePlain(pRows, nCount);
}

int CShearRotator::SetupGeometry(double angle, const RotationParams& params) {
    m_nWidth = params.width;
    m_nHeight = params.height;
    m_nRowsPerChunk = std::max(params.rowsPerChunk, 0);
    m_nRowsPassed = 0;
    m_nRowsConsumed = 0;
    m_nChunkCount = m_nChunkNext = 0;
    m_nReady = 0;
    if (m_nWidth < 1 || m_nHeight < 1)
        return resultNothingToDo;
    m_nRowBytes = BytesPerRow(m_nWidth);
    const int32_t nAlignment = std::max<int32_t>(params.alignment, 1);
    m_nStride = int32_t((int64_t(m_nRowBytes) + nAlignment - 1) / nAlignment * nAlignment);
    SetFill(params.fill);
    m_nOffset = ShearOffset(angle, m_nWidth);
    m_nOffsetSize = std::abs(m_nOffset);
    // An offset beyond an eighth of the width, about 7.1 degrees, is refused.
    if (8 * int64_t(m_nOffsetSize) > m_nWidth)
        return resultAngleTooLarge;
    return m_nOffsetSize == 0 ? resultNothingToDo : resultDone;
}

int CShearRotator::SetupPlain(double angle, const RotationParams& params) {
    if (const int nResult = SetupGeometry(angle, params))
        return nResult;
    const int64_t w = m_nWidth;
    const int64_t d = m_nOffsetSize;
    m_dShrinkRate = ArctanCosSeries(m_nWidth, m_nOffsetSize);
    m_stripEnds.clear();
    const int64_t nRowEnd = StripRowEnd();
    for (int64_t j = 0;; ++j) {
        // Boundaries lie at odd multiples of w / 2d, rounded: width 80 with offset 2 cuts at 20
        // and 60, which leaves strips of 20, 40 and 20 pixels.
        const int64_t nBoundary = ((2 * j + 1) * w + d) / (2 * d);
        if (nBoundary >= nRowEnd)
            break;
        m_stripEnds.push_back(nBoundary);
    }
    m_stripEnds.push_back(nRowEnd);
    m_nStrips = int32_t(m_stripEnds.size());
    const auto nDuplicates = int64_t(std::trunc(double(m_nHeight) * m_dShrinkRate + 0.5));
    // More duplicated rows than strips would run out of rows to spread them over.
    if ((m_nStrips & ~1) < (nDuplicates & ~int64_t(1)))
        return resultNotSupported;
    // Fill rows in front centre the picture: the middle column's strip lags (k - 1) / 2 rows, and
    // half of the duplicated rows come before the middle row.
    const auto nLeading =
        std::max<int64_t>(0, int64_t(std::floor((m_nStrips - double(m_nHeight) * m_dShrinkRate) / 2)));
    m_nShrink = int32_t(std::trunc(double(w) * m_dShrinkRate + 0.5));
    m_nTotal = int64_t(m_nHeight) + m_nStrips;
    try {
        m_ring = ZeroedTable<uint8_t>(size_t(m_nStrips + 1) * size_t(m_nStride));
        m_working = ZeroedTable<uint8_t>(size_t(WorkingBytes()));
        m_paddedRow = ZeroedTable<uint8_t>(size_t(m_nRowBytes));
        AllocateOutput(m_nStrips);
        MarkDropColumns();
    } catch (const CMemoryException&) {
        return resultNoMemory;
    }
    // The counter starts past the leading rows without writing them, so their slots must hold fill
    // already.
    for (int64_t c = 0; c <= m_nStrips; ++c)
        FillBytes(RingRow(c), size_t(m_nStride));
    m_dAccumulator = 0;
    m_nCounter = nLeading;
    return resultDone;
}

void CShearRotator::AllocateOutput(int32_t nExtraRows) {
    m_nOutputCapacity = nExtraRows + m_nRowsPerChunk;
    m_output = ZeroedTable<uint8_t>(size_t(m_nOutputCapacity) * size_t(m_nStride));
}

int CShearRotator::AcceptChunk(const uint8_t* pRows, int32_t nCount) {
    m_nReady = 0;
    if (!pRows || nCount <= 0 || nCount > m_nRowsPerChunk || nCount > m_nHeight - m_nRowsPassed)
        return resultChunkRefused;
    m_nRowsPassed += nCount;
    m_pChunk = pRows;
    m_nChunkCount = nCount;
    m_nChunkNext = 0;
    return resultDone;
}

const uint8_t* CShearRotator::NextChunkRow() {
    ++m_nRowsConsumed;
    return m_pChunk + size_t(m_nChunkCount - 1 - m_nChunkNext++) * size_t(m_nStride);
}

uint8_t* CShearRotator::NextOutputRow() {
    if (m_nReady == m_nOutputCapacity)
        return nullptr;
    // Filling from the buffer's end backwards leaves the finished rows bottom-up, the newest first
    // in memory. The next chunk starts at the end again, so the caller has to take the rows before
    // that.
    return m_output.data() + size_t(m_nOutputCapacity - 1 - m_nReady++) * size_t(m_nStride);
}

void CShearRotator::Repeat(uint8_t* pDst, size_t nBytes, const uint8_t* pPattern, size_t nPattern) {
    nPattern = std::min(nPattern, nBytes);
    std::memcpy(pDst, pPattern, nPattern);
    // Doubling copies of what is filled already keep whole pixels in step.
    for (size_t nDone = nPattern; nDone < nBytes;) {
        const size_t n = std::min(nDone, nBytes - nDone);
        std::memcpy(pDst + nDone, pDst, n);
        nDone += n;
    }
}

uint8_t* CShearRotator::RingRow(int64_t c) {
    const int64_t nSlots = m_nStrips + 1;
    return m_ring.data() + size_t(((c % nSlots) + nSlots) % nSlots) * size_t(m_nStride);
}

int64_t CShearRotator::ShiftAt(int64_t c) const {
    // The shift grows with the distance from the middle row. With width 80, offset 2, total 103
    // and no shrink, rows 52 to 90 are not shifted and row 91 begins a shift of 1, a step about
    // every 40 rows.
    const int64_t q = (c - m_nTotal / 2) * m_nOffset;
    return RoundedQuotient(q - m_nWidth / 2, m_nWidth) + m_nShrink / 2;
}

int CShearRotator::RotatePlain(const uint8_t* pRows, int32_t nCount) {
    if (const int nResult = AcceptChunk(pRows, nCount))
        return nResult;
    while (m_nCounter < m_nTotal) {
        // At a shrink rate of 0.003 the 167th step passes 0.5 and repeats the row before it;
        // further repeats follow about every 333 steps. The sum is stored only after both early
        // exits, so a step broken off is not counted twice.
        const double dNext = m_dAccumulator + m_dShrinkRate;
        const bool bDuplicate = dNext > 0.5;
        const bool bExhausted = m_nRowsConsumed >= m_nHeight;
        if (!bDuplicate && !bExhausted && !ChunkHasRows())
            break; // the next chunk brings the row
        // Counter values below m_nStrips yield no output; the m_nHeight values from there on yield
        // one row each. After the last source row the loop runs on to m_nTotal with fill rows, so
        // no extra call is needed.
        if (m_nCounter >= m_nStrips) {
            uint8_t* pOut = NextOutputRow();
            if (!pOut)
                return resultOutputFull;
            AssembleStrips(pOut);
        }
        m_dAccumulator = bDuplicate ? dNext - 1 : dNext;
        uint8_t* pCurrent = RingRow(m_nCounter);
        if (bExhausted) {
            FillBytes(pCurrent, size_t(m_nStride));
        } else if (bDuplicate) {
            std::memcpy(pCurrent, RingRow(m_nCounter - 1), size_t(m_nStride));
        } else {
            ShiftRow(m_working.data(), NextChunkRow(), ShiftAt(m_nCounter));
            if (m_nShrink)
                CompressRow(pCurrent, m_working.data());
            else
                std::memcpy(pCurrent, m_working.data(), size_t(m_nRowBytes));
        }
        ++m_nCounter;
    }
    return resultDone;
}

void CShearRotator::AssembleStrips(uint8_t* pDst) {
    // The strips on the rising side come from later rows.
    for (int32_t j = 0; j < m_nStrips; ++j) {
        // With 3 strips and the counter at 10, a positive offset takes rows 7, 8 and 9 from left
        // to right, a negative one 9, 8 and 7.
        const int64_t c = m_nOffset > 0 ? m_nCounter - m_nStrips + j : m_nCounter - 1 - j;
        CopyStrip(pDst, RingRow(c), j ? m_stripEnds[size_t(j) - 1] : 0, m_stripEnds[size_t(j)]);
    }
}

void CShearRotator::MarkEvenly(size_t nColumns, double dThreshold, double dStep) {
    m_dropFlags = ZeroedTable<uint8_t>(nColumns);
    double dAccumulator = 0;
    for (uint8_t& flag : m_dropFlags) {
        dAccumulator += m_dShrinkRate;
        if (dAccumulator > dThreshold) {
            flag = 1;
            dAccumulator -= dStep;
        }
    }
}

void CShearRotator::MarkDropColumns() {
    // A byte holds eight columns' share of the shrink.
    MarkEvenly(size_t(m_nRowBytes), 0.0625, 0.125);
}

void CShearRotator::ShiftRow(uint8_t* pWork, const uint8_t* pSrc, int64_t s) {
    std::memcpy(m_paddedRow.data(), pSrc, size_t(m_nRowBytes));
    // The unused bits of the last byte take the fill, or a shift to the left would bring them into
    // the picture.
    if (const int nLast = m_nWidth % 8) {
        const uint8_t nMask = PixelMask(0, nLast);
        m_paddedRow.back() = uint8_t((m_paddedRow.back() & nMask) | (m_fillPattern[0] & ~nMask));
    }
    const int64_t nBytes = m_nRowBytes;
    auto source = [&](int64_t j) { return j >= 0 && j < nBytes ? m_paddedRow[size_t(j)] : m_fillPattern[0]; };
    // Rounding down keeps nBits within 0 to 7 for left shifts too: s = -3 gives nWhole -1 and
    // nBits 5, so a byte joins the last five pixels of its source byte to the first three of the
    // next.
    const int64_t nWhole = FloorQuotient(s, 8);
    const int nBits = int(s - 8 * nWhole);
    for (int64_t i = 0; i < WorkingBytes(); ++i) {
        const int64_t j = i - nWhole;
        pWork[i] = nBits == 0 ? source(j) : uint8_t((source(j) >> nBits) | (source(j - 1) << (8 - nBits)));
    }
}

void CShearRotator::CompressRow(uint8_t* pDst, const uint8_t* pWork) const {
    const int64_t nWorking = WorkingBytes();
    auto working = [&](int64_t j) { return j >= 0 && j < nWorking ? pWork[j] : m_fillPattern[0]; };
    // The bit position in the working row of each byte's first pixel: the fill pixel in front
    // delays the row by one.
    int64_t p = -1;
    for (int32_t i = 0; i < m_nRowBytes; ++i) {
        // A mark skips one working pixel, so after k marks byte i starts at working pixel 8 * i -
        // 1 + k.
        if (m_dropFlags[size_t(i)])
            ++p;
        const int64_t j = FloorQuotient(p, 8);
        const int nBits = int(p - 8 * j);
        pDst[i] = nBits == 0 ? working(j) : uint8_t((working(j) << nBits) | (working(j + 1) >> (8 - nBits)));
        p += 8;
    }
    pDst[0] = uint8_t((pDst[0] & 0x7F) | (m_fillPattern[0] & 0x80));
}

void CShearRotator::CopyStrip(uint8_t* pDst, const uint8_t* pSrc, int64_t x0, int64_t x1) const {
    if (x0 >= x1)
        return;
    const int64_t b0 = x0 / 8;
    // Taking x1 - 1 keeps an end on a byte edge in the byte before it. Pixels 20 up to 60 blend
    // half of byte 2, copy bytes 3 to 6 and blend half of byte 7.
    const int64_t b1 = (x1 - 1) / 8;
    auto blend = [&](int64_t b, int a, int e) {
        const uint8_t nMask = PixelMask(a, e);
        pDst[b] = uint8_t((pDst[b] & ~nMask) | (pSrc[b] & nMask));
    };
    if (b0 == b1) {
        blend(b0, int(x0 % 8), int(x1 - 8 * b1));
        return;
    }
    blend(b0, int(x0 % 8), 8);
    std::memcpy(pDst + b0 + 1, pSrc + b0 + 1, size_t(b1 - b0 - 1));
    blend(b1, 0, int(x1 - 8 * b1));
}
