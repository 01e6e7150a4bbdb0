/*
 * Checks the transforms that expand palette indices, adjust colours and map pixels to palette
 * indices. ParamsFor builds the TransformParams for Setup, a test changes the fields it is about,
 * and Apply, AdjustPixel or MapPixel is then compared with fixed figures. Setup has to come before
 * those calls, because they work with the parameters it was given; a lookup of the caller's own is
 * attached ahead of it.
 */
#include "raster/ColorAdjust.h"
#include "raster/PaletteColorAdjust.h"
#include "raster/PaletteExpander.h"
#include "raster/StandardPalette.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint8_t> StandardEntries() {
    std::vector<uint8_t> entries;
    for (const CStandardColour& c : kStandardPalette)
        entries.insert(entries.end(), {c.nBlue, c.nGreen, c.nRed, 0});
    return entries;
}

// The params hold a pointer into palette, not a copy, so a vector with entries must outlive their
// use. An empty one gives a count of 0.
TransformParams ParamsFor(int32_t nWidth, const std::vector<uint8_t>& palette) {
    TransformParams params;
    params.rows = 1;
    params.width = nWidth;
    params.bitsPerPixel = 24;
    params.paletteCount = int32_t(palette.size() / 4);
    params.palette = palette.data();
    return params;
}

// The red channel's table, read through one row of 256 pixels whose red runs 0..255.
std::vector<int> RedTable(const TransformParams& given) {
    // The width is forced to 256 on a copy, so the caller's params stay as they are. Apply then
    // works in place, with the same row as source and target.
    TransformParams params = given;
    params.width = 256;
    CColorAdjust adjust;
    EXPECT_EQ(adjust.Setup(params), 1);
    std::vector<uint8_t> row(256 * 3, 0);
    for (int i = 0; i < 256; ++i)
        row[size_t(i) * 3 + 2] = uint8_t(i);
    adjust.Apply(row.data(), row.data());
    std::vector<int> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(row[size_t(i) * 3 + 2]);
    return table;
}

} // namespace

TEST(PaletteExpander, IndicesBecomeBlueGreenRedBytes) {
    const std::vector<uint8_t> palette = {1, 2, 3, 0, 4, 5, 6, 0};
    CPaletteExpander expander;
    ASSERT_EQ(expander.Setup(ParamsFor(2, palette)), 1);
    const uint8_t indices[2] = {0, 1};
    uint8_t out[7] = {0, 0, 0, 0, 0, 0, 0xEE};
    EXPECT_EQ(expander.Apply(out, indices), 2);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 7), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0xEE}));
    ASSERT_EQ(expander.Setup(ParamsFor(0, palette)), 1);
    EXPECT_EQ(expander.Apply(out, indices), 0);
}

TEST(ColorAdjust, NeutralValuesCopyRowsByteForByte) {
    CColorAdjust adjust;
    ASSERT_EQ(adjust.Setup(ParamsFor(4, {})), 1);
    EXPECT_FALSE(adjust.IsActive());
    const std::vector<uint8_t> row = {0, 1, 2, 127, 128, 129, 253, 254, 255, 9, 99, 199};
    // One byte longer than the row, so that the 0xEE at the end reveals a write past the fourth
    // pixel.
    std::vector<uint8_t> out(row.size() + 1, 0xEE);
    adjust.Apply(out.data(), row.data());
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), row);
    EXPECT_EQ(out.back(), 0xEE);
}

