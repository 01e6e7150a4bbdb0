/*
 * Checks the way from colour images to palette images and back, and the palette resizes built on
 * it. Pixel grids are written into images, converted or resized, then read back as grids and
 * compared with the source, with the same steps done by hand, or with ImageMagick's result.
 * Indices from different palettes cannot be compared directly, so Coloured turns them into colours
 * first. An image must have its rows written and closed before it can serve as a source.
 */
#include "common/NotSupportedException.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/tests/CountingSink.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/Pnm.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

std::unique_ptr<CColorImage> ColourImageOf(const CPixelGrid& grid) {
    auto pImage = std::make_unique<CColorImage>();
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_EQ(pImage->Create(grid.nWidth, grid.nHeight, nullptr, 0, false, false, 0, false, 0), 1);
    WriteGrid(*pImage, grid, 24, 0, 3);
    // Ends the writing. An image that was created but got no rows raises an exception when
    // converted, as the last test shows.
    pImage->EndPutRows(true);
    return pImage;
}

std::unique_ptr<CPaletteImage> PaletteImageOf(const CPixelGrid& grid, const std::vector<uint8_t>& palette) {
    auto pImage = std::make_unique<CPaletteImage>();
    EXPECT_EQ(pImage->Create(grid.nWidth, grid.nHeight, palette.data(), 0, false, false, 0, false, 0), 1);
    // The grid values are palette indices here, not colours.
    WriteGrid(*pImage, grid, 8, 0, 5);
    pImage->EndPutRows(true);
    return pImage;
}

std::vector<uint8_t> PaletteOf(const CRasterImage& image) {
    // Room for 256 entries of four bytes; entries that the image does not fill in stay zero.
    std::vector<uint8_t> palette(1024, 0);
    image.GetPaletteEntries(palette.data());
    return palette;
}

// Pixel values (0x00RRGGBB) of a palette image's indices.
CPixelGrid Coloured(CRasterImage& image) {
    // An 8-bit grid holds indices up to 255, so the lookups below stay within the 1024 palette
    // bytes.
    CPixelGrid grid = ReadGrid(image, 8, 0, 0);
    const std::vector<uint8_t> palette = PaletteOf(image);
    for (uint32_t& p : grid.pixels)
        p = uint32_t(palette[p * 4 + 2]) << 16 | uint32_t(palette[p * 4 + 1]) << 8 | palette[p * 4];
    return grid;
}

// Both grids must have the same size and at least one pixel. The mean runs over channels, not
// pixels: a single pixel that is off by 3 in one channel gives sqrt(9 / 3), about 1.73.
double Rmse(const CPixelGrid& a, const CPixelGrid& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const double d = double((a.pixels[i] >> shift) & 0xFF) - double((b.pixels[i] >> shift) & 0xFF);
            sum += d * d;
        }
    return std::sqrt(sum / double(a.pixels.size() * 3));
}

// Grey ramp with entry 1 pure red and entry 2 pure blue.
std::vector<uint8_t> RampWithRedAndBlue() {
    std::vector<uint8_t> palette = GreyRamp(false);
    // Bytes are in the order blue, green, red, unused.
    const uint8_t red[4] = {0, 0, 255, 0};
    const uint8_t blue[4] = {255, 0, 0, 0};
    std::copy(red, red + 4, &palette[4]);
    std::copy(blue, blue + 4, &palette[8]);
    return palette;
}

} // namespace

