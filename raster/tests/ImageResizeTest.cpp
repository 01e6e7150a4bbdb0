/*
 * Checks scaling, fitting, interpolation, cropping and row shrinking of raster images against
 * hand-worked values, known pixels and ImageMagick. The image under test mostly comes from
 * ImageOf, which creates, fills and closes it, because the resizing calls read a finished source;
 * the result is read back with ReadGrid and compared as a grid. Tests that need another state,
 * such as missing rows or a preset shrink mode, build the image by hand. Two tests run the
 * external convert tool and fail without it.
 */
#include "common/NotSupportedException.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/tests/CountingSink.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/Pnm.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A written, closed image of the kind holding the grid.
std::unique_ptr<CRasterImage> ImageOf(CRasterImage::PixelKind kind, const CPixelGrid& grid) {
    auto pImage = NewImage(kind);
    const auto palette = PaletteFor(kind);
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so can't be used
    // in a function that returns one.
    EXPECT_EQ(pImage->Create(grid.nWidth, grid.nHeight, palette.data(), 0, false, false, 0, false, 0), 1);
    WriteGrid(*pImage, grid, BitsOf(kind), 0, 7);
    pImage->EndPutRows(true);
    return pImage;
}

// Pixel (x, y) = 10 x y + x: every row and column tells where it came from.
CPixelGrid Numbered(int32_t w, int32_t h) {
    // The numbers stay distinct only while w is at most 10: in a wider grid, pixels (10, 0) and
    // (0, 1) would both be 10.
    CPixelGrid grid{w, h, {}};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            grid.pixels.push_back(uint32_t(10 * y + x));
    return grid;
}

CPixelGrid Constant(int32_t w, int32_t h, uint32_t v) {
    return CPixelGrid{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), v)};
}

} // namespace

TEST(ImageResize, ScaleToTakesTheNearestRowsAndPixels) {
    // The expected values follow from taking source index floor(i x from / to) in each direction.
    // Going from 4 to 2 takes indices 0 and 2, hence 0, 2, 20, 22. Going from 3 to 2 takes 0 and
    // 1, since 1 x 3 / 2 rounds down to 1, and growing one row to three repeats row 0.
    const struct {
        int32_t w, h, nToW, nToH;
        std::vector<uint32_t> expected;
    } cases[] = {
        {4, 4, 2, 2, {0, 2, 20, 22}},
        {2, 2, 4, 4, {0, 0, 1, 1, 0, 0, 1, 1, 10, 10, 11, 11, 10, 10, 11, 11}},
        {3, 1, 2, 3, {0, 1, 0, 1, 0, 1}},
    };
    for (CRasterImage::PixelKind kind : {CRasterImage::pixelGray, CRasterImage::pixelColor}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.w) + " to " + std::to_string(c.nToW));
            auto pImage = ImageOf(kind, Numbered(c.w, c.h));
            const auto pScaled = pImage->ScaleTo(c.nToW, c.nToH);
            ASSERT_NE(pScaled, nullptr);
            EXPECT_EQ(ReadGrid(*pScaled, BitsOf(kind), 0, 0).pixels, c.expected);
        }
    }
}

TEST(ImageResize, ScalingThreeTimesSamplesAsImageMagickDoes) {
    const CPixelGrid grid = RandomGrid(37, 23, 24, 8);
    CTempDir dir;
    WritePnm(dir.File("in.ppm"), grid, true);
    // Tripling 37 x 23 gives the 111 x 69 asked of ScaleTo below. At a whole factor each source
    // pixel becomes a 3 x 3 block, so exact equality can be demanded.
    ASSERT_TRUE(RunTool({"convert", dir.File("in.ppm"), "-sample", "300%", dir.File("out.ppm")}).Succeeded());
    auto pImage = ImageOf(CRasterImage::pixelColor, grid);
    const auto pScaled = pImage->ScaleTo(111, 69);
    ASSERT_NE(pScaled, nullptr);
    EXPECT_TRUE(ReadGrid(*pScaled, 24, 0, 0) == ReadPnm(dir.File("out.ppm")));
}

