/*
 * Replaces each index byte of a row with the three colour bytes of its palette entry; an index can
 * reach 256 entries, so the palette must hold 1024 bytes and outlive Apply.
 */
#include "raster/PaletteExpander.h"

#include <cstddef>

int CPaletteExpander::Setup(const TransformParams& params) {
    m_nRows = params.rows;
    m_nWidth = params.width;
    m_nBitsPerPixel = params.bitsPerPixel;
    m_pPalette = params.palette;
    return 1;
}

int32_t CPaletteExpander::Apply(uint8_t* pDst, const uint8_t* pSrc) {
    for (int32_t i = 0; i < m_nWidth; ++i) {
        const uint8_t* e = m_pPalette + size_t(pSrc[i]) * 4;
        pDst[size_t(i) * 3] = e[0];
        pDst[size_t(i) * 3 + 1] = e[1];
        pDst[size_t(i) * 3 + 2] = e[2];
    }
    return m_nWidth;
}
