/*
 * Replaces each pixel by a function of itself and the mean of the window around it, working in
 * place on rows that arrive in pieces. FilterRows turns entering rows into levels in the ring and
 * calls FinishRow once half a window lies below the next output row; FinishRow hands level and
 * mean to the virtual Output. Output therefore lags input by n / 2 rows, and the caller must enter
 * that many extra rows after the last to get the end of the image. Init has to succeed first.
 */
#include "raster/WindowFilter.h"

#include "raster/ZeroedTable.h"

#include <algorithm>
#include <cstdlib>

int CWindowFilter::Init(int32_t nWidth, int32_t nHeight, int32_t nStride, const uint8_t* pPalette, int nCount,
                        int n) {
    const bool bPlain = !pPalette && nCount == 0;
    if (nWidth <= 0 || nHeight <= 0 || nStride <= 0 || n < 3 || n % 2 == 0 ||
        (!bPlain && (!pPalette || nCount <= 0 || nCount > 256)))
        return 0;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nStride = nStride;
    m_n = n;
    m_nHalf = n / 2;
    m_nEntered = m_nDelivered = 0;
    m_ring.assign(size_t(n) + 1, {});
    for (auto& row : m_ring)
        row = ZeroedTable<uint8_t>(size_t(nWidth));
    m_columnSums = ZeroedTable<int32_t>(size_t(nWidth));
    if (bPlain) {
        for (int i = 0; i < 256; ++i)
            m_levels[size_t(i)] = m_inverse[size_t(i)] = uint8_t(i);
        return 1;
    }
    m_levels.fill(0);
    std::array<int, 256> highest;
    highest.fill(-1);
    for (int i = 0; i < nCount; ++i) {
        const uint8_t* e = pPalette + size_t(i) * 4;
        // The weights add up to 16, so the shift keeps the result within 0 to 255: bytes 50, 100,
        // 200 give (1000 + 900 + 100) >> 4 = 125.
        m_levels[size_t(i)] = uint8_t((5 * e[2] + 9 * e[1] + 2 * e[0]) >> 4);
        // Where entries share a level, the one with the highest index wins.
        highest[m_levels[size_t(i)]] = i;
    }
    // Unused levels take the entry of the next lower used level, those below the lowest the lowest.
    const int nLowest =
        int(std::find_if(highest.begin(), highest.end(), [](int i) { return i >= 0; }) - highest.begin());
    int nEntry = highest[size_t(nLowest)];
    // With only levels 10 and 200 in use, levels 0 to 199 map to the entry of 10 and 200 to 255 to
    // that of 200.
    for (int level = 0; level < 256; ++level) {
        if (highest[size_t(level)] >= 0)
            nEntry = highest[size_t(level)];
        m_inverse[size_t(level)] = uint8_t(nEntry);
    }
    return 1;
}

int32_t CWindowFilter::FilterRows(uint8_t* pRows, int32_t nCount) {
    int32_t nFinished = 0;
    for (int32_t k = 0; k < nCount; ++k) {
        if (m_nEntered < m_nHeight) {
            const uint8_t* pSrc = pRows + size_t(k) * size_t(m_nStride);
            std::vector<uint8_t>& row = m_ring[size_t(m_nEntered % (m_n + 1))];
            for (int32_t x = 0; x < m_nWidth; ++x)
                row[size_t(x)] = m_levels[pSrc[x]];
        }
        ++m_nEntered;
        // With n = 5 and height 10, row 0 is finished when the third row enters, and rows 8 and 9
        // need two rows past the height. The target never lies beyond row k, whose levels are
        // already in the ring, so no unread input is overwritten.
        if (m_nEntered > m_nHalf && m_nDelivered < m_nHeight)
            FinishRow(pRows + size_t(nFinished++) * size_t(m_nStride));
    }
    return nFinished;
}

void CWindowFilter::FinishRow(uint8_t* pDst) {
    const int32_t y = m_nDelivered++;
    // The window is clipped at the edges and the mean divides by the pixels really inside: 4 in a
    // corner for n = 3.
    const int32_t nTop = std::max(0, y - m_nHalf);
    const int32_t nBottom = std::min(m_nHeight - 1, y + m_nHalf);
    std::fill(m_columnSums.begin(), m_columnSums.end(), 0);
    for (int32_t r = nTop; r <= nBottom; ++r) {
        const std::vector<uint8_t>& row = m_ring[size_t(r % (m_n + 1))];
        for (int32_t x = 0; x < m_nWidth; ++x)
            m_columnSums[size_t(x)] += row[size_t(x)];
    }
    const int32_t nRows = nBottom - nTop + 1;
    const std::vector<uint8_t>& middle = m_ring[size_t(y % (m_n + 1))];
    int64_t nSum = 0;
    int32_t nColumns = 0;
    // Starts one column short, as the loop adds the right-hand column first. For n = 3 and width 4
    // the column counts run 2, 3, 3, 2.
    for (int32_t x = 0; x < std::min(m_nHalf, m_nWidth); ++x, ++nColumns)
        nSum += m_columnSums[size_t(x)];
    for (int32_t x = 0; x < m_nWidth; ++x) {
        if (x + m_nHalf < m_nWidth) {
            nSum += m_columnSums[size_t(x + m_nHalf)];
            ++nColumns;
        }
        if (x > m_nHalf) {
            nSum -= m_columnSums[size_t(x - m_nHalf - 1)];
            --nColumns;
        }
        pDst[x] = Output(middle[size_t(x)], int(nSum / (int64_t(nColumns) * nRows)));
    }
}

int CIndexSharpenFilter::Setup(int32_t nWidth, int32_t nHeight, int32_t nStride, const uint8_t* pPalette,
                               int nCount, int n, int nAmount, int nThreshold) {
    m_nAmount = nAmount;
    m_nThreshold = nThreshold;
    return Init(nWidth, nHeight, nStride, pPalette, nCount, n);
}

uint8_t CIndexSharpenFilter::Output(int v, int nMean) const {
    // Level 120 over a mean of 100 with amount 5 becomes 140; a threshold of 30 would leave it at
    // 120. The clamp also keeps the index into the inverse table valid.
    if (m_nThreshold == 0 || std::abs(nMean - v) > m_nThreshold)
        v = std::clamp(v + ((v - nMean) * m_nAmount) / 5, 0, 255);
    return Inverse(v);
}