TEST(ColorAdjust, TablesFollowBrightnessContrastAndGamma) {
    struct Case {
        const char* name;
        int brightness, contrast, gamma;
        std::vector<std::pair<int, int>> entries; // value -> table entry
    };
    // Brightness 0, 49, 51 and 100 shift by -127, -2, +3 and +128. Contrast 0, 75 and 100 multiply
    // the distance from 127 by 0, 2 and 100, so 126 becomes 27 and 125 falls to -73, clamped to 0.
    // With the three combined, gamma takes 128 to 64, brightness 60 to 90, and contrast 60 to (90
    // - 127) * 1.25 + 127 = 80.75, so 81. In the last case 200 becomes 328 and then 227.5, so 228;
    // a clamp after brightness would give 191.
    const std::vector<Case> cases = {
        {"brightness 0", 0, 50, 100, {{0, 0}, {127, 0}, {200, 73}, {255, 128}}},
        {"brightness 100", 100, 50, 100, {{0, 128}, {127, 255}, {100, 228}}},
        {"brightness 51", 51, 50, 100, {{0, 3}, {100, 103}, {254, 255}}},
        {"brightness 49", 49, 50, 100, {{0, 0}, {1, 0}, {100, 98}, {255, 253}}},
        {"contrast 0", 50, 0, 100, {{0, 127}, {128, 127}, {255, 127}}},
        {"contrast 100", 50, 100, 100, {{125, 0}, {126, 27}, {127, 127}, {128, 227}, {129, 255}}},
        {"contrast 75", 50, 75, 100, {{127, 127}, {137, 147}, {107, 87}}},
        {"gamma 50", 50, 50, 50, {{128, 64}, {0, 0}, {255, 255}}},
        {"gamma 0 is neutral", 50, 50, 0, {{128, 128}, {7, 7}}},
        // gamma first, then brightness, then contrast, one clamp at the end
        {"all three in order", 60, 60, 50, {{128, 81}, {255, 255}}},
        {"no clamp between the steps", 100, 25, 100, {{200, 228}}},
    };
    for (const Case& c : cases) {
        TransformParams params = ParamsFor(256, {});
        // Index 0 is the red channel, the one RedTable reads.
        params.brightness[0] = c.brightness;
        params.contrast[0] = c.contrast;
        params.gamma[0] = c.gamma;
        const std::vector<int> table = RedTable(params);
        for (auto [value, entry] : c.entries)
            EXPECT_EQ(table[size_t(value)], entry) << c.name << " at " << value;
    }
}

TEST(ColorAdjust, WhiteThenBlackThenNearGrey) {
    struct Case {
        const char* name;
        int white, black, floor, tolerance;
        int r, g, b;
        int er, eg, eb;
    };
    // A black point of 255 also catches the 255s just written by the white step, which proves the
    // order. For near greys, blue 249 is 9 from red 240 and passes the tolerance of 10, while 251
    // is 11 away and fails. Green and blue are 14 apart in the passing case, so that distance does
    // not decide.
    const std::vector<Case> cases = {
        {"white point", 200, 0, 255, 0, 210, 220, 205, 255, 255, 255},
        {"one channel below white", 200, 0, 255, 0, 210, 199, 205, 210, 199, 205},
        {"black after white", 200, 255, 255, 0, 210, 220, 205, 0, 0, 0},
        {"near grey to white", 255, 0, 230, 10, 240, 235, 249, 255, 255, 255},
        {"too far from grey", 255, 0, 230, 10, 240, 235, 251, 240, 235, 251},
        {"below the grey floor", 255, 0, 230, 10, 229, 229, 229, 229, 229, 229},
    };
    for (const Case& c : cases) {
        TransformParams params = ParamsFor(1, {});
        for (int k = 0; k < 3; ++k) {
            params.whitePoint[k] = c.white;
            params.blackPoint[k] = c.black;
        }
        params.greyFloor = c.floor;
        params.greyTolerance = c.tolerance;
        CColorAdjust adjust;
        adjust.Setup(params);
        EXPECT_TRUE(adjust.IsActive()) << c.name;
        int r = c.r, g = c.g, b = c.b;
        adjust.AdjustPixel(r, g, b);
        EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({c.er, c.eg, c.eb})) << c.name;
    }
}

