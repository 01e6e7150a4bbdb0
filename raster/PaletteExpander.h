#pragma once
// Rows of palette indices expanded to 24-bit rows (blue, green, red).

#include "raster/PixelTransform.h"

class CPaletteExpander : public CPixelTransform {
public:
    // The palette stays the caller's.
    int Setup(const TransformParams& params) override;
    int32_t Apply(uint8_t* pDst, const uint8_t* pSrc) override;

private:
    int32_t m_nBitsPerPixel = 0;
    const uint8_t* m_pPalette = nullptr;
};
