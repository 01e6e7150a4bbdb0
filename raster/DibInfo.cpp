/*
 * Keeps a bitmap header and its colour table in one byte block, which the getters decode when
 * asked. Init and SetFromHeader check their input, then run SetBlock, SetColour for each entry and
 * BuildOrder; that sequence matters, because colours are written into the block SetBlock made and
 * sorted from there. BuildOrder derives two inverse tables, entry by rank and rank by entry. Clone
 * feeds the block back through SetFromHeader, and CloneInverted then rewrites the clone's colours
 * and turns both tables round.
 */
#include "raster/DibInfo.h"

#include "common/MemoryException.h"
#include "raster/LittleEndian.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

constexpr size_t kCoreHeaderSize = 12;
constexpr std::array<uint32_t, 6> kAcceptedHeaderSizes = {12, 40, 52, 56, 108, 124};
constexpr int kMaxColours = 256;

// Entries in a full table at this depth: 16 for 4 bits, 256 for 8, none above 8. Depth 0 gives 1
// entry.
int TableEntries(int nBitCount) {
    return nBitCount <= 8 ? std::min(1 << std::max(nBitCount, 0), kMaxColours) : 0;
}

} // namespace

void CDibInfo::SetBlock(int32_t nWidth, int32_t nHeight, int nPlanes, int nBitCount, uint32_t nCompression,
                        uint32_t nColoursUsed, int nColourCount) {
    try {
        // The block is built apart and moved in last, so a failed allocation leaves the old header
        // and count as they were. Fields not written here, such as the image size at byte 20, stay
        // 0.
        std::vector<uint8_t> block(kHeaderSize + size_t(nColourCount) * 4, 0);
        PutLe32(&block[0], kHeaderSize);
        PutLe32(&block[4], uint32_t(nWidth));
        PutLe32(&block[8], uint32_t(nHeight));
        PutLe16(&block[12], uint32_t(nPlanes));
        PutLe16(&block[14], uint32_t(nBitCount));
        PutLe32(&block[16], nCompression);
        PutLe32(&block[32], nColoursUsed);
        m_block = std::move(block);
        m_nColourCount = nColourCount;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

void CDibInfo::SetColour(int nEntry, uint8_t blue, uint8_t green, uint8_t red) {
    uint8_t* p = m_block.data() + kHeaderSize + size_t(nEntry) * 4;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
    p[3] = 0;
}

int CDibInfo::Init(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nBitCount,
                   uint32_t nCompression) {
    int nCount = 0;
    if (nBitCount == 1 || nBitCount == 4 || nBitCount == 8) {
        if (!pPalette)
            return 0;
        nCount = 1 << nBitCount;
    } else if (nBitCount != 16 && nBitCount != 24 && nBitCount != 32) {
        return 0;
    }
    // Colours used is stored as 0, which in this format stands for the full table of 2^bits
    // entries.
    SetBlock(nWidth, nHeight, 1, nBitCount, nCompression, 0, nCount);
    for (int i = 0; i < nCount; ++i)
        SetColour(i, pPalette[4 * i], pPalette[4 * i + 1], pPalette[4 * i + 2]);
    BuildOrder();
    return 1;
}

int CDibInfo::SetFromHeader(const uint8_t* pHeader, size_t nLength) {
    if (!pHeader || nLength < 4)
        return 0;
    const uint32_t nSize = GetLe32(pHeader);
    if (std::find(kAcceptedHeaderSizes.begin(), kAcceptedHeaderSizes.end(), nSize) ==
            kAcceptedHeaderSizes.end() ||
        nLength < nSize)
        return 0;
    const bool bCore = nSize == kCoreHeaderSize;
    // Core headers hold unsigned 16-bit sizes; info headers hold signed 32-bit ones, so a height
    // can be negative.
    const int32_t nWidth = bCore ? int32_t(GetLe16(pHeader + 4)) : int32_t(GetLe32(pHeader + 4));
    const int32_t nHeight = bCore ? int32_t(GetLe16(pHeader + 6)) : int32_t(GetLe32(pHeader + 8));
    const int nPlanes = int(GetLe16(pHeader + (bCore ? 8 : 12)));
    const int nBitCount = int(GetLe16(pHeader + (bCore ? 10 : 14)));
    const uint32_t nCompression = bCore ? 0 : GetLe32(pHeader + 16);
    int nCount = TableEntries(nBitCount);
    uint32_t nColoursUsed = uint32_t(nCount);
    if (!bCore) {
        nColoursUsed = GetLe32(pHeader + 32);
        // A smaller count in the header shortens the table and a larger one is cut to the depth's
        // limit: at 8 bits, 16 gives 16 entries and 300 gives 256. ColoursUsed still reports the
        // header's own number.
        if (nColoursUsed != 0 && nCount != 0)
            nCount = int(std::min<uint32_t>(nColoursUsed, uint32_t(nCount)));
    }
    const size_t nEntrySize = bCore ? 3 : 4;
    // The subtraction cannot wrap, as nLength >= nSize was checked above. A 4-bit core header in
    // 59 bytes leaves 47 / 3 = 15 entries, one short of 16, and is refused.
    if ((nLength - nSize) / nEntrySize < size_t(nCount))
        return 0;
    SetBlock(nWidth, nHeight, nPlanes, nBitCount, nCompression, nColoursUsed, nCount);
    for (int i = 0; i < nCount; ++i) {
        const uint8_t* p = pHeader + nSize + size_t(i) * nEntrySize;
        SetColour(i, p[0], p[1], p[2]);
    }
    BuildOrder();
    return 1;
}

int CDibInfo::CopyHeader(uint8_t* pDst, int32_t nWidth, int32_t nHeight, uint32_t nCompression,
                         uint32_t nImageSize) const {
    std::copy(m_block.begin(), m_block.end(), pDst);
    PutLe32(pDst, kHeaderSize);
    PutLe32(pDst + 4, uint32_t(nWidth));
    PutLe32(pDst + 8, uint32_t(nHeight));
    PutLe32(pDst + 16, nCompression);
    PutLe32(pDst + 20, nImageSize);
    return 1;
}

std::unique_ptr<CDibInfo> CDibInfo::Clone() const {
    auto pClone = std::make_unique<CDibInfo>();
    if (!m_block.empty())
        pClone->SetFromHeader(m_block.data(), m_block.size());
    return pClone;
}

std::unique_ptr<CDibInfo> CDibInfo::CloneInverted() const {
    auto pClone = Clone();
    const std::vector<uint32_t> inverted = InvertedColours();
    for (int i = 0; i < m_nColourCount; ++i)
        PutLe32(pClone->m_block.data() + kHeaderSize + size_t(i) * 4, inverted[size_t(i)]);
    // Inverting turns a sum s into 765 - s, so the order is reversed instead of sorted again.
    // Equal colours are reversed too: two black entries in order 0, 1 stand as 1, 0 in the clone.
    std::reverse_copy(m_order.begin(), m_order.end(), pClone->m_order.begin());
    for (int e = 0; e < m_nColourCount; ++e)
        pClone->m_rank[size_t(e)] = m_nColourCount - 1 - m_rank[size_t(e)];
    return pClone;
}

std::vector<uint32_t> CDibInfo::InvertedColours() const {
    std::vector<uint32_t> colours(static_cast<size_t>(m_nColourCount));
    for (int i = 0; i < m_nColourCount; ++i)
        colours[size_t(i)] = ~GetLe32(m_block.data() + kHeaderSize + size_t(i) * 4) & 0x00FFFFFF;
    return colours;
}

int CDibInfo::SortedIndex(int nRank) const {
    return m_order.empty() ? nRank : m_order[size_t(nRank)];
}

// Counts from the bright end: with 4 entries the darkest, rank 0, gives 3. Without a table the
// entry comes back unchanged, not reversed.
int CDibInfo::ReversedRank(int nEntry) const {
    return m_rank.empty() ? nEntry : m_nColourCount - m_rank[size_t(nEntry)] - 1;
}

uint32_t CDibInfo::Colour(int nEntry) const {
    return GetLe32(m_block.data() + kHeaderSize + size_t(nEntry) * 4) & 0x00FFFFFF;
}

int32_t CDibInfo::Width() const {
    return m_block.empty() ? 0 : int32_t(GetLe32(&m_block[4]));
}
int32_t CDibInfo::Height() const {
    return m_block.empty() ? 0 : int32_t(GetLe32(&m_block[8]));
}
int CDibInfo::BitCount() const {
    return m_block.empty() ? 0 : int(GetLe16(&m_block[14]));
}
uint32_t CDibInfo::Compression() const {
    return m_block.empty() ? 0 : GetLe32(&m_block[16]);
}
uint32_t CDibInfo::ColoursUsed() const {
    return m_block.empty() ? 0 : GetLe32(&m_block[32]);
}

// Darker first (the sum of blue, green and red); equal sums by the entry's value, then its number.
void CDibInfo::BuildOrder() {
    try {
        m_order.resize(size_t(m_nColourCount));
        m_rank.resize(size_t(m_nColourCount));
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    for (int i = 0; i < m_nColourCount; ++i)
        m_order[size_t(i)] = i;
    // The entry number makes every key distinct, so std::sort, which is not stable, still gives
    // one fixed order. Pure blue (0x0000FF) and pure red (0xFF0000) both sum to 255, and blue
    // comes first by value.
    const auto key = [this](int e) {
        const uint32_t v = Colour(e);
        return std::array<uint32_t, 3>{(v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF), v, uint32_t(e)};
    };
    std::sort(m_order.begin(), m_order.end(), [&](int a, int b) { return key(a) < key(b); });
    for (int i = 0; i < m_nColourCount; ++i)
        m_rank[size_t(m_order[size_t(i)])] = i;
}