TEST(PaletteColorAdjust, StandardPaletteMapsThroughTheCubeAndItsExtras) {
    const std::vector<uint8_t> standard = StandardEntries();
    CPaletteColorAdjust adjust;
    ASSERT_EQ(adjust.Setup(ParamsFor(1, standard)), 1);
    EXPECT_TRUE(adjust.HasCube());
    EXPECT_TRUE(adjust.HasExtras());
    EXPECT_EQ(adjust.MapPixel(255, 255, 255), 215);
    // The cube alone would give 172 for this grey, as the next test shows; the extras give 222.
    EXPECT_EQ(adjust.MapPixel(192, 192, 192), 222);
    EXPECT_EQ(adjust.MapPixel(0, 0, 0), 0);
    // The cube index is red + 6 * green + 36 * blue in steps of 51, here 1, 2 and 3 steps.
    EXPECT_EQ(adjust.MapPixel(51, 102, 153), 1 + 12 + 108);
    EXPECT_EQ(adjust.MapPixel(190, 0, 0), 216);
    EXPECT_EQ(adjust.MapPixel(66, 60, 0), 233); // red+green at 64
}

TEST(PaletteColorAdjust, ACubeFollowedByOtherColoursUsesTheCubeAlone) {
    std::vector<uint8_t> palette = StandardEntries();
    palette.resize(216 * 4);
    palette.insert(palette.end(), {10, 20, 30, 0, 192, 192, 192, 0});
    CPaletteColorAdjust adjust;
    ASSERT_EQ(adjust.Setup(ParamsFor(1, palette)), 1);
    EXPECT_TRUE(adjust.HasCube());
    EXPECT_FALSE(adjust.HasExtras());
    // Entry 216 is exactly this colour, but it is passed over: in the cube 30 rounds to step 1,
    // and 20 and 10 round to step 0. The grey below skips entry 217 in the same way.
    EXPECT_EQ(adjust.MapPixel(30, 20, 10), 1);
    EXPECT_EQ(adjust.MapPixel(192, 192, 192), 4 + 24 + 144);
}

TEST(PaletteColorAdjust, SearchesThePaletteLowestIndexOnTies) {
    const std::vector<uint8_t> palette = {0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 20, 0};
    TransformParams params = ParamsFor(5, palette);
    CPaletteColorAdjust adjust;
    ASSERT_EQ(adjust.Setup(params), 1);
    EXPECT_FALSE(adjust.HasCube());
    // blue, green, red pixels
    const uint8_t row[15] = {0, 0, 15, 0, 0, 25, 0, 0, 20, 0, 0, 255, 0, 0, 0};
    uint8_t out[5] = {};
    adjust.Apply(out, row);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{0, 1, 1, 2, 0}));
}

TEST(PaletteColorAdjust, RefusesMoreThan256Entries) {
    const std::vector<uint8_t> palette(257 * 4, 0);
    CPaletteColorAdjust adjust;
    TransformParams params = ParamsFor(1, palette);
    EXPECT_EQ(adjust.Setup(params), 0);
    // The pointer still leads to 257 entries, so the answers here depend on the count alone.
    params.paletteCount = -1;
    EXPECT_EQ(adjust.Setup(params), 0);
    params.paletteCount = 256;
    EXPECT_EQ(adjust.Setup(params), 1);
}

TEST(PaletteColorAdjust, AnAttachedLookupAnswersForThePalette) {
    struct CConstantLookup : CColorLookup {
        int32_t MapRGB(int, int, int) const override { return 7; }
    };
    const std::vector<uint8_t> standard = StandardEntries();
    CPaletteColorAdjust adjust;
    // Ownership passes to adjust, and the lookup has to survive the Setup that follows. The cube
    // would have answered 215 for white.
    adjust.SetLookup(std::make_unique<CConstantLookup>());
    ASSERT_EQ(adjust.Setup(ParamsFor(1, standard)), 1);
    EXPECT_EQ(adjust.MapPixel(255, 255, 255), 7);
}
