/*
 * Checks pasting by computing the expected picture independently on plain grids. Pasted applies
 * Combined to the pixels the source covers, and the outcome is compared with what ReadGrid returns
 * after PasteImage or PastePixels. For images shown inverted or mirrored, the starting grid is
 * read back after the toggle, so the expectation is in terms of what is shown. Other tests cover
 * refusals at the edges, palette translation and the row order of raw blocks.
 */
#include "raster/tests/ImagePixels.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The visible result of each mode on pixel values of the given mask.
uint32_t Combined(int nMode, uint32_t d, uint32_t s, uint32_t nMask) {
    // Modes 4 to 6 invert the target, combine, and invert back; by De Morgan and the rules of xor
    // they equal modes 8, 7 and 3. With d = 0xF0 and s = 0xCC, mode 4 gives ~(0x0F & 0xCC) = 0xF3,
    // as does 0xF0 | 0x33 in mode 8.
    const std::function<uint32_t(uint32_t, uint32_t)> ops[] = {
        [](uint32_t, uint32_t s) { return s; },           [](uint32_t d, uint32_t s) { return d & s; },
        [](uint32_t d, uint32_t s) { return d | s; },     [](uint32_t d, uint32_t s) { return d ^ s; },
        [](uint32_t d, uint32_t s) { return ~(~d & s); }, [](uint32_t d, uint32_t s) { return ~(~d | s); },
        [](uint32_t d, uint32_t s) { return ~(~d ^ s); }, [](uint32_t d, uint32_t s) { return d & ~s; },
        [](uint32_t d, uint32_t s) { return d | ~s; },    [](uint32_t d, uint32_t s) { return d ^ ~s; },
    };
    // The ~ operator also sets the bits above the pixel width, so the mask cuts them off. Modes
    // past 9 leave the target as it is, which also keeps the index inside the table.
    return nMode <= 9 ? ops[nMode](d, s) & nMask : d;
}

CPixelGrid Pasted(const CPixelGrid& target, const CPixelGrid& source, int32_t x0, int32_t y0, int nMode,
                  uint32_t nMask) {
    // Nothing is clipped here: the source must lie wholly inside the target.
    CPixelGrid out = target;
    for (int32_t y = 0; y < source.nHeight; ++y)
        for (int32_t x = 0; x < source.nWidth; ++x) {
            uint32_t& p = out.pixels[size_t(y0 + y) * size_t(out.nWidth) + size_t(x0 + x)];
            p = Combined(nMode, p, source.At(x, y), nMask);
        }
    return out;
}

} // namespace

TEST(ImagePaste, EveryModeGivesItsVisibleResultShownNormallyAndInverted) {
    const struct {
        CRasterImage::PixelKind kind;
        // Grey runs to mode 10 as well, which must change nothing.
        int nModes;
        bool bInverted;
    } cases[] = {{CRasterImage::pixelGray, 11, false},
                 {CRasterImage::pixelColor, 10, false},
                 {CRasterImage::pixelColor, 10, true},
                 {CRasterImage::pixelMono, 10, false},
                 {CRasterImage::pixelMono, 10, true}};
    for (const auto& c : cases) {
        const int nBits = BitsOf(c.kind);
        const uint32_t nMask = nBits == 24 ? 0xFFFFFF : (1u << nBits) - 1;
        const CPixelGrid target = RandomGrid(600, 560, nBits, 1);
        const CPixelGrid source = RandomGrid(301, 190, nBits, 2);
        const auto palette = PaletteFor(c.kind);
        for (int nMode = 0; nMode < c.nModes; ++nMode) {
            SCOPED_TRACE(std::to_string(nBits) + " bits, mode " + std::to_string(nMode) +
                         (c.bInverted ? ", inverted" : ""));
            auto pTarget = ImageFromGrid(c.kind, target, palette);
            if (c.bInverted)
                pTarget->ToggleInvert();
            const CPixelGrid shown = ReadGrid(*pTarget, nBits, 0, 0);
            auto pSource = ImageFromGrid(c.kind, source, palette);
            // The source covers columns 250 to 550 and rows 370 to 559, so it crosses the cell
            // edge at 512 both ways and ends on the last row.
            ASSERT_EQ(pTarget->PasteImage({250, 370}, *pSource, nullptr, nMode), 1);
            ASSERT_TRUE(ReadGrid(*pTarget, nBits, 0, 0) == Pasted(shown, source, 250, 370, nMode, nMask));
        }
    }
}