TEST(ColorMappingImage, FourColoursComeBackExactlyThroughAPalette) {
    CTempDir dir;
    const std::string strSource = dir.File("q.ppm");
    // Four quadrants of 300 x 300: black and white on top, red and blue below. With so few colours
    // the reduction has no reason to lose anything.
    ASSERT_TRUE(RunTool({"convert", "-size", "600x600", "xc:black", "-fill", "white", "-draw",
                         "rectangle 300,0 599,299", "-fill", "red", "-draw", "rectangle 0,300 299,599",
                         "-fill", "blue", "-draw", "rectangle 300,300 599,599", "-depth", "8", strSource})
                    .Succeeded());
    const CPixelGrid source = ReadPnm(strSource);
    ASSERT_EQ(source.nWidth, 600);
    auto pColour = ColourImageOf(source);
    CCountingSink mapped;
    auto pPalette = pColour->ConvertToPalette(&mapped);
    ASSERT_NE(pPalette, nullptr);
    // Progress is counted in rows, and the picture has 600.
    EXPECT_EQ(mapped.m_nTotal, 600);
    EXPECT_EQ(pPalette->GetPixelKind(), CRasterImage::pixelPalette);
    const std::vector<uint8_t> palette = PaletteOf(*pPalette);
    std::set<std::vector<uint8_t>> leading;
    // A set is compared because the order of the four used entries is left open. Blue comes first,
    // so {0, 0, 255} is red.
    for (int i = 0; i < 4; ++i)
        leading.insert({palette.begin() + i * 4, palette.begin() + i * 4 + 3});
    EXPECT_EQ(leading,
              (std::set<std::vector<uint8_t>>{{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {255, 0, 0}}));
    // Entries that no pixel needs are filled with white.
    for (int i = 4; i < 256; ++i)
        EXPECT_EQ(std::vector<uint8_t>(palette.begin() + i * 4, palette.begin() + i * 4 + 3),
                  (std::vector<uint8_t>{255, 255, 255}))
            << i;

    CCountingSink expanded;
    // The cast relies on the pixel kind checked above.
    auto pBack = static_cast<CPaletteImage&>(*pPalette).ToColorImage(&expanded);
    EXPECT_EQ(expanded.m_nTotal, 600);
    EXPECT_EQ(pBack->GetPixelKind(), CRasterImage::pixelColor);
    WritePnm(dir.File("back.ppm"), ReadGrid(*pBack, 24, 0, 0), true);
    // The AE metric counts differing pixels and goes to the error stream, which is why m_strErrors
    // is read; null: discards the difference picture.
    const CToolRun ae = RunTool({"compare", "-metric", "AE", strSource, dir.File("back.ppm"), "null:"});
    ASSERT_TRUE(ae.Succeeded());
    EXPECT_EQ(ae.m_strErrors, "0");
}

TEST(ColorMappingImage, PaletteResizesGoThroughColourAndFillWithTheEntrysColour) {
    const std::vector<uint8_t> palette = RampWithRedAndBlue();
    CPixelGrid grid = RandomGrid(20, 10, 8, 17);
    // Leaves black, blue and grey 200. Entry 1, red, does not occur in the picture, so red in the
    // result can only be fill.
    for (uint32_t& p : grid.pixels)
        p = p % 3 == 0 ? 0 : p % 3 == 1 ? 2 : 200;
    for (bool bBicubic : {true, false}) {
        SCOPED_TRACE(bBicubic ? "bicubic" : "bilinear");
        auto pImage = PaletteImageOf(grid, palette);
        CCountingSink progress;
        // For a palette image the fill argument is an entry number; entry 1 is red.
        auto pResized = bBicubic ? pImage->ResizeBicubic(30, 30, 1, true, &progress)
                                 : pImage->ResizeBilinear(30, 30, 1, true, &progress);
        ASSERT_NE(pResized, nullptr);
        // 70 steps in all: 10 source rows expanded to colour, 30 rows resized and 30 rows reduced
        // to a palette again.
        EXPECT_EQ(progress.m_nTotal, 10 + 2 * 30);
        EXPECT_EQ(pResized->GetPixelKind(), CRasterImage::pixelPalette);

        // The same three steps by hand, with the fill now given as the colour of entry 1.
        auto pColour = pImage->ToColorImage();
        auto pColourResized = bBicubic ? pColour->ResizeBicubic(30, 30, 0xFF0000, true)
                                       : pColour->ResizeBilinear(30, 30, 0xFF0000, true);
        auto pByHand = static_cast<CColorImage&>(*pColourResized).ConvertToPalette();
        const CPixelGrid resized = Coloured(*pResized);
        EXPECT_TRUE(resized == Coloured(*pByHand));
        // Equal colours could still come from differently ordered palettes, so the indices are
        // compared as well.
        EXPECT_EQ(ReadGrid(*pResized, 8, 0, 0), ReadGrid(*pByHand, 8, 0, 0));
        // The fitted image is 30 x 15 on 7 rows of fill above and 8 below.
        EXPECT_EQ(resized.At(0, 0), 0xFF0000u);
        EXPECT_EQ(resized.At(29, 29), 0xFF0000u);
        // The centre lies in the fitted picture and shows that fill did not cover everything.
        EXPECT_NE(resized.At(15, 14), 0xFF0000u);
    }
}

TEST(ColorMappingImage, PaletteRowResamplersInterpolateColoursAndRepeatTheLastColumn) {
    CPaletteImage image;
    const std::vector<uint8_t> ramp = GreyRamp(false);
    // No rows are written: the resamplers take theirs from the caller and use only the image's
    // palette.
    ASSERT_EQ(image.Create(4, 2, ramp.data(), 0, false, false, 0, false, 0), 1);
    // Exactly sized rows, so that a read past the last column is caught.
    const std::vector<uint8_t> row0 = {0, 100, 200, 250};
    const std::vector<uint8_t> row1 = {10, 10, 10, 10};
    const uint8_t* rows[2] = {row0.data(), row1.data()};
    std::vector<uint8_t> out(8);
    // The weights 0 and 256 leave the first row alone. Doubling the width puts a midpoint after
    // each column, such as (200 + 250) / 2 = 225, and the last column is repeated.
    image.ResampleRowBilinear(out.data(), 8, rows, 4, 0, 256);
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 50, 100, 150, 200, 225, 250, 250}));
    // Equal weights average the rows: (50 + 10) / 2 = 30, and 225 with 10 gives 117.5, which
    // becomes 117.
    image.ResampleRowBilinear(out.data(), 8, rows, 4, 128, 128);
    EXPECT_EQ(out, (std::vector<uint8_t>{5, 30, 55, 80, 105, 117, 130, 130}));

    // In colours the interpolation runs per channel before the nearest entry is taken.
    std::vector<uint8_t> palette = RampWithRedAndBlue();
    CPaletteImage coloured;
    ASSERT_EQ(coloured.Create(2, 1, palette.data(), 0, false, false, 0, false, 0), 1);
    const std::vector<uint8_t> redBlue = {1, 2};
    const uint8_t* pair[2] = {redBlue.data(), redBlue.data()};
    std::vector<uint8_t> two(2);
    // Source and target are equally wide, so nothing is mixed across columns and both entries come
    // back.
    coloured.ResampleRowBilinear(two.data(), 2, pair, 2, 128, 128);
    EXPECT_EQ(two, (std::vector<uint8_t>{1, 2}));
    // The four pointers name one row, so weights that add up to one leave its colours unchanged.
    const uint8_t* quad[4] = {redBlue.data(), redBlue.data(), redBlue.data(), redBlue.data()};
    const int distances[4] = {256, 0, 256, 512};
    coloured.ResampleRowBicubic(two.data(), 2, quad, 2, distances, 1);
    EXPECT_EQ(two, (std::vector<uint8_t>{1, 2}));
    std::vector<uint8_t> four(4);
    coloured.ResampleRowBicubic(four.data(), 4, quad, 2, distances, 1);
    // Only the ends are fixed: the pixels between them may mix red and blue and land on another
    // entry.
    EXPECT_EQ(four.front(), 1);
    EXPECT_EQ(four.back(), 2);
}

