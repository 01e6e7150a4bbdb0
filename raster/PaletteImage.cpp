#include "raster/PaletteImage.h"

#include "common/MemoryException.h"
#include "common/NotSupportedException.h"

CPaletteImage::CPaletteImage() {
    m_nPixelKind = pixelPalette;
    m_nCapabilities = 0x2027B;
}

std::unique_ptr<CRasterImage> CPaletteImage::NewInstance() const {
    return std::make_unique<CPaletteImage>();
}

std::unique_ptr<CRasterImage> CPaletteImage::ResizeBicubic(int32_t, int32_t, uint32_t, bool, CProgressSink*) {
    throw CNotSupportedException();
}

std::unique_ptr<CRasterImage> CPaletteImage::ResizeBilinear(int32_t, int32_t, uint32_t, bool,
                                                            CProgressSink*) {
    throw CNotSupportedException();
}

std::unique_ptr<CRasterImage> CPaletteImage::ToColorImage(CProgressSink*) {
    throw CMemoryException();
}
