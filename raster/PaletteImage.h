#pragma once
// Images of 8-bit pixels that index any palette of 256 entries; colours map to the nearest entry.

#include "raster/GrayImage.h"

class CPaletteImage : public CGrayImage {
public:
    CPaletteImage();

    int32_t NearestIndex(uint32_t nColour) const override { return CRasterImage::NearestIndex(nColour); }

protected:
    std::unique_ptr<CRasterImage> NewInstance() const override;
};
