/*
 * Turns rows of 8-bit pixels into byte-pair run-length codes and back. Encode splits each row into
 * stretches of equal bytes and hands them to a fresh row writer, which chooses between runs and
 * literal blocks and closes the row with an end code. Decode follows the codes with bounds checks
 * on both buffers and returns 1 for success or 0 for failure, not a length.
 */
#include "raster/RleCodec.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxCount = 255;

class CRleRowWriter {
public:
    explicit CRleRowWriter(uint8_t* pOut) : m_pOut(pOut) {}

    size_t Length() const { return m_nLength; }

    // Runs are cut at 255; what is left below 4 joins the literal bytes.
    void Run(size_t nCount, uint8_t value) {
        // A run of 600 goes out as 255, 255 and 90; one of 257 as 255 and two literal bytes.
        for (; nCount >= 4; nCount -= std::min(nCount, kMaxCount)) {
            // Pending literals come before this run in the row, so they must be written first.
            FlushLiteral();
            Put(uint8_t(std::min(nCount, kMaxCount)), value);
        }
        for (size_t i = 0; i < nCount; ++i)
            Literal(value);
    }

    void FlushLiteral() {
        // After a zero byte, 0 ends the row, 1 ends the bitmap and 2 is a delta, so a literal
        // block needs at least three bytes. One or two go out as runs of length 1.
        if (m_nPending >= 3) {
            Put(0, uint8_t(m_nPending));
            for (size_t i = 0; i < m_nPending; ++i)
                m_pOut[m_nLength++] = m_pending[i];
            // The pad byte keeps every code at an even offset; the count before the block leaves
            // it out.
            if (m_nPending & 1)
                m_pOut[m_nLength++] = 0;
        } else {
            for (size_t i = 0; i < m_nPending; ++i)
                Put(1, m_pending[i]);
        }
        m_nPending = 0;
    }

    void End(bool bLastRow) {
        FlushLiteral();
        Put(0, bLastRow ? 1 : 0);
    }

private:
    void Literal(uint8_t value) {
        m_pending[m_nPending++] = value;
        // The block's count must fit one byte, so a full buffer is written at once.
        if (m_nPending == kMaxCount)
            FlushLiteral();
    }
    void Put(uint8_t a, uint8_t b) {
        m_pOut[m_nLength++] = a;
        m_pOut[m_nLength++] = b;
    }

    uint8_t* m_pOut;
    size_t m_nLength = 0;
    uint8_t m_pending[kMaxCount];
    size_t m_nPending = 0;
};

} // namespace

size_t CRleCodec::MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const {
    // At worst each byte of a row takes two, as a lone literal does, and the end code adds two;
    // the rest is slack.
    return 2 * size_t(nRows) * (size_t(nRowBytes) + 4);
}

size_t CRleCodec::Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                         int32_t nRowBytes) {
    // The row writer checks no bounds, so dst must already have room for the worst case.
    if (!pSrc || nRows <= 0 || nWidth <= 0 || nRowBytes <= 0 || nWidth > nRowBytes ||
        dst.size() < MaxEncodedSize(nRows, nRowBytes))
        return 0;
    size_t nTotal = 0;
    for (int32_t r = 0; r < nRows; ++r) {
        const uint8_t* pRow = pSrc + size_t(r) * size_t(nRowBytes);
        // Padding repeats the last pixel, so that it joins the last run instead of costing bytes.
        const auto at = [&](int32_t x) { return pRow[std::min(x, nWidth - 1)]; };
        CRleRowWriter writer(dst.data() + nTotal);
        for (int32_t x = 0; x < nRowBytes;) {
            const uint8_t value = at(x);
            int32_t nEnd = x + 1;
            while (nEnd < nRowBytes && at(nEnd) == value)
                ++nEnd;
            writer.Run(size_t(nEnd - x), value);
            x = nEnd;
        }
        writer.End(r == nRows - 1);
        nTotal += writer.Length();
    }
    return nTotal;
}

size_t CRleCodec::Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t, int32_t nRowBytes,
                         size_t nSrcLength) {
    if (nRows < 0 || nRowBytes <= 0 || (nRows > 0 && !pSrc))
        return 0;
    size_t nIn = 0;
    for (int32_t r = 0; r < nRows; ++r) {
        uint8_t* pRow = pDst + size_t(r) * size_t(nRowBytes);
        size_t x = 0;
        for (;;) {
            // nIn never passes nSrcLength, so this subtraction cannot wrap.
            if (nSrcLength - nIn < 2)
                return 0;
            const uint8_t a = pSrc[nIn++];
            const uint8_t b = pSrc[nIn++];
            if (a > 0) {
                if (x + a > size_t(nRowBytes))
                    return 0;
                std::memset(pRow + x, b, a);
                x += a;
            } else if (b <= 1) {
                break;
            } else if (b == 2) {
                return 0;
            } else {
                // For b = 5 the stream holds five bytes and a pad: nIn moves by six, x by five.
                const size_t nStep = size_t(b) + (b & 1);
                if (x + b > size_t(nRowBytes) || nSrcLength - nIn < nStep)
                    return 0;
                std::memcpy(pRow + x, pSrc + nIn, b);
                x += b;
                nIn += nStep;
            }
        }
        // Every row's codes cover its bytes; a shorter row is damaged.
        if (x != size_t(nRowBytes))
            return 0;
    }
    // Bytes after the last row's end are not part of any band's stream.
    return nIn == nSrcLength ? 1 : 0;
}

std::unique_ptr<CBandCodec> CRleCodec::Clone() const {
    return std::make_unique<CRleCodec>();
}
