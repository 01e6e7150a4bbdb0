#pragma once
// A palette picture of 16 colours, as a 4-bit source would give it: a depth the raster kinds do
// not make themselves.

#include "raster/PaletteImage.h"

class CFourBitImage : public CPaletteImage {
public:
    int Create(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nRotation, bool bInverted,
               bool bMirrored, int nShrinkMode, bool bCellPreviews, int nRowOrder) override {
        const int nResult = CPaletteImage::Create(nWidth, nHeight, pPalette, nRotation, bInverted, bMirrored,
                                                  nShrinkMode, bCellPreviews, nRowOrder);
        m_pDibInfo->Init(nWidth, nHeight, pPalette, 4, 0);
        return nResult;
    }
};
