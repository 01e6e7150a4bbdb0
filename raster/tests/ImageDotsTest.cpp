/*
 * Checks speck removal on a drawn page whose surviving pixels are known in advance. Tests build a
 * speckled grid, turn it into an image with ImageFromGrid, run RemoveSpecks and look at the
 * result. One-bit output is judged by counting its ink with an outside tool, while grey, palette
 * and colour output is compared pixel by pixel as grey levels. Further tests cover the progress
 * total and a refused size.
 */
#include "common/NotSupportedException.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/tests/CountingSink.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/Pnm.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int32_t kSide = 600;
constexpr int32_t kBarLeft = 150;
constexpr int32_t kBarTop = 300;

bool InBar(int32_t x, int32_t y) {
    return x >= kBarLeft && x < kBarLeft + 300 && y >= kBarTop && y < kBarTop + 3;
}

// A 600 x 600 page of paper with a 300 x 3 bar of ink and 40 single dots in rows 20 to 540.
CPixelGrid SpeckledPage(uint32_t nPaper, uint32_t nInk) {
    CPixelGrid grid{kSide, kSide, std::vector<uint32_t>(size_t(kSide) * kSide, nPaper)};
    for (int32_t y = kBarTop; y < kBarTop + 3; ++y)
        for (int32_t x = kBarLeft; x < kBarLeft + 300; ++x)
            grid.pixels[size_t(y) * kSide + size_t(x)] = nInk;
    // Dot i sits 13 rows below the one before, so no 3 x 3 window holds two dots. Rows 293 (i =
    // 21) and 306 (i = 22) straddle the bar at 300 to 302, so no dot touches it.
    for (int32_t i = 0; i < 40; ++i)
        grid.pixels[size_t(20 + 13 * i) * kSide + size_t(50 + (37 * i) % 500)] = nInk;
    return grid;
}

// The grey level of every pixel as shown, through the image's palette where it has one.
CPixelGrid Levels(CRasterImage& image) {
    CPixelGrid grid = ReadGrid(image, BitsOf(image.GetPixelKind()), 0, 0);
    if (image.GetPixelKind() == CRasterImage::pixelColor) {
        // The colours used here have equal channels, so the low byte alone is the grey level:
        // 0xC8C8C8 gives 200.
        for (uint32_t& p : grid.pixels)
            p &= 0xFF;
        return grid;
    }
    std::vector<uint8_t> palette(256 * 4);
    image.GetPaletteEntries(palette.data());
    for (uint32_t& p : grid.pixels)
        p = palette[size_t(p) * 4];
    return grid;
}

} // namespace

TEST(ImageSpecks, OneBitDotsGoAndTheBarStays) {
    CTempDir dir;
    // The bar holds 300 x 3 = 900 pixels and the hole leaves 899: mode 0 keeps the hole, mode 1
    // fills it.
    for (int nMode : {0, 1}) {
        SCOPED_TRACE(nMode);
        CPixelGrid page = SpeckledPage(0, 1);
        page.pixels[size_t(kBarTop + 1) * kSide + 300] = 0; // a hole in the bar
        auto pImage = ImageFromGrid(CRasterImage::pixelMono, page);
        CCountingSink progress;
        auto pClean = pImage->RemoveSpecks(3, &progress, nMode);
        ASSERT_NE(pClean, nullptr);
        EXPECT_EQ(progress.m_nTotal, kSide);
        CPixelGrid shown = ReadGrid(*pClean, 1, 0, 0);
        // Ink becomes 0 and paper 255, so one minus the mean is the share of ink: 900 of 360000
        // pixels is 0.0025.
        for (uint32_t& p : shown.pixels)
            p = p ? 0 : 255;
        WritePnm(dir.File("clean.pgm"), shown, false);
        const CToolRun count =
            RunTool({"convert", dir.File("clean.pgm"), "-format", "%[fx:w*h*(1-mean)]", "info:"});
        ASSERT_TRUE(count.Succeeded());
        // The mean comes back rounded; the count is whole.
        EXPECT_EQ(std::lround(std::stod(count.m_strOutput)), nMode == 1 ? 900 : 899);
    }
}

TEST(ImageSpecks, GreyKindsErasedToTheMedian) {
    // The bar's corners see more paper than ink in their 3 x 3 window, so they go with the dots.
    for (auto kind : {CRasterImage::pixelGray, CRasterImage::pixelPalette, CRasterImage::pixelColor}) {
        SCOPED_TRACE(int(kind));
        const bool bColour = kind == CRasterImage::pixelColor;
        auto pImage = ImageFromGrid(kind, SpeckledPage(bColour ? 0xC8C8C8 : 200, bColour ? 0x3C3C3C : 60));
        auto pClean = pImage->RemoveSpecks(3, nullptr, 0);
        ASSERT_NE(pClean, nullptr);
        ASSERT_EQ(pClean->GetPixelKind(), kind);
        const CPixelGrid levels = Levels(*pClean);
        ASSERT_EQ(levels.pixels.size(), size_t(kSide) * kSide);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                // A corner window holds 4 ink pixels of 9, so its median is paper; other bar
                // pixels see at least 6, and a lone dot sees 1.
                const bool bCorner =
                    (x == kBarLeft || x == kBarLeft + 299) && (y == kBarTop || y == kBarTop + 2);
                ASSERT_EQ(levels.At(x, y), InBar(x, y) && !bCorner ? 60u : 200u) << x << ", " << y;
            }
    }
}

TEST(ImageSpecks, PaletteProgressRunsOverThreePasses) {
    auto pImage = ImageFromGrid(CRasterImage::pixelPalette, SpeckledPage(200, 60));
    CCountingSink progress;
    auto pClean = pImage->RemoveSpecks(2, &progress, 1);
    ASSERT_NE(pClean, nullptr);
    EXPECT_EQ(progress.m_nTotal, 3 * kSide);
}

TEST(ImageSpecks, RefusedSizeRaisesNotSupported) {
    auto pImage = ImageFromGrid(CRasterImage::pixelGray, SpeckledPage(200, 60));
    EXPECT_THROW(pImage->RemoveSpecks(-1), CNotSupportedException);
    // The throw must not leave the image in its reading state.
    EXPECT_FALSE(pImage->IsReading());
}
