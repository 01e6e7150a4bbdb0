#pragma once
// Small raster pictures for the image object's tests, made and read back row by row (top first).

#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "raster/MonoImage.h"
#include "raster/PaletteImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using PixelRows = std::vector<std::vector<uint8_t>>;

// 256 palette entries: grey i (or 255 - i), or an arbitrary colour ramp.
inline std::vector<uint8_t> Palette(int nKind) {
    std::vector<uint8_t> palette(1024);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(nKind == 1 ? 255 - i : i);
        palette[4 * size_t(i)] = nKind == 2 ? static_cast<uint8_t>(i * 7) : v;
        palette[4 * size_t(i) + 1] = v;
        palette[4 * size_t(i) + 2] = nKind == 2 ? static_cast<uint8_t>(255 - i) : v;
    }
    return palette;
}

inline std::vector<uint8_t> MonoPalette() {
    return {0, 0, 0, 0, 255, 255, 255, 0};
}

// Rows of stride bytes whose byte k of row y is byteAt(y, k).
inline std::unique_ptr<CRasterImage> MakeImage(std::unique_ptr<CRasterImage> pImage, int32_t nWidth,
                                               int32_t nHeight, const uint8_t* pPalette,
                                               const std::function<uint8_t(int32_t, int32_t)>& byteAt) {
    if (!pImage->Create(nWidth, nHeight, pPalette, 0, false, false, 0, false, 0))
        return nullptr;
    std::vector<uint8_t> row(size_t(pImage->RowStride()));
    for (int32_t y = 0; y < nHeight; ++y) {
        for (size_t k = 0; k < row.size(); ++k)
            row[k] = byteAt(y, int32_t(k));
        pImage->AppendRows(row.data(), 1);
    }
    pImage->EndPutRows(true);
    return pImage;
}

// The meaningful bytes of every row, top first.
inline PixelRows RowsOf(CRasterImage& image) {
    PixelRows rows;
    std::vector<uint8_t> row(size_t(image.RowStride()));
    image.BeginRead(0, 0);
    for (int32_t y = 0; y < image.Height(); ++y) {
        image.ReadRows(row.data(), 1);
        rows.emplace_back(row.begin(), row.begin() + image.RowBytes());
    }
    image.EndPutRows(true);
    return rows;
}
