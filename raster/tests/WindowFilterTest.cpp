/*
 * The tests check the mean-based smoothing and sharpening filters, first on small blocks with
 * means worked out by hand, then through whole images. A filter works in place on one row at a
 * time: a call takes a source row, and once enough rows are in, it overwrites the buffer with a
 * finished row and returns nonzero. Output lags behind input, so callers go on calling after the
 * last source row to drain the rest. Filtered() runs that loop for the index filters, while
 * Smooth() and Sharpen() are tested as the image-level way in, with ImageMagick as a reference for
 * smoothing.
 */
#include "raster/WindowFilter.h"

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/RgbWindowFilter.h"
#include "raster/tests/CountingSink.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/Pnm.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every row of a plain grey block through the filter step, flushed past the height.
template <typename Step>
std::vector<uint8_t> Filtered(std::vector<uint8_t> pixels, int32_t nWidth, int32_t nHeight, Step step) {
    std::vector<uint8_t> out;
    auto row = std::vector<uint8_t>(size_t(nWidth));
    // The loop counts calls, not finished rows: it runs until the output is complete, which takes
    // more calls than there are source rows when the filter holds rows back.
    for (int32_t y = 0; int32_t(out.size()) < nWidth * nHeight; ++y) {
        // Past the height the buffer keeps its old content, which the filter must not take as
        // input.
        if (y < nHeight)
            std::copy_n(&pixels[size_t(y) * size_t(nWidth)], nWidth, row.begin());
        // Zero means the buffer holds no finished row yet, so it is not collected.
        if (step(row.data()))
            out.insert(out.end(), row.begin(), row.end());
        EXPECT_LT(y, 2 * nHeight + 20);
    }
    return out;
}

std::vector<uint8_t> Smoothed(const std::vector<uint8_t>& pixels, int32_t w, int32_t h, int n) {
    CIndexSmoothFilter filter;
    EXPECT_EQ(filter.Init(w, h, w, nullptr, 0, n), 1);
    return Filtered(pixels, w, h, [&](uint8_t* p) { return filter.Process(p, 1); });
}

} // namespace

