/*
 * Row operations for three-byte pixels, plus the store kind and factory of this band type.
 */
#include "raster/ColorBandBuffer.h"

int CColorBandBuffer::StoreCompressed() {
    return SetStoreKind(4);
}

std::unique_ptr<CBandBuffer> CColorBandBuffer::NewSameKind() const {
    return std::make_unique<CColorBandBuffer>();
}

void CColorBandBuffer::FillRow(uint8_t* pRow, uint32_t nValue, int32_t nCount) const {
    for (int32_t i = 0; i < nCount; ++i) {
        pRow[3 * i] = uint8_t(nValue);
        pRow[3 * i + 1] = uint8_t(nValue >> 8);
        pRow[3 * i + 2] = uint8_t(nValue >> 16);
    }
}

void CColorBandBuffer::CopyKeyed(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, uint32_t nKey) const {
    for (int32_t i = 0; i < nCount; ++i) {
        const uint8_t* p = pSrc + 3 * i;
        // The key has byte 0 on top, whereas FillRow takes byte 0 from the bottom. Bytes 10, 20,
        // 30 (hex) are filled from 0x302010 but match the key 0x102030.
        const uint32_t nColour = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        if (nColour != nKey) {
            pDst[3 * i] = p[0];
            pDst[3 * i + 1] = p[1];
            pDst[3 * i + 2] = p[2];
        }
    }
}
