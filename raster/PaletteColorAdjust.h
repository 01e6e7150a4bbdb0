#pragma once
// The colour adjust that maps each adjusted 24-bit pixel to a palette index: through an attached
// inverse map, the standard cube's arithmetic, or a search of the palette.

#include "raster/ColorAdjust.h"
#include "raster/ColorLookup.h"

#include <array>
#include <memory>

class CPaletteColorAdjust : public CColorAdjust {
public:
    // 0 for a palette count outside 0..256.
    int Setup(const TransformParams& params) override;
    // src 24-bit pixels (blue, green, red), dst one index byte per pixel.
    int32_t Apply(uint8_t* pDst, const uint8_t* pSrc) override;
    // The transform owns the map from here on; none leaves it on its own palette search.
    void SetLookup(std::unique_ptr<CColorLookup> pLookup) { m_pLookup = std::move(pLookup); }
    int32_t MapPixel(int r, int g, int b) const;
    bool HasCube() const { return m_bCube; }
    bool HasExtras() const { return m_bExtras; }

private:
    int32_t NearestEntry(int r, int g, int b) const;
    int32_t CubeOrExtra(int r, int g, int b) const;

    std::array<uint8_t, 1024> m_palette{};
    bool m_bCube = false;
    bool m_bExtras = false;
    int32_t m_nPaletteCount = 256;
    std::unique_ptr<CColorLookup> m_pLookup;
};
