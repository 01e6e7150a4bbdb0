#include "raster/PaletteImage.h"

CPaletteImage::CPaletteImage() {
    m_nPixelKind = pixelPalette;
    m_nCapabilities = 0x2027B;
}

std::unique_ptr<CRasterImage> CPaletteImage::NewInstance() const {
    return std::make_unique<CPaletteImage>();
}
