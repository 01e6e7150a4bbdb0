#pragma once
// The scaled copy of an image object's picture that the page's bitmap drawing keeps, with the
// magnification and reduction steps and the mirroring it was made with.

#include "raster/RasterImage.h"

#include <array>
#include <cstdint>
#include <memory>

struct CImageCopyCache {
    std::unique_ptr<CRasterImage> m_pCopy;
    std::array<int32_t, 4> m_nFactors{-1, -1, -1, -1}; // ex, ey, rx, ry
    std::array<bool, 2> m_bMirror{};                   // left to right, top to bottom

    void Reset() {
        m_pCopy.reset();
        m_nFactors = {-1, -1, -1, -1};
        m_bMirror = {};
    }
};