TEST(ImageResize, FittingCentresThePictureBetweenFillRows) {
    auto pImage = ImageOf(CRasterImage::pixelGray, Constant(200, 100, 9));
    // Halved to 100 x 50, the picture leaves 50 rows for the fill value 255. With the last
    // argument true they are split evenly and the picture takes rows 25 to 74; with false it
    // starts at row 0 and the fill at row 50.
    const auto pFitted = pImage->ResizeNearest(100, 100, 255, true);
    ASSERT_NE(pFitted, nullptr);
    const CPixelGrid got = ReadGrid(*pFitted, 8, 0, 0);
    for (int32_t y = 0; y < 100; ++y)
        EXPECT_EQ(got.At(50, y), y >= 25 && y < 75 ? 9u : 255u) << y;
    const auto pLeft = pImage->ResizeNearest(100, 100, 255, false);
    EXPECT_EQ(ReadGrid(*pLeft, 8, 0, 0).At(0, 49), 9u);
    EXPECT_EQ(ReadGrid(*pLeft, 8, 0, 0).At(0, 50), 255u);
}

TEST(ImageResize, InterpolationKeepsAConstantConstant) {
    // Weights that sum to one leave a constant picture unchanged, so a deviation points to wrong
    // weights or to samples from beyond the edge. The channels of 0x20C0FF differ, so swapped
    // channels show as well.
    const struct {
        CRasterImage::PixelKind kind;
        uint32_t nValue;
    } kinds[] = {{CRasterImage::pixelGray, 200}, {CRasterImage::pixelColor, 0x20C0FF}};
    const struct {
        int32_t w, h, nToW, nToH;
    } sizes[] = {{30, 20, 71, 47}, {30, 20, 13, 9}, {5, 1, 17, 4}, {1, 1, 3, 3}};
    for (const auto& k : kinds)
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) + " to " + std::to_string(s.nToW));
            auto pImage = ImageOf(k.kind, Constant(s.w, s.h, k.nValue));
            for (bool bBicubic : {true, false}) {
                const auto pResized = bBicubic ? pImage->ResizeBicubic(s.nToW, s.nToH, 0, false)
                                               : pImage->ResizeBilinear(s.nToW, s.nToH, 0, false);
                ASSERT_NE(pResized, nullptr);
                const CPixelGrid got = ReadGrid(*pResized, BitsOf(k.kind), 0, 0);
                // Repeats the fitting arithmetic: the smaller ratio scales both sides, rounded to
                // nearest and kept at 1 or more. For 5 x 1 into 17 x 4 the ratios are 3.4 and 4,
                // so the picture is 17 x 3 and the fourth row, being fill, is not compared.
                const int32_t w = std::clamp(
                    int32_t(s.w * std::min(double(s.nToW) / s.w, double(s.nToH) / s.h) + 0.5), 1, s.nToW);
                const int32_t h = std::clamp(
                    int32_t(s.h * std::min(double(s.nToW) / s.w, double(s.nToH) / s.h) + 0.5), 1, s.nToH);
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x)
                        ASSERT_EQ(got.At(x, y), k.nValue)
                            << (bBicubic ? "bicubic " : "bilinear ") << x << ", " << y;
            }
        }
}