// The sum is divided by the pixels really inside the window and cut, not rounded: (30 + 60) / 2 =
// 45 at the top, (60 + 90 + 200) / 3 = 116.67 gives 116, and (90 + 200) / 2 = 145 at the bottom.
TEST(WindowFilter, MeansShrinkTheWindowAtTheEdges) {
    // One pixel wide: each pixel with those directly above and below.
    EXPECT_EQ(Smoothed({30, 60, 90, 200}, 1, 4, 3), (std::vector<uint8_t>{45, 60, 116, 145}));
    // The corner of a 5 x 5 window is the mean of a 3 x 3 block.
    std::vector<uint8_t> block(36, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            block[size_t(y) * 6 + size_t(x)] = uint8_t(10 * (y * 3 + x));
    const std::vector<uint8_t> out = Smoothed(block, 6, 6, 5);
    EXPECT_EQ(out[0], 40);             // (0 + 10 + ... + 80) / 9
    EXPECT_EQ(out[2], (360 + 0) / 15); // columns 0..4 of rows 0..2
    // The window of the last pixel covers rows and columns 3 to 5, clear of the filled block.
    EXPECT_EQ(out[35], 0);
}

// A pixel v that differs from the mean by more than the threshold becomes 2v - mean, limited to
// 255. For 100 the mean is 820 / 9 = 91, giving 109; the difference of 9 passes threshold 5 but
// not 9, where the pixel stays. For 250 the mean is 107 and 393 is clipped to 255.
TEST(WindowFilter, SharpeningPushesAwayFromTheMeanPastTheThreshold) {
    struct Case {
        int nThreshold;
        int nCentre;
        int nExpected;
    };
    // A 3 x 3 block of 90 around a centre; its mean with the centre of 100 is 91.
    const std::vector<Case> cases = {{0, 90, 90}, {0, 100, 109}, {5, 100, 109}, {9, 100, 100}, {0, 250, 255}};
    for (const Case& c : cases) {
        std::vector<uint8_t> block(9, 90);
        block[4] = uint8_t(c.nCentre);
        CIndexSharpenFilter filter;
        ASSERT_EQ(filter.Setup(3, 3, 3, nullptr, 0, 3, 5, c.nThreshold), 1);
        // Sharpening runs through SharpenRows(). Process() gives 0 here, and the block is still
        // fed from its first row afterwards.
        EXPECT_EQ(filter.Process(block.data(), 1), 0);
        const auto out = Filtered(block, 3, 3, [&](uint8_t* p) { return filter.SharpenRows(p, 1); });
        EXPECT_EQ(out[4], c.nExpected) << c.nThreshold << " " << c.nCentre;
    }
}

TEST(WindowFilter, PaletteLevelsMapBackToTheHighestEntryOfTheLevel) {
    // Entries 0..2 share grey 50; entry 3 is grey 200; every other level takes the next lower one.
    std::vector<uint8_t> palette = {50, 50, 50, 0, 50, 50, 50, 0, 50, 50, 50, 0, 200, 200, 200, 0};
    CIndexSmoothFilter filter;
    ASSERT_EQ(filter.Init(2, 1, 2, palette.data(), 4, 3), 1);
    std::vector<uint8_t> row = {0, 1};
    // With a height of 1 the first call takes the row in and the second drains it. Averaging works
    // on grey levels, not on indices: both pixels are grey 50, and index 2 is the highest entry
    // with that level.
    ASSERT_EQ(filter.Process(row.data(), 1), 0);
    ASSERT_EQ(filter.Process(row.data(), 1), 1);
    EXPECT_EQ(row, (std::vector<uint8_t>{2, 2}));
    // A new filter is needed, as the first has already given out its only row.
    CIndexSmoothFilter mixed;
    ASSERT_EQ(mixed.Init(2, 1, 2, palette.data(), 4, 3), 1);
    row = {0, 3}; // mean 125, below 200: the grey-50 entry
    mixed.Process(row.data(), 1);
    mixed.Process(row.data(), 1);
    EXPECT_EQ(row, (std::vector<uint8_t>{2, 2}));
}

TEST(WindowFilter, RefusesEvenAndSmallWindowsAndMissingPalettes) {
    const std::vector<uint8_t> palette(1024, 0);
    // A window must be odd and at least 3, width and stride must not be 0, and a palette and its
    // count come together: a count without a palette is refused, and so is a palette with a count
    // of 0.
    const struct {
        int32_t w, h, stride;
        const uint8_t* pPalette;
        int nCount, n, nResult;
    } cases[] = {{4, 4, 4, nullptr, 0, 3, 1},         {4, 4, 4, nullptr, 0, 4, 0},
                 {4, 4, 4, nullptr, 0, 1, 0},         {4, 4, 4, nullptr, 0, 2, 0},
                 {0, 4, 4, nullptr, 0, 3, 0},         {4, 4, 0, nullptr, 0, 3, 0},
                 {4, 4, 4, nullptr, 5, 3, 0},         {4, 4, 4, palette.data(), 0, 3, 0},
                 {4, 4, 4, palette.data(), 256, 3, 1}};
    for (const auto& c : cases) {
        CIndexSmoothFilter smooth;
        EXPECT_EQ(smooth.Init(c.w, c.h, c.stride, c.pPalette, c.nCount, c.n), c.nResult) << c.n;
        // Sharpening must accept and refuse exactly the same setups as smoothing.
        CIndexSharpenFilter sharpen;
        EXPECT_EQ(sharpen.Setup(c.w, c.h, c.stride, c.pPalette, c.nCount, c.n, 5, 0), c.nResult) << c.n;
    }
    CRgbSmoothFilter rgb;
    EXPECT_EQ(rgb.Init(4, 4, 12, nullptr, 0, 4), 0);
    // The window of 3 is valid, so the refusal comes from the palette, which has no place with
    // 24-bit pixels.
    EXPECT_EQ(rgb.Init(4, 4, 12, palette.data(), 256, 3), 0);
    auto pImage = std::make_unique<CColorImage>();
    ASSERT_EQ(pImage->Create(4, 4, nullptr, 0, false, false, 0, false, 0), 1);
    pImage->EndPutRows(true);
    // At image level a refused window shows as a null result, which callers must check.
    EXPECT_EQ(pImage->Smooth(4), nullptr);
    EXPECT_EQ(pImage->Sharpen(2), nullptr);
}

TEST(WindowFilter, SmoothingMatchesImageMagicksMeanAwayFromTheEdges) {
    CTempDir dir;
    const CPixelGrid colour = RandomGrid(120, 90, 24, 41);
    WritePnm(dir.File("in.ppm"), colour, true);
    CPixelGrid grey = colour;
    // The grey image is the lowest channel of the colour one, so both runs use the same random
    // source.
    for (uint32_t& p : grey.pixels)
        p &= 0xFF;
    WritePnm(dir.File("in.pgm"), grey, false);
    for (bool bColour : {false, true}) {
        SCOPED_TRACE(bColour ? "colour" : "grey");
        const std::string strIn = dir.File(bColour ? "in.ppm" : "in.pgm");
        const std::string strOut = dir.File(bColour ? "out.ppm" : "out.pgm");
        ASSERT_TRUE(RunTool({"convert", strIn, "-statistic", "Mean", "5x5", strOut}).Succeeded());
        const CPixelGrid theirs = ReadPnm(strOut);
        auto pImage = NewImage(bColour ? CRasterImage::pixelColor : CRasterImage::pixelGray);
        const std::vector<uint8_t> ramp = GreyRamp(false);
        ASSERT_EQ(pImage->Create(120, 90, bColour ? nullptr : ramp.data(), 0, false, false, 0, false, 0), 1);
        WriteGrid(*pImage, bColour ? colour : grey, bColour ? 24 : 8, 0, 9);
        pImage->EndPutRows(true);
        auto pSmooth = pImage->Smooth(5);
        ASSERT_NE(pSmooth, nullptr);
        const CPixelGrid ours = ReadGrid(*pSmooth, bColour ? 24 : 8, 0, 0);
        // Just pixels with a full 5x5 window are compared, 2 away from each edge: there the window
        // shrinks here, while ImageMagick fills in pixels beyond the border.
        for (int32_t y = 2; y < 88; ++y)
            for (int32_t x = 2; x < 118; ++x)
                for (int shift : {0, 8, 16}) {
                    const int a = int((ours.At(x, y) >> shift) & 0xFF);
                    const int b = int((theirs.At(x, y) >> shift) & 0xFF);
                    // One level of difference is allowed for cutting against rounding the mean.
                    ASSERT_LE(std::abs(a - b), 1) << x << ", " << y;
                }
    }
}

TEST(WindowFilter, ColourImagesSharpenEachChannelOnItsOwn) {
    // A uniform 10 x 10 image with one brighter pixel: each channel moves by its own difference.
    CPixelGrid grid{10, 10, std::vector<uint32_t>(100, 0xC8640A)};
    grid.pixels[5 * 10 + 5] = 0xD26E14;
    CColorImage image;
    ASSERT_EQ(image.Create(10, 10, nullptr, 0, false, false, 0, false, 0), 1);
    WriteGrid(image, grid, 24, 0, 2);
    image.EndPutRows(true);
    CCountingSink progress;
    // The threshold of 0 matters for the neighbours of the bright pixel, which differ from their
    // mean by just 1 and must still move.
    auto pSharp = image.Sharpen(3, &progress, 0);
    ASSERT_NE(pSharp, nullptr);
    EXPECT_EQ(progress.m_nTotal, 10);
    const CPixelGrid out = ReadGrid(*pSharp, 24, 0, 0);
    // red (1600 + 210) / 9 = 201, green (800 + 110) / 9 = 101, blue (80 + 20) / 9 = 11
    EXPECT_EQ(out.At(5, 5), uint32_t(219 << 16 | 119 << 8 | 29));
    EXPECT_EQ(out.At(0, 0), 0xC8640Au);
    // Beside the bright pixel the mean rises by 1 in each channel: 2v - mean falls by 1.
    EXPECT_EQ(out.At(4, 5), uint32_t(199 << 16 | 99 << 8 | 9));
}
