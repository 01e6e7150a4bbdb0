/*
 * Checks palette handling and block scaling on small images. The first two tests see how an image
 * maps foreign colours to its own entries, when it accepts a replacement table, and how that table
 * combines with inversion. The other two call the scaling routines directly on hand-made blocks,
 * shrinking one that holds a lone dark pixel and enlarging a 2 x 2 pattern.
 */
#include "raster/tests/ImagePixels.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Entries(std::initializer_list<uint32_t> colours) {
    std::vector<uint8_t> palette(256 * 4, 0);
    size_t i = 0;
    for (uint32_t c : colours) { // 0x00RRGGBB
        // Stored as blue, green, red, zero: 0x123456 becomes 56 34 12 00. Entries not listed stay
        // black.
        palette[i * 4] = uint8_t(c);
        palette[i * 4 + 1] = uint8_t(c >> 8);
        palette[i * 4 + 2] = uint8_t(c >> 16);
        ++i;
    }
    return palette;
}

} // namespace

TEST(ImagePalette, MapsAnotherPaletteFromItsFirstDifference) {
    const auto ours = Entries({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    CPaletteImage image;
    ASSERT_EQ(image.Create(4, 4, ours.data(), 0, false, false, 0, false, 0), 1);
    // An empty table means the palettes agree and no pixel needs translating.
    EXPECT_TRUE(image.MapPaletteQuads(ours.data(), 4).empty());
    // 0x0000FE has no exact match and goes to the near blue at 2, 0xFEFEFE goes to the white at 3,
    // and the exact green moves from 3 to 1.
    const auto theirs = Entries({0xFF0000, 0x0000FE, 0xFEFEFE, 0x00FF00});
    const std::vector<uint32_t> table = image.MapPaletteQuads(theirs.data(), 4);
    ASSERT_GE(table.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(table.begin(), table.begin() + 4), std::vector<uint32_t>({0, 2, 3, 1}));
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFEFEFE}; // red in the low byte
    const std::vector<uint32_t> byColour = image.MapPaletteColours(colours, 3);
    ASSERT_GE(byColour.size(), 3u);
    EXPECT_EQ(std::vector<uint32_t>(byColour.begin(), byColour.begin() + 3),
              std::vector<uint32_t>({0, 1, 3}));
}

TEST(ImagePalette, OnlyAPaletteImageTakesANewPaletteAndOnlyBeforeItsRows) {
    const auto ramp = GreyRamp(false);
    const auto other = Entries({0x123456, 0x654321});
    CGrayImage grey;
    ASSERT_EQ(grey.Create(4, 4, ramp.data(), 0, false, false, 0, false, 0), 1);
    EXPECT_EQ(grey.ReplacePalette(other.data()), 0);
    CPaletteImage image;
    ASSERT_EQ(image.Create(4, 4, ramp.data(), 0, false, false, 0, false, 0), 1);
    ASSERT_EQ(image.ReplacePalette(other.data()), 1);
    EXPECT_EQ(image.GetDibInfo()->Colour(0), 0x123456u);
    const std::vector<uint8_t> row(4 * 4, 1);
    ASSERT_EQ(image.AppendRows(row.data(), 1), 1);
    // While rows are being put the table is refused; once EndPutRows has run it is accepted again.
    EXPECT_EQ(image.ReplacePalette(ramp.data()), 0);
    image.EndPutRows(true);
    image.ToggleInvert();
    // The new table is given in uninverted terms and the inversion is applied on top: entry 0 of
    // the ramp is black and reads 0xFFFFFF until the next toggle.
    ASSERT_EQ(image.ReplacePalette(ramp.data()), 1);
    EXPECT_EQ(image.GetDibInfo()->Colour(0), 0xFFFFFFu); // shown inverted
    image.ToggleInvert();
    EXPECT_EQ(image.GetDibInfo()->Colour(0), 0u);
}

TEST(ImagePalette, ScaledBlocksKeepTheInkOfTheKind) {
    // Four rows of eight pixels with one dark pixel in the top-left group of 4 x 2.
    const struct {
        CRasterImage::PixelKind kind;
        int nShrinkMode;
        uint32_t nPaper, nInk;
        uint32_t nExpected; // the top-left pixel of the 2 x 2 result
    } cases[] = {
        {CRasterImage::pixelColor, 2, 0xFFFFFF, 0x000000, 0x000000},
        {CRasterImage::pixelColor, 3, 0xFFFFFF, 0x000000, 0xFFFFFF},
        {CRasterImage::pixelColor, 1, 0xFFFFFF, 0x000000, 0xFFFFFF},
        {CRasterImage::pixelGray, 2, 255, 0, 0},
        {CRasterImage::pixelGray, 3, 255, 0, 255},
        {CRasterImage::pixelMono, 2, 0, 1, 1},
        {CRasterImage::pixelMono, 3, 0, 1, 0},
    };
    // Each result pixel stands for 4 x 2 = 8 source pixels. In mode 2 one dark pixel in eight
    // decides the result; in the cases for modes 1 and 3 the paper wins.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " mode " + std::to_string(c.nShrinkMode));
        auto pImage = NewImage(c.kind);
        const auto palette = PaletteFor(c.kind);
        ASSERT_EQ(pImage->Create(8, 4, palette.data(), 0, false, false, c.nShrinkMode, false, 0), 1);
        const int nBits = BitsOf(c.kind);
        const int32_t nStride = pImage->Prototype().RowStride(8);
        std::vector<uint8_t> block(size_t(nStride) * 4, 0);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 8; ++x)
                SetPixelAt(&block[size_t(y * nStride)], nBits, x, x == 1 && y == 0 ? c.nInk : c.nPaper);
        const std::vector<uint8_t> scaled = pImage->ScaledBlock(block.data(), 8, 4, 2, 2);
        // The returned buffer holds one row more than the two asked for.
        EXPECT_EQ(scaled.size(), size_t(3) * size_t(pImage->Prototype().RowStride(2)));
        EXPECT_EQ(PixelAt(scaled.data(), nBits, 0), c.nExpected);
        EXPECT_EQ(PixelAt(scaled.data(), nBits, 1), c.nPaper);
    }
}

TEST(ImagePalette, ABlockGrowsBySampling) {
    CGrayImage image;
    const auto ramp = GreyRamp(false);
    ASSERT_EQ(image.Create(4, 4, ramp.data(), 0, false, false, 2, false, 0), 1);
    // Each source row is two pixels and two bytes of padding. Although the image has shrink mode
    // 2, growing blends nothing: each pixel is repeated as a 2 x 2 block.
    const std::vector<uint8_t> src = {1, 2, 0, 0, 3, 4, 0, 0};
    std::vector<uint8_t> dst(4 * 4, 0);
    image.ShrinkBlock(dst.data(), 4, 4, src.data(), 2, 2, 2);
    EXPECT_EQ(dst, std::vector<uint8_t>({1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
}
