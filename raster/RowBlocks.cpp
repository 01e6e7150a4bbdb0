/*
 * Helpers for moving pixel rows in blocks: how many rows make a block, how they are copied or
 * flipped, and which image class suits a bit depth and palette.
 */
#include "raster/RowBlocks.h"

#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "raster/MonoImage.h"
#include "raster/PaletteImage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int64_t kBlockBytes = 65536;
constexpr int32_t kMostBlockRows = 128;
constexpr int kRampEntries = 256;

bool IsGreyRamp(const uint8_t* pPalette, bool bFalling) {
    for (int i = 0; i < kRampEntries; ++i) {
        const uint8_t v = static_cast<uint8_t>(bFalling ? 255 - i : i);
        const uint8_t* entry = pPalette + 4 * i;
        // The fourth byte of an entry is ignored.
        if (entry[0] != v || entry[1] != v || entry[2] != v)
            return false;
    }
    return true;
}

} // namespace

int32_t RowsPerBlock(int64_t nRowBytes) {
    // Rows of 1000 bytes give 65 per block; rows above 65536 bytes divide to 0 and are raised to
    // 1. A zero or negative size counts as 1 byte and gives 128.
    return static_cast<int32_t>(
        std::clamp<int64_t>(kBlockBytes / std::max<int64_t>(nRowBytes, 1), 1, kMostBlockRows));
}

void CopyBlockRows(const uint8_t* pSrc, size_t nSrcStride, int32_t nCount, uint8_t* pDst, size_t nDstStride,
                   size_t nRowBytes, bool bReverse) {
    for (int32_t i = 0; i < nCount; ++i) {
        const size_t nTarget = size_t(bReverse ? nCount - 1 - i : i);
        std::memcpy(pDst + nTarget * nDstStride, pSrc + size_t(i) * nSrcStride, nRowBytes);
    }
}

std::unique_ptr<CRasterImage> NewImageForDepth(int nBitCount, const uint8_t* pPalette) {
    if (nBitCount == 1)
        return std::make_unique<CMonoImage>();
    // Only this depth reads the palette, which must then hold 1024 bytes.
    if (nBitCount == 8) {
        if (IsGreyRamp(pPalette, false) || IsGreyRamp(pPalette, true))
            return std::make_unique<CGrayImage>();
        return std::make_unique<CPaletteImage>();
    }
    return std::make_unique<CColorImage>();
}
