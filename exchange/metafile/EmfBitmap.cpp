#include "exchange/metafile/EmfBitmap.h"

#include <cstdlib>

bool CEmfBitmap::Read(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits) {
    m_bitmap = {};
    if (!pInfo || !pBits || !m_info.SetFromHeader(pInfo, nInfo) || m_info.Compression() != 0)
        return false;
    const int64_t w = m_info.Width();
    const int64_t h = std::llabs(int64_t(m_info.Height()));
    const int nBitCount = m_info.BitCount();
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    // Stored rows are padded to whole 32-bit words.
    const int64_t nStride = (w * nBitCount + 31) / 32 * 4;
    if (nStride <= 0 || h > int64_t(nBits) / nStride)
        return false;
    m_bitmap.m_nWidth = int32_t(w);
    m_bitmap.m_nHeight = int32_t(h);
    m_bitmap.m_bBottomUp = m_info.Height() > 0;
    m_bitmap.m_nStride = int32_t(nStride);
    m_bitmap.m_pBits = pBits;
    m_bitmap.m_pColorTable = m_info.ColourTable();
    m_bitmap.m_nColorCount = m_info.ColourCount();
    switch (nBitCount) {
    case 1:
        m_bitmap.m_format = CDeviceBitmap::Format::mono1;
        break;
    case 4: {
        const int64_t nWide = (w + 3) / 4 * 4;
        m_widened.assign(size_t(nWide * h), 0);
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) {
                const uint8_t nPair = pBits[y * nStride + x / 2];
                m_widened[size_t(y * nWide + x)] = x % 2 ? nPair & 0x0F : nPair >> 4;
            }
        m_bitmap.m_format = CDeviceBitmap::Format::indexed8;
        m_bitmap.m_nStride = int32_t(nWide);
        m_bitmap.m_pBits = m_widened.data();
        break;
    }
    case 8:
        m_bitmap.m_format = CDeviceBitmap::Format::indexed8;
        break;
    case 24:
        m_bitmap.m_format = CDeviceBitmap::Format::bgr24;
        break;
    case 32:
        m_bitmap.m_format = CDeviceBitmap::Format::bgrx32;
        break;
    default:
        return false;
    }
    return m_bitmap.IsValid();
}
