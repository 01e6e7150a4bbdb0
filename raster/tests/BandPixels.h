#pragma once
// Naive pixel access to rows of 1, 8 or 24 bits, the oracle of the band-buffer tests.

#include "raster/ColorBandBuffer.h"
#include "raster/GrayBandBuffer.h"
#include "raster/MonoBandBuffer.h"

#include <cstdint>
#include <memory>

inline uint32_t PixelAt(const uint8_t* pRow, int nBits, int32_t x) {
    if (nBits == 1)
        return (pRow[x / 8] >> (7 - x % 8)) & 1;
    if (nBits == 8)
        return pRow[x];
    const uint8_t* p = pRow + 3 * x;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

inline void SetPixelAt(uint8_t* pRow, int nBits, int32_t x, uint32_t v) {
    if (nBits == 1) {
        const uint8_t bit = uint8_t(0x80 >> (x % 8));
        pRow[x / 8] = uint8_t(v & 1 ? pRow[x / 8] | bit : pRow[x / 8] & ~bit);
    } else if (nBits == 8) {
        pRow[x] = uint8_t(v);
    } else {
        pRow[3 * x] = uint8_t(v);
        pRow[3 * x + 1] = uint8_t(v >> 8);
        pRow[3 * x + 2] = uint8_t(v >> 16);
    }
}

inline std::unique_ptr<CBandBuffer> NewBandBuffer(int nBits) {
    if (nBits == 1)
        return std::make_unique<CMonoBandBuffer>();
    if (nBits == 8)
        return std::make_unique<CGrayBandBuffer>();
    return std::make_unique<CColorBandBuffer>();
}

// True when every bit of the row past its nWidth pixels, up to nStride bytes, is 0.
inline bool PaddingIsZero(const uint8_t* pRow, int nBits, int32_t nWidth, int32_t nStride) {
    for (int32_t bit = nWidth * nBits; bit < nStride * 8; ++bit)
        if ((pRow[bit / 8] >> (7 - bit % 8)) & 1)
            return false;
    return true;
}
