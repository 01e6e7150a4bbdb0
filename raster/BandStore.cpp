/*
 * Keeps one band as an encoded block, together with the row count, width and row bytes needed to
 * decode it. Store sizes, encodes and installs the block; Load and the two functions built on it
 * run the codec the other way from those saved fields. A codec is created from the store kind for
 * each call, so no codec state passes from one band to the next.
 */
#include "raster/BandStore.h"

#include "common/MemoryException.h"
#include "raster/BandCodec.h"

#include <new>
#include <utility>

std::unique_ptr<CBandStore> CBandStore::Clone() const {
    try {
        auto pClone = std::make_unique<CBandStore>(m_nKind);
        CopyFieldsTo(*pClone);
        pClone->m_data = m_data;
        return pClone;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

// The encoded bytes are left out although m_bHasData is copied, so the caller has to supply them,
// as Clone does.
void CBandStore::CopyFieldsTo(CBandStore& other) const {
    other.m_nAllottedSize = m_nAllottedSize;
    other.m_bHasData = m_bHasData;
    other.m_nRows = m_nRows;
    other.m_nWidth = m_nWidth;
    other.m_nRowBytes = m_nRowBytes;
    other.m_nRawSize = m_nRawSize;
}

size_t CBandStore::MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const {
    const auto pCodec = CreateBandCodec(m_nKind);
    return pCodec ? pCodec->MaxEncodedSize(nRows, nRowBytes) : 0;
}

size_t CBandStore::Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                          int32_t nRowBytes, size_t nSrcLength) const {
    const auto pCodec = CreateBandCodec(m_nKind);
    return pCodec ? pCodec->Decode(pDst, pSrc, nRows, nWidth, nRowBytes, nSrcLength) : 0;
}

size_t CBandStore::Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                          int32_t nRowBytes) {
    const auto pCodec = CreateBandCodec(m_nKind);
    return pCodec ? pCodec->Encode(dst, pSrc, nRows, nWidth, nRowBytes) : 0;
}

size_t CBandStore::Load(uint8_t* pDst) const {
    if (!m_bHasData)
        return 0;
    return Decode(pDst, m_data.data(), m_nRows, m_nWidth, m_nRowBytes, m_data.size());
}

CByteBlock CBandStore::LoadBlock() const {
    // The block starts with unset bytes, so a failed decode returns an empty block rather than
    // whatever was in memory.
    CByteBlock block = UnclearedBlock(m_nRawSize);
    if (!Load(block.data()))
        return {};
    return block;
}

std::vector<uint8_t> CBandStore::LoadNew() const {
    // The two vector types differ in their allocator, so the bytes have to be copied and cannot be
    // moved.
    const CByteBlock block = LoadBlock();
    try {
        return {block.begin(), block.end()};
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

std::vector<uint8_t> CBandStore::CodecBlock(const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                                            int32_t nRowBytes) {
    if (IsRaw()) {
        const size_t nSize = size_t(nRows) * size_t(nRowBytes);
        if (!pSrc || nSize == 0)
            return {};
        return {pSrc, pSrc + nSize};
    }
    // The qualified call skips any override, so the buffer is sized for the codec's output alone.
    std::vector<uint8_t> block(CBandStore::MaxEncodedSize(nRows, nRowBytes));
    // Encode may enlarge the block, so the comparison below uses its size after the call.
    const size_t nEncoded = Encode(block, pSrc, nRows, nWidth, nRowBytes);
    if (nEncoded == 0)
        return {};
    // A block that the encoding filled is kept as it is; a shorter one is copied to its length.
    if (nEncoded != block.size())
        return {block.begin(), block.begin() + std::ptrdiff_t(nEncoded)};
    return block;
}

std::vector<uint8_t> CBandStore::EncodedBlock(const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                                              int32_t nRowBytes) {
    return CodecBlock(pSrc, nRows, nWidth, nRowBytes);
}

int CBandStore::Store(const uint8_t* pSrc, int32_t nRows, int32_t nWidth, int32_t nRowBytes) {
    // The old data goes before the arguments are checked, so a failed call leaves the store empty,
    // not holding the previous band.
    if (m_bHasData)
        FreeData();
    if (nRows < 0 || nRowBytes < 0)
        return 0;
    try {
        // A size of 0 means a kind without a codec or a band without bytes; both stop here, before
        // the saved dimensions change.
        m_nAllottedSize = MaxEncodedSize(nRows, nRowBytes);
        if (m_nAllottedSize == 0)
            return 0;
        m_nRows = nRows;
        m_nWidth = nWidth;
        m_nRowBytes = nRowBytes;
        m_nRawSize = size_t(nRows) * size_t(nRowBytes);
        std::vector<uint8_t> block = EncodedBlock(pSrc, nRows, nWidth, nRowBytes);
        if (block.empty())
            return 0;
        m_data = std::move(block);
        // Set only once the block is in place, so after a failed encode Load returns 0 even though
        // the dimensions are already the new ones.
        m_bHasData = true;
        return 1;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

// Rows, width and row bytes stay as they are and must already describe this block, because Load
// passes them to the codec.
void CBandStore::SetData(std::vector<uint8_t> block) {
    m_data = std::move(block);
    m_bHasData = true;
}

void CBandStore::FreeData() {
    m_data = {};
    m_bHasData = false;
}
