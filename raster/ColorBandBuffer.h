#pragma once
// Bands of 24-bit pixels, blue, green, red.

#include "raster/GrayBandBuffer.h"

class CColorBandBuffer : public CGrayBandBuffer {
public:
    int StoreCompressed() override;
    // The value's three low bytes, low byte first, as every pixel.
    void FillRow(uint8_t* pRow, uint32_t nValue, int32_t nCount) const override;
    // Copies the pixels whose colour value (byte 0 << 16 | byte 1 << 8 | byte 2) differs from the key.
    void CopyKeyed(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, uint32_t nKey) const override;
    std::unique_ptr<CBandBuffer> NewSameKind() const override;

protected:
    int32_t PixelBytes() const override { return 3; }
};
