/*
 * Expands run-length codes into a zero-filled buffer with one index byte a pixel. The decoder
 * reads the codes in pairs and hands pixels and cursor moves to a row writer, which alone holds
 * the position and does the clipping. The loop ends at the end-of-bitmap escape, when the codes
 * run out, or once the cursor has passed the last row.
 */
#include "exchange/metafile/DibRle.h"

namespace {

enum : uint8_t { escEndOfLine = 0, escEndOfBitmap = 1, escDelta = 2 };

// Writes pixels along one row at a time, dropping those that fall outside the bitmap.
class CRowWriter {
public:
    CRowWriter(std::vector<uint8_t>& rows, int32_t nWidth, int32_t nHeight, int32_t nStride)
        : m_rows(rows), m_nWidth(nWidth), m_nHeight(nHeight), m_nStride(nStride) {}

    void Put(uint8_t nIndex) {
        if (m_x < m_nWidth && m_y < m_nHeight)
            m_rows[size_t(m_y) * size_t(m_nStride) + size_t(m_x)] = nIndex;
        // The column advances for a dropped pixel too, so a run that is too long stays on its row
        // instead of wrapping into the next.
        ++m_x;
    }
    void NextLine() {
        m_x = 0;
        ++m_y;
    }
    void Move(uint8_t dx, uint8_t dy) {
        m_x += dx;
        m_y += dy;
    }
    bool Done() const { return m_y >= m_nHeight; }

private:
    std::vector<uint8_t>& m_rows;
    int64_t m_nWidth, m_nHeight, m_nStride;
    int64_t m_x = 0;
    int64_t m_y = 0;
};

} // namespace

bool DecodeDibRle(const uint8_t* pRuns, size_t nRuns, int nBitCount, int32_t nWidth, int32_t nHeight,
                  int32_t nStride, std::vector<uint8_t>& rows) {
    if ((nBitCount != 4 && nBitCount != 8) || nWidth <= 0 || nHeight <= 0 || nStride < nWidth)
        return false;
    rows.assign(size_t(nStride) * size_t(nHeight), 0);
    CRowWriter out(rows, nWidth, nHeight, nStride);
    const bool bNibbles = nBitCount == 4;
    // The k-th pixel of a run's value byte: both halves take turns in the 4-bit form.
    auto pixelOf = [bNibbles](uint8_t nValue, uint32_t k) -> uint8_t {
        return bNibbles ? (k % 2 ? nValue & 0x0F : nValue >> 4) : nValue;
    };
    size_t at = 0;
    while (at + 2 <= nRuns && !out.Done()) {
        const uint8_t nCount = pRuns[at];
        const uint8_t nValue = pRuns[at + 1];
        at += 2;
        // A 4-bit run with count 5 and value 0x12 writes 1, 2, 1, 2, 1.
        if (nCount > 0) {
            for (uint32_t k = 0; k < nCount; ++k)
                out.Put(pixelOf(nValue, k));
        } else if (nValue == escEndOfLine) {
            out.NextLine();
        } else if (nValue == escEndOfBitmap) {
            break;
        } else if (nValue == escDelta) {
            if (at + 2 > nRuns)
                break;
            out.Move(pRuns[at], pRuns[at + 1]);
            at += 2;
        } else {
            // An absolute run of nValue pixels, its bytes padded to a 16-bit boundary.
            const size_t nBytes = bNibbles ? (size_t(nValue) + 1) / 2 : nValue;
            for (uint32_t k = 0; k < nValue && at + k / (bNibbles ? 2 : 1) < nRuns; ++k)
                out.Put(pixelOf(pRuns[at + k / (bNibbles ? 2 : 1)], k));
            // Five 4-bit pixels take 3 bytes and one of padding, so the next pair starts 4 bytes
            // on. The position may pass the end of the codes here, which the loop's test then
            // catches.
            at += nBytes + nBytes % 2;
        }
    }
    return true;
}
