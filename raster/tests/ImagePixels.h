/*
 * Gives the image tests a simple reference model, a grid of pixel values that can be compared
 * directly with an image's content. ImageFromGrid creates an image, feeds it through WriteGrid and
 * ends the writing; ReadGrid goes the other way through BeginRead and ReadRows. Values are palette
 * indexes for the one-bit and eight-bit kinds and packed colours at 24 bits, so writing and
 * reading must use the same pixel width. Turned works out rotated and mirrored pictures without
 * any image.
 */
#pragma once
// Images as plain pixel grids for the raster image tests: made, written, read and turned naively.

#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "raster/MonoImage.h"
#include "raster/PaletteImage.h"
#include "raster/tests/BandBytes.h"
#include "raster/tests/BandPixels.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

struct CPixelGrid {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    std::vector<uint32_t> pixels; // rows from the top

    // There is no range check: x and y must lie inside the grid.
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(nWidth) + size_t(x)]; }
    // Compares the sizes as well as the pixels, so equal data in another shape differs.
    bool operator==(const CPixelGrid&) const = default;
};

inline int BitsOf(CRasterImage::PixelKind kind) {
    return kind == CRasterImage::pixelMono ? 1 : kind == CRasterImage::pixelColor ? 24 : 8;
}

inline std::vector<uint8_t> GreyRamp(bool bReversed) {
    std::vector<uint8_t> palette(256 * 4, 0);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            palette[size_t(i) * 4 + size_t(c)] = uint8_t(bReversed ? 255 - i : i);
    return palette;
}

