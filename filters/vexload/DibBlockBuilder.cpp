#include "filters/vexload/DibBlockBuilder.h"

#include "filters/vexload/VexLoad.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// Zeroed memory that free() releases. Large blocks ask for huge pages where the system offers
// them: a bitmap of many megabytes otherwise costs as much in page faults as in decoding. The
// memory stays untouched until the decoder writes it, so a file that only claims a huge picture
// costs no more than its header.
uint8_t* AllocateZeroed(size_t nSize) {
    auto* p = static_cast<uint8_t*>(std::calloc(1, nSize));
    if (p && nSize >= 4 * kHugePage) {
        const auto nFrom = (reinterpret_cast<uintptr_t>(p) + kHugePage - 1) / kHugePage * kHugePage;
        const auto nTo = (reinterpret_cast<uintptr_t>(p) + nSize) / kHugePage * kHugePage;
        if (nTo > nFrom)
            ::madvise(reinterpret_cast<void*>(nFrom), nTo - nFrom, MADV_HUGEPAGE);
    }
    return p;
}

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    Put16(p, static_cast<uint16_t>(v));
    Put16(p + 2, static_cast<uint16_t>(v >> 16));
}

} // namespace

bool CDibBlockBuilder::Allocate(int32_t nWidth, int32_t nHeight, int nBitCount, int nEntries) {
    const uint64_t nStride = ((static_cast<uint64_t>(nWidth) * nBitCount + 31) / 32) * 4;
    const uint64_t nImage = nStride * static_cast<uint64_t>(nHeight);
    if (nWidth <= 0 || nHeight <= 0 || nImage > UINT32_MAX)
        return false;
    m_nSize = 40 + 4 * static_cast<size_t>(nEntries) + static_cast<size_t>(nImage);
    m_pData = AllocateZeroed(m_nSize);
    if (!m_pData)
        return false;
    m_nHeight = nHeight;
    m_nStride = static_cast<int32_t>(nStride);
    m_nEntries = nEntries;
    Put32(m_pData, 40);
    Put32(m_pData + 4, static_cast<uint32_t>(nWidth));
    Put32(m_pData + 8, static_cast<uint32_t>(nHeight));
    Put16(m_pData + 12, 1);
    Put16(m_pData + 14, static_cast<uint16_t>(nBitCount));
    Put32(m_pData + 20, static_cast<uint32_t>(nImage));
    return true;
}

void CDibBlockBuilder::SetResolution(int32_t nXPelsPerMeter, int32_t nYPelsPerMeter) {
    Put32(m_pData + 24, static_cast<uint32_t>(nXPelsPerMeter));
    Put32(m_pData + 28, static_cast<uint32_t>(nYPelsPerMeter));
}

void CDibBlockBuilder::SetColor(int nIndex, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* e = m_pData + 40 + 4 * static_cast<size_t>(nIndex);
    e[0] = b;
    e[1] = g;
    e[2] = r;
}

void CDibBlockBuilder::SetGreyRamp() {
    for (int i = 0; i < m_nEntries; ++i)
        SetColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
}

void CDibBlockBuilder::HandOut(DibBlock& out) {
    out.pData = m_pData;
    out.nSize = m_nSize;
    m_pData = nullptr;
    m_nSize = 0;
}