TEST(ImageResize, CropTakesTheRectangleAndRefusesOneOutside) {
    const CPixelGrid grid = RandomGrid(1100, 700, 24, 4);
    auto pImage = ImageOf(CRasterImage::pixelColor, grid);
    // The rectangle is left, top, right, bottom with the last two excluded: columns 100 to 611 and
    // rows 50 to 561, which makes 512 x 512.
    const auto pCrop = pImage->Crop({100, 50, 612, 562});
    ASSERT_NE(pCrop, nullptr);
    CPixelGrid expected{512, 512, {}};
    for (int32_t y = 50; y < 562; ++y)
        for (int32_t x = 100; x < 612; ++x)
            expected.pixels.push_back(grid.At(x, y));
    EXPECT_TRUE(ReadGrid(*pCrop, 24, 0, 0) == expected);

    // A row of 512 three-byte pixels takes 1536 bytes, already a multiple of four, so no padding
    // is counted.
    std::vector<uint8_t> bits(size_t(512 * 3) * 512);
    ASSERT_EQ(pImage->CopyRectBits({100, 50, 612, 562}, bits.data()), 1);
    EXPECT_EQ(PixelAt(&bits[size_t(511) * 1536], 24, 0),
              grid.At(100, 50)); // the last row in memory is the top
    EXPECT_EQ(PixelAt(bits.data(), 24, 511), grid.At(611, 561));

    // In order: left and right swapped, top and bottom swapped, a negative left, one column past
    // the width, one row past the height, and a width of zero. Both calls report these by their
    // return value and don't throw.
    const CDeviceRect refused[] = {{612, 50, 100, 562}, {100, 562, 612, 50}, {-1, 0, 10, 10},
                                   {0, 0, 1101, 10},    {0, 0, 10, 701},     {5, 5, 5, 10}};
    for (const CDeviceRect& r : refused) {
        EXPECT_EQ(pImage->Crop(r), nullptr);
        EXPECT_EQ(pImage->CopyRectBits(r, bits.data()), 0);
    }
}

TEST(ImageResize, CropCutsAsImageMagickDoes) {
    const CPixelGrid grid = RandomGrid(1100, 700, 24, 5);
    CTempDir dir;
    WritePnm(dir.File("in.ppm"), grid, true);
    // The geometry gives size and then offset, the same area as the corners {100, 50, 612, 562}
    // passed to Crop.
    ASSERT_TRUE(
        RunTool({"convert", dir.File("in.ppm"), "-crop", "512x512+100+50", "+repage", dir.File("out.ppm")})
            .Succeeded());
    auto pImage = ImageOf(CRasterImage::pixelColor, grid);
    const auto pCrop = pImage->Crop({100, 50, 612, 562});
    ASSERT_NE(pCrop, nullptr);
    EXPECT_TRUE(ReadGrid(*pCrop, 24, 0, 0) == ReadPnm(dir.File("out.ppm")));
}

TEST(ImageResize, ASourceThatCannotBeReadRaisesNotSupported) {
    CGrayImage image;
    const auto ramp = GreyRamp(false);
    ASSERT_EQ(image.Create(20, 700, ramp.data(), 0, false, false, 0, false, 0), 1);
    // Only 600 of the 700 rows arrive. Sampling and interpolation both have to throw then, so that
    // a half-filled source can't yield a picture.
    std::vector<uint8_t> rows(20 * 600, 3);
    image.AppendRows(rows.data(), 600);
    image.EndPutRows(false); // the second band row is missing
    EXPECT_THROW(image.ScaleTo(10, 10), CNotSupportedException);
    EXPECT_THROW(image.ResizeBicubic(10, 10, 0, true), CNotSupportedException);
}

