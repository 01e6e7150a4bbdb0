/*
 * Runs the 24-bit pixels of a row through the colour adjustment and writes a palette index for
 * each. Setup must come first: it copies the palette and finds out whether it begins with the
 * standard cube, which lets MapPixel compute a cube entry instead of searching the palette. An
 * attached lookup takes precedence over both.
 */
#include "raster/PaletteColorAdjust.h"

#include "raster/ColorCell.h"
#include "raster/StandardPalette.h"

#include <algorithm>

namespace {

bool IsStandard(const uint8_t* pEntry, int i) {
    const CStandardColour& s = kStandardPalette[size_t(i)];
    return pEntry[0] == s.nBlue && pEntry[1] == s.nGreen && pEntry[2] == s.nRed;
}

} // namespace

int CPaletteColorAdjust::Setup(const TransformParams& params) {
    if (params.paletteCount < 0 || params.paletteCount > 256 || (params.paletteCount > 0 && !params.palette))
        return 0;
    CColorAdjust::Setup(params);
    m_nPaletteCount = params.paletteCount;
    m_palette.fill(0);
    std::copy(params.palette, params.palette + size_t(m_nPaletteCount) * 4, m_palette.begin());
    m_bCube = m_nPaletteCount >= kCubeEntries;
    for (int i = 0; m_bCube && i < kCubeEntries; ++i)
        m_bCube = IsStandard(&m_palette[size_t(i) * 4], i);
    // Extras can hold only on top of a cube. A palette that ends with the cube leaves nothing to
    // check, and the flag stays true.
    m_bExtras = m_bCube;
    for (int i = kCubeEntries; m_bExtras && i < std::min(m_nPaletteCount, kStandardEntries); ++i)
        m_bExtras = IsStandard(&m_palette[size_t(i) * 4], i);
    return 1;
}

int32_t CPaletteColorAdjust::NearestEntry(int r, int g, int b) const {
    int32_t nBest = 20000000;
    int32_t nBestIndex = 0;
    for (int32_t i = 0; i < m_nPaletteCount; ++i) {
        const int32_t d = EntryDistance(&m_palette[size_t(i) * 4], r, g, b);
        if (d < nBest) {
            nBest = d;
            nBestIndex = i;
            // Nothing can beat an exact match, so the search ends. An empty palette leaves index
            // 0.
            if (d == 0)
                break;
        }
    }
    return nBestIndex;
}

int32_t CPaletteColorAdjust::CubeOrExtra(int r, int g, int b) const {
    // Each channel goes to its nearest cube level, red counting fastest: (255, 51, 0) gives 5 + 6
    // * 1 + 0 = 11.
    const int32_t nCube = (r + 25) / 51 + 6 * ((g + 25) / 51) + 36 * ((b + 25) / 51);
    int32_t nBest = EntryDistance(&m_palette[size_t(nCube) * 4], r, g, b);
    if (!m_bExtras || nBest == 0)
        return nCube;
    int32_t nBestIndex = nCube;
    for (int32_t i = kCubeEntries; i < m_nPaletteCount && nBest > 0; ++i) {
        const int32_t d = EntryDistance(&m_palette[size_t(i) * 4], r, g, b);
        if (d < nBest) {
            nBest = d;
            nBestIndex = i;
        }
    }
    return nBestIndex;
}

int32_t CPaletteColorAdjust::MapPixel(int r, int g, int b) const {
    AdjustPixel(r, g, b);
    if (m_pLookup)
        return m_pLookup->MapRGB(r, g, b);
    return m_bCube ? CubeOrExtra(r, g, b) : NearestEntry(r, g, b);
}

int32_t CPaletteColorAdjust::Apply(uint8_t* pDst, const uint8_t* pSrc) {
    for (int32_t i = 0; i < m_nWidth; ++i) {
        const uint8_t* s = pSrc + size_t(i) * 3;
        pDst[i] = uint8_t(MapPixel(s[2], s[1], s[0]));
    }
    return m_nWidth;
}