inline std::vector<uint8_t> WhiteBlack() {
    // Entry 0 is white and entry 1 black, so a set bit is ink.
    return {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
}

inline std::unique_ptr<CRasterImage> NewImage(CRasterImage::PixelKind kind) {
    // The image has no size yet; Create must come before its rows.
    switch (kind) {
    case CRasterImage::pixelMono:
        return std::make_unique<CMonoImage>();
    case CRasterImage::pixelGray:
        return std::make_unique<CGrayImage>();
    case CRasterImage::pixelPalette:
        return std::make_unique<CPaletteImage>();
    default:
        return std::make_unique<CColorImage>();
    }
}

inline std::vector<uint8_t> PaletteFor(CRasterImage::PixelKind kind) {
    return kind == CRasterImage::pixelMono ? WhiteBlack() : GreyRamp(false);
}

inline CPixelGrid RandomGrid(int32_t w, int32_t h, int nBits, uint32_t nSeed) {
    CPixelGrid grid{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    // The C++ standard fixes this generator's output, so a seed gives the same grid on each
    // platform.
    std::mt19937 rng(nSeed);
    const uint32_t nMask = nBits == 24 ? 0xFFFFFF : (1u << nBits) - 1;
    for (auto& p : grid.pixels)
        p = rng() & nMask;
    return grid;
}

// Mirrored left to right first when asked, then turned counter-clockwise by the rotation.
inline CPixelGrid Turned(const CPixelGrid& src, int nRotation, bool bMirror) {
    const bool bQuarter = nRotation == 90 || nRotation == 270;
    CPixelGrid out{bQuarter ? src.nHeight : src.nWidth, bQuarter ? src.nWidth : src.nHeight, {}};
    out.pixels.resize(src.pixels.size());
    const int32_t w = src.nWidth;
    const int32_t h = src.nHeight;
    // Works backwards from each output pixel to its source. For a 3 x 2 source at 90 the output is
    // 2 x 3, and its top-left pixel comes from (2, 0), the source's top-right corner.
    for (int32_t y = 0; y < out.nHeight; ++y)
        for (int32_t x = 0; x < out.nWidth; ++x) {
            int32_t sx = x;
            int32_t sy = y;
            if (nRotation == 90) {
                sx = w - 1 - y;
                sy = x;
            } else if (nRotation == 180) {
                sx = w - 1 - x;
                sy = h - 1 - y;
            } else if (nRotation == 270) {
                sx = y;
                sy = h - 1 - x;
            }
            // Flipping the source column last has the effect of mirroring the source before the
            // turn.
            out.pixels[size_t(y) * size_t(out.nWidth) + size_t(x)] = src.At(bMirror ? w - 1 - sx : sx, sy);
        }
    return out;
}

// Appends the grid's rows in blocks of varying size, each block in bitmap order.
inline void WriteGrid(CRasterImage& image, const CPixelGrid& grid, int nBits, int nRowOrder, uint32_t nSeed) {
    const size_t nStride = size_t(image.RowStride());
    std::mt19937 rng(nSeed);
    int32_t nDone = 0;
    while (nDone < grid.nHeight) {
        // Blocks of 1 to 700 rows, cut to what is left, make the splits fall in varying places.
        const int32_t n = std::min<int32_t>(grid.nHeight - nDone, 1 + int32_t(rng() % 700));
        std::vector<uint8_t> block(size_t(n) * nStride, 0);
        // For a first block of 3 rows, order 0 stores grid rows 2, 1, 0; order 1 on a grid 10 high
        // stores 9, 8, 7.
        for (int32_t i = 0; i < n; ++i) {
            // Row order 0 walks down from the top, 1 up from the bottom; the block's lowest row first.
            const int32_t y = nRowOrder == 0 ? nDone + n - 1 - i : grid.nHeight - 1 - nDone - i;
            for (int32_t x = 0; x < grid.nWidth; ++x)
                SetPixelAt(&block[size_t(i) * nStride], nBits, x, grid.At(x, y));
        }
        // A failed ASSERT ends this function, not the test that called it.
        ASSERT_EQ(image.AppendRows(block.data(), n), n);
        nDone += n;
    }
}

// A finished image of the kind holding the grid, on the kind's usual palette when none is given;
// colour images take none.
inline std::unique_ptr<CRasterImage> ImageFromGrid(CRasterImage::PixelKind kind, const CPixelGrid& grid,
                                                   const std::vector<uint8_t>& palette = {}) {
    auto pImage = NewImage(kind);
    const std::vector<uint8_t> table = palette.empty() ? PaletteFor(kind) : palette;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(pImage->Create(grid.nWidth, grid.nHeight,
                             kind == CRasterImage::pixelColor ? nullptr : table.data(), 0, false, false, 0,
                             false, 0),
              1);
    WriteGrid(*pImage, grid, BitsOf(kind), 0, 3);
    pImage->EndPutRows(true);
    return pImage;
}

// Everything ReadRows gives at the rotation, as a grid with rows from the top.
inline CPixelGrid ReadGrid(CRasterImage& image, int nBits, int nRotation, int nRowOrder) {
    const bool bQuarter = nRotation == 90 || nRotation == 270;
    CPixelGrid grid{bQuarter ? image.Height() : image.Width(), bQuarter ? image.Width() : image.Height(), {}};
    grid.pixels.resize(size_t(grid.nWidth) * size_t(grid.nHeight));
    // On failure the returned grid is 0 x 0, which no filled grid equals.
    if (!image.BeginRead(nRotation, nRowOrder))
        return {};
    // The stride is for the turned width, which at 90 and 270 is the image's height.
    std::vector<uint8_t> row(size_t(image.Prototype().RowStride(grid.nWidth)));
    for (int32_t i = 0; i < grid.nHeight; ++i) {
        if (image.ReadRows(row.data(), 1) != 1)
            return {};
        const int32_t y = nRowOrder == 0 ? i : grid.nHeight - 1 - i;
        for (int32_t x = 0; x < grid.nWidth; ++x)
            grid.pixels[size_t(y) * size_t(grid.nWidth) + size_t(x)] = PixelAt(row.data(), nBits, x);
    }
    image.EndPutRows(true);
    return grid;
}
