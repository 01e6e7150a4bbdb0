/*
 * Packs a block into literal and repeat packets and unpacks it again, letting runs cross row ends.
 * Encode holds back a literal until a worthwhile run or the end of the block flushes it through
 * the writer. Decode checks both buffers before it copies a packet.
 */
#include "raster/PackBitsCodec.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxPiece = 128;

// Does no bounds checks of its own; Encode compares dst with MaxEncodedSize before creating it.
class CPackBitsWriter {
public:
    explicit CPackBitsWriter(uint8_t* pOut) : m_pOut(pOut) {}
    size_t Length() const { return m_nLength; }

    // 300 bytes become pieces of 128, 128 and 44; a count of 0 writes nothing.
    void Literal(const uint8_t* pBytes, size_t nCount) {
        while (nCount > 0) {
            const size_t nPiece = std::min(nCount, kMaxPiece);
            m_pOut[m_nLength++] = uint8_t(nPiece - 1);
            std::memcpy(m_pOut + m_nLength, pBytes, nPiece);
            m_nLength += nPiece;
            pBytes += nPiece;
            nCount -= nPiece;
        }
    }
    // Takes counts from 2 to 128: 3 gives header -2 (0xFE). A count of 1 would give 0, which reads
    // as a literal.
    void Repeat(uint8_t value, size_t nCount) {
        m_pOut[m_nLength++] = uint8_t(int8_t(1 - int(nCount)));
        m_pOut[m_nLength++] = value;
    }

private:
    uint8_t* m_pOut;
    size_t m_nLength = 0;
};

} // namespace

// The worst case is a one-byte literal, where the header doubles the size.
size_t CPackBitsCodec::MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const {
    return 2 * size_t(nRows) * size_t(nRowBytes);
}

size_t CPackBitsCodec::Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t,
                              int32_t nRowBytes) {
    if (!pSrc || nRows <= 0 || nRowBytes <= 0 || dst.size() < MaxEncodedSize(nRows, nRowBytes))
        return 0;
    const size_t n = size_t(nRows) * size_t(nRowBytes);
    CPackBitsWriter writer(dst.data());
    size_t nLiteral = 0; // start of the pending literal
    size_t i = 0;
    while (i < n) {
        // Runs are sought only while three bytes remain, so an equal pair at the very end goes
        // into a literal.
        size_t nRun = 1;
        if (i + 2 < n)
            while (i + nRun < n && pSrc[i + nRun] == pSrc[i])
                ++nRun;
        // A pair breaks a literal only where the literal would start anyway.
        if (nRun < 3 && !(nRun == 2 && nLiteral == i)) {
            i += nRun;
            continue;
        }
        writer.Literal(pSrc + nLiteral, i - nLiteral);
        // A run of 257 gives two full repeats and leaves one byte; a run of 256 leaves none.
        for (; nRun >= kMaxPiece; nRun -= kMaxPiece, i += kMaxPiece)
            writer.Repeat(pSrc[i], kMaxPiece);
        if (nRun >= 2) {
            writer.Repeat(pSrc[i], nRun);
            i += nRun;
        }
        // A single byte left over starts the next literal.
        nLiteral = i;
        i += nRun == 1 ? 1 : 0;
    }
    writer.Literal(pSrc + nLiteral, n - nLiteral);
    return writer.Length();
}

size_t CPackBitsCodec::Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t, int32_t nRowBytes,
                              size_t nSrcLength) {
    if (nRows < 0 || nRowBytes <= 0 || (nSrcLength > 0 && !pSrc))
        return 0;
    const size_t nCapacity = size_t(nRows) * size_t(nRowBytes);
    size_t nIn = 0;
    size_t nOut = 0;
    while (nIn < nSrcLength) {
        const int h = int8_t(pSrc[nIn++]);
        if (h >= 0) {
            const size_t nCount = size_t(h) + 1;
            // Comparing with the space left avoids overflow in the sums. Packets decoded before a
            // failure stay in pDst.
            if (nSrcLength - nIn < nCount || nCapacity - nOut < nCount)
                return 0;
            std::memcpy(pDst + nOut, pSrc + nIn, nCount);
            nIn += nCount;
            nOut += nCount;
        } else {
            const size_t nCount = size_t(1 - h);
            if (nIn >= nSrcLength || nCapacity - nOut < nCount)
                return 0;
            std::memset(pDst + nOut, pSrc[nIn++], nCount);
            nOut += nCount;
        }
    }
    // A stream that ends early returns fewer bytes than the block holds, so the caller has to
    // compare the count.
    return nOut;
}

std::unique_ptr<CBandCodec> CPackBitsCodec::Clone() const {
    return std::make_unique<CPackBitsCodec>();
}