TEST(ImageResize, ShrinkingRowsKeepTheDarkestOrTheLightest) {
    // Blue, red and green in the second colour group have equal channel sums, so the choice must
    // weigh the channels: blue is darkest, green lightest. A whole pixel is picked; per-channel
    // extremes would give 0 and 0xFFFFFF. In the one-bit case 1 is black.
    const struct {
        CRasterImage::PixelKind kind;
        std::vector<uint32_t> pixels; // white, black, white, white, then a second group
        std::vector<uint32_t> darkest, lightest, sampled;
    } cases[] = {
        {CRasterImage::pixelColor,
         {0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0xFF0000, 0x00FF00, 0x0000FF},
         {0, 0x0000FF},
         {0xFFFFFF, 0x00FF00},
         {0xFFFFFF, 0x0000FF}},
        {CRasterImage::pixelGray, {255, 0, 255, 255, 7, 9, 3, 200}, {0, 3}, {255, 200}, {255, 7}},
        {CRasterImage::pixelMono, {0, 1, 0, 0, 1, 1, 1, 1}, {1, 1}, {0, 1}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int nBits = BitsOf(c.kind);
        auto pImage = NewImage(c.kind);
        const auto palette = PaletteFor(c.kind);
        ASSERT_EQ(pImage->Create(8, 1, palette.data(), 0, false, false, 0, false, 0), 1);
        std::vector<uint8_t> src(32, 0);
        for (int32_t x = 0; x < 8; ++x)
            SetPixelAt(src.data(), nBits, x, c.pixels[size_t(x)]);
        const auto shrunk = [&](int nMode) {
            std::vector<uint8_t> dst(8, 0);
            // Eight pixels go to two, so each output pixel stands for a group of four. Mode 2
            // keeps the darkest, 3 the lightest, and 1 the first of the group, such as 7 from 7,
            // 9, 3, 200.
            pImage->ShrinkRow(dst.data(), src.data(), 2, 8, nMode);
            return std::vector<uint32_t>{PixelAt(dst.data(), nBits, 0), PixelAt(dst.data(), nBits, 1)};
        };
        EXPECT_EQ(shrunk(2), c.darkest);
        EXPECT_EQ(shrunk(3), c.lightest);
        EXPECT_EQ(shrunk(1), c.sampled);
    }
}

TEST(ImageResize, WhatNeedsLaterPartsOfTheEngineIsRefused) {
    auto pPalette = ImageOf(CRasterImage::pixelPalette, Constant(4, 4, 1));
    // The tangent of ten degrees is about 0.176, above the 1/8 up to which Rotate works, with or
    // without smoothing.
    EXPECT_THROW(pPalette->Rotate(10.0, false), CNotSupportedException);
    auto pColour = ImageOf(CRasterImage::pixelColor, Constant(4, 4, 1));
    EXPECT_THROW(pColour->Rotate(10.0, true), CNotSupportedException);
    EXPECT_THROW(pColour->RemoveSpecks(-1), CNotSupportedException); // a size the filter refuses
    double dAngle = 1.0;
    EXPECT_EQ(pColour->DetectSkew(&dAngle), 0);
}

TEST(ImageResize, ProgressAdvancesByTheRowsDone) {
    auto pImage = ImageOf(CRasterImage::pixelGray, Constant(600, 700, 5));
    // Progress counts rows of the result, not of the source: 90 for the scale and 620 - 500 = 120
    // for the crop. The bilinear fit turns 600 x 700 into 86 x 100, so its picture takes up all
    // 100 rows.
    CCountingSink scale;
    ASSERT_NE(pImage->ScaleTo(30, 90, &scale), nullptr);
    EXPECT_EQ(scale.m_nTotal, 90);
    CCountingSink fit;
    ASSERT_NE(pImage->ResizeBilinear(100, 100, 0, true, &fit), nullptr);
    EXPECT_EQ(fit.m_nTotal, 100);
    CCountingSink crop;
    ASSERT_NE(pImage->Crop({10, 500, 590, 620}, &crop), nullptr);
    EXPECT_EQ(crop.m_nTotal, 120);
}

TEST(ImageResize, AOneBitCopyMadeWithTheOtherInversionKeepsTheInk) {
    const auto palette = WhiteBlack();
    CMonoImage image;
    // The seventh argument sets shrink mode 2, which keeps the darkest pixel. In a copy of the
    // other inversion the ink is light, so CreateLike has to switch to mode 3; with the same
    // inversion, mode 2 carries over.
    ASSERT_EQ(image.Create(8, 8, palette.data(), 0, false, false, 2, false, 0), 1);
    EXPECT_EQ(image.CreateLike(8, 8, 0, true, false, 0)->ShrinkMode(), 3);
    EXPECT_EQ(image.CreateLike(8, 8, 0, false, false, 0)->ShrinkMode(), 2);
}