TEST(ColorMappingImage, ReductionOfAPlasmaIsAsCloseAsImageMagicksOwn) {
    CTempDir dir;
    const std::string strSource = dir.File("plasma.ppm");
    ASSERT_TRUE(
        RunTool({"convert", "-seed", "4711", "-size", "1100x700", "plasma:fractal", "-depth", "8", strSource})
            .Succeeded());
    // Dithering is off because it trades a larger error per pixel for a better look, which would
    // make the comparison uneven.
    ASSERT_TRUE(RunTool({"convert", strSource, "-dither", "None", "-colors", "256", "-depth", "8",
                         dir.File("im.ppm")})
                    .Succeeded());
    const CPixelGrid source = ReadPnm(strSource);
    ASSERT_EQ(source.nWidth, 1100);
    // The colour image is a temporary and is gone after this line, so the palette image has to
    // stand on its own.
    auto pPalette = ColourImageOf(source)->ConvertToPalette();
    const double ours = Rmse(source, Coloured(*pPalette));
    const double theirs = Rmse(source, ReadPnm(dir.File("im.ppm")));
    // A quarter more error is allowed: if theirs is 4.0, ours may be up to 5.0.
    EXPECT_LE(ours, 1.25 * theirs) << ours << " against " << theirs;
}

TEST(ColorMappingImage, ASourceThatCannotBeReadRaisesNotSupported) {
    CColorImage colour;
    ASSERT_EQ(colour.Create(4, 4, nullptr, 0, false, false, 0, false, 0), 1);
    // Create succeeded, but no rows were ever put in, so there is nothing to read.
    EXPECT_THROW(colour.ConvertToPalette(), CNotSupportedException);
    CPaletteImage palette;
    const std::vector<uint8_t> ramp = GreyRamp(false);
    ASSERT_EQ(palette.Create(4, 4, ramp.data(), 0, false, false, 0, false, 0), 1);
    EXPECT_THROW(palette.ToColorImage(), CNotSupportedException);
    // The resize needs the colour form first and so fails with the same exception.
    EXPECT_THROW(palette.ResizeBicubic(8, 8, 0, false), CNotSupportedException);
}
