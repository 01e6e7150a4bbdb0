/*
 * Codes one row in a single pass that looks for runs of equal bytes. Runs of 4 or more become
 * pairs through Run; whatever lies between them waits from nGroupStart and goes out through Group
 * just before the next long run or the row's end.
 */
#include "filters/PIXFBMP/Rle8Coder.h"

#include <algorithm>

namespace {

class CRle8Encoder {
public:
    CRle8Encoder(const uint8_t* pRow, size_t nWidth, std::vector<uint8_t>& coded)
        : m_pRow(pRow), m_nWidth(nWidth), m_coded(coded) {}

    // Needs a width of at least 1, since the last byte stands in for the padding.
    uint8_t At(size_t i) const { return i < m_nWidth ? m_pRow[i] : m_pRow[m_nWidth - 1]; }

    void Run(size_t nLength, uint8_t value) {
        while (nLength > 0) {
            const size_t nPiece = std::min<size_t>(nLength, 255);
            Pair(nPiece, value);
            nLength -= nPiece;
        }
    }

    // Bytes between long runs: literal runs of 3 to 255 while at least 3 are left, single pairs for
    // the last 1 or 2.
    void Group(size_t nBegin, size_t nEnd) {
        // Literal counts below 3 would read as the escapes for end of line, end of bitmap and
        // delta.
        while (nEnd - nBegin >= 3) {
            const size_t nPiece = std::min<size_t>(nEnd - nBegin, 255);
            m_coded.push_back(0);
            m_coded.push_back(static_cast<uint8_t>(nPiece));
            for (size_t i = 0; i < nPiece; ++i) {
                m_coded.push_back(At(nBegin + i));
            }
            if ((nPiece & 1) != 0) {
                m_coded.push_back(0);
            }
            nBegin += nPiece;
        }
        for (; nBegin < nEnd; ++nBegin) {
            Pair(1, At(nBegin));
        }
    }

private:
    void Pair(size_t nCount, uint8_t value) {
        m_coded.push_back(static_cast<uint8_t>(nCount));
        m_coded.push_back(value);
    }

    const uint8_t* m_pRow;
    size_t m_nWidth;
    std::vector<uint8_t>& m_coded;
};

} // namespace

void EncodeRle8Row(const uint8_t* pRow, size_t nWidth, size_t nStride, bool bEndOfBitmap,
                   std::vector<uint8_t>& coded) {
    coded.clear();
    CRle8Encoder encoder(pRow, nWidth, coded);
    size_t nGroupStart = 0;
    size_t i = 0;
    while (i < nStride) {
        const uint8_t value = encoder.At(i);
        size_t nRun = 1;
        while (i + nRun < nStride && encoder.At(i + nRun) == value) {
            ++nRun;
        }
        // Waiting bytes go first to keep the order. The row 1 2 2 3 5 5 5 5 becomes 0 4 1 2 2 3,
        // then 4 5, then the end code; the short run of 2s stays literal.
        if (nRun >= 4) {
            encoder.Group(nGroupStart, i);
            encoder.Run(nRun, value);
            nGroupStart = i + nRun;
        }
        i += nRun;
    }
    encoder.Group(nGroupStart, nStride);
    coded.push_back(0);
    coded.push_back(bEndOfBitmap ? 1 : 0);
}
