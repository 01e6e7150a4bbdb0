#pragma once
// Images of 8-bit pixels that index any palette of 256 entries; colours map to the nearest entry.

#include "raster/GrayImage.h"

class CPaletteImage : public CGrayImage {
public:
    CPaletteImage();

    int32_t NearestIndex(uint32_t nColour) const override { return CRasterImage::NearestIndex(nColour); }
    bool CanReplacePalette(const uint8_t* pPalette) const override { return pPalette != nullptr; }
    // The colour copy needs the palette expander, which the engine does not have yet: it raises
    // CMemoryException, as an expander that refuses its set-up does.
    std::unique_ptr<CRasterImage> ToColorImage(CProgressSink* pProgress = nullptr);
    // Interpolating indices means nothing: these go through a colour image, which needs the colour
    // reduction that the engine does not have yet (CNotSupportedException).
    std::unique_ptr<CRasterImage> ResizeBicubic(int32_t nWidth, int32_t nHeight, uint32_t nFill, bool bCentre,
                                                CProgressSink* pProgress = nullptr) override;
    std::unique_ptr<CRasterImage> ResizeBilinear(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                 bool bCentre, CProgressSink* pProgress = nullptr) override;

protected:
    std::unique_ptr<CRasterImage> NewInstance() const override;
};