TEST(ImagePaste, APastePastTheEdgeChangesNothing) {
    const CPixelGrid target = RandomGrid(600, 560, 8, 1);
    const CPixelGrid source = RandomGrid(301, 190, 8, 2);
    const auto ramp = GreyRamp(false);
    auto pTarget = ImageFromGrid(CRasterImage::pixelGray, target, ramp);
    auto pSource = ImageFromGrid(CRasterImage::pixelGray, source, ramp);
    // 300 + 301 = 601 is one column too many and 371 + 190 = 561 one row too many; 299 and 370
    // would just fit.
    EXPECT_EQ(pTarget->PasteImage({300, 370}, *pSource, nullptr, 0), 0);
    EXPECT_EQ(pTarget->PasteImage({299, 371}, *pSource, nullptr, 0), 0);
    EXPECT_EQ(pTarget->PasteImage({-1, 0}, *pSource, nullptr, 0), 0);
    EXPECT_EQ(pTarget->PastePixels({0, 0, 601, 1}, std::vector<uint8_t>(604).data(), nullptr, 0), 0);
    EXPECT_TRUE(ReadGrid(*pTarget, 8, 0, 0) == target);
    auto pColour = ImageFromGrid(CRasterImage::pixelColor, RandomGrid(4, 4, 24, 3), {});
    EXPECT_EQ(pTarget->PasteImage({0, 0}, *pColour, nullptr, 0), 0); // another pixel width
}

TEST(ImagePaste, ASourceOfAnotherPaletteIsTranslated) {
    std::vector<uint8_t> ours = GreyRamp(false);
    std::vector<uint8_t> theirs = GreyRamp(true); // entry i is grey 255 - i
    const CPixelGrid target = RandomGrid(40, 30, 8, 4);
    const CPixelGrid source = RandomGrid(10, 5, 8, 5);
    auto pTarget = ImageFromGrid(CRasterImage::pixelPalette, target, ours);
    auto pSource = ImageFromGrid(CRasterImage::pixelPalette, source, theirs);
    ASSERT_EQ(pTarget->PasteImage({3, 4}, *pSource, nullptr, 0), 1);
    // Source entry p shows grey 255 - p, which the target's ramp holds at entry 255 - p.
    CPixelGrid translated = source;
    for (auto& p : translated.pixels)
        p = 255 - p;
    EXPECT_TRUE(ReadGrid(*pTarget, 8, 0, 0) == Pasted(target, translated, 3, 4, 0, 0xFF));
    // The target's own palette must come through the paste unchanged.
    EXPECT_TRUE(pTarget->MapPaletteQuads(ours.data(), 256).empty());
}

TEST(ImagePaste, AMirroredImageTakesThePasteWhereItShowsIt) {
    const CPixelGrid target = RandomGrid(600, 30, 24, 6);
    const CPixelGrid source = RandomGrid(100, 10, 24, 7);
    auto pTarget = ImageFromGrid(CRasterImage::pixelColor, target, {});
    pTarget->ToggleMirror();
    const CPixelGrid shown = ReadGrid(*pTarget, 24, 0, 0);
    auto pSource = ImageFromGrid(CRasterImage::pixelColor, source, {});
    // A shown column x is stored column 599 - x, so 450 to 549 land on 149 down to 50.
    ASSERT_EQ(pTarget->PasteImage({450, 5}, *pSource, nullptr, 0), 1);
    EXPECT_TRUE(ReadGrid(*pTarget, 24, 0, 0) == Pasted(shown, source, 450, 5, 0, 0xFFFFFF));
}

TEST(ImagePaste, PixelsComeInBitmapOrder) {
    const CPixelGrid target = RandomGrid(20, 10, 8, 8);
    const CPixelGrid source = RandomGrid(7, 3, 8, 9);
    const auto ramp = GreyRamp(false);
    auto pTarget = ImageFromGrid(CRasterImage::pixelGray, target, ramp);
    std::vector<uint8_t> block(8 * 3);
    // Bottom row first, with eight bytes a row for seven pixels: source row 0 starts at byte 16.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 7; ++x)
            block[size_t(2 - y) * 8 + size_t(x)] = uint8_t(source.At(x, y));
    ASSERT_EQ(pTarget->PastePixels({5, 6, 12, 9}, block.data(), nullptr, 3), 1);
    EXPECT_TRUE(ReadGrid(*pTarget, 8, 0, 0) == Pasted(target, source, 5, 6, 3, 0xFF));
}
