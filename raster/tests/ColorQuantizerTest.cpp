/*
 * Feeds small rows of blue, green, red pixels to CColorQuantizer and compares the resulting
 * palette and colour map with worked values. QuantizeRow calls Init, AddRows, Build,
 * GetPaletteQuad and CreateColorMap in that order, and the tests read the CBuilt it returns. Two
 * tests call the class directly, for SnapToGrey and for the answers given before Build.
 */
#include "raster/ColorQuantizer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// quads has four bytes per entry: blue, green, red and 0. pMap is used after the quantizer that
// made it is gone, as that is a local of QuantizeRow.
struct CBuilt {
    std::vector<uint8_t> quads;
    int nCount = 0;
    std::unique_ptr<CColorLookup> pMap;
};

// One row of blue, green, red pixels added nTimes; the palette and map after Build.
CBuilt QuantizeRow(const std::vector<uint8_t>& row, int nColours, int64_t nTimes = 1) {
    CColorQuantizer quantizer;
    const int32_t nWidth = int32_t(row.size() / 3);
    // With 0 as the third argument, AddRows can take up to 1 << 20 rows from a buffer that holds a
    // single one.
    EXPECT_EQ(quantizer.Init(1, nWidth, 0, nColours), 1);
    for (int64_t n = nTimes; n > 0; n -= 1 << 20)
        quantizer.AddRows(row.data(), int32_t(std::min<int64_t>(n, 1 << 20)));
    EXPECT_EQ(quantizer.Build(1), 1);
    CBuilt built;
    built.quads.assign(256 * 4, 0xEE);
    built.nCount = quantizer.GetPaletteQuad(built.quads.data());
    built.pMap = quantizer.CreateColorMap();
    return built;
}

std::vector<uint8_t> Entry(const CBuilt& built, int i) {
    return {built.quads.begin() + i * 4, built.quads.begin() + i * 4 + 4};
}

} // namespace

TEST(ColorQuantizer, SmallImagesGiveTheirColoursAndWhiteBeyond) {
    struct Case {
        const char* name;
        std::vector<uint8_t> pixel; // blue, green, red
        std::vector<uint8_t> entry0;
    };
    // In the first case 101 is halved to 50 and gives 100, 51 gives 25 and then 50, and the even
    // 200 survives. In the white case 254 and 255 both come back as 254 and are raised to 255; a 3
    // comes back as 2 and is lowered to 0.
    const std::vector<Case> cases = {
        {"one colour halved and doubled", {101, 51, 200}, {100, 50, 200, 0}},
        {"black", {0, 0, 0}, {0, 0, 0, 0}},
        {"white", {254, 255, 254}, {255, 255, 255, 0}},
        {"the 3 and 253 rules", {2, 254, 60}, {0, 255, 60, 0}},
        {"252 stays", {3, 252, 60}, {0, 252, 60, 0}},
        {"grey snapping", {120, 121, 122}, {121, 121, 121, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> row;
        for (int i = 0; i < 5; ++i)
            row.insert(row.end(), c.pixel.begin(), c.pixel.end());
        const CBuilt built = QuantizeRow(row, 8);
        EXPECT_EQ(built.nCount, 8) << c.name;
        EXPECT_EQ(Entry(built, 0), c.entry0) << c.name;
        for (int i = 1; i < 8; ++i)
            EXPECT_EQ(Entry(built, i), (std::vector<uint8_t>{255, 255, 255, 0})) << c.name;
        // MapRGB takes red first, the reverse of the order in memory. In the white case the eight
        // entries are alike, so 0 also fixes which duplicate wins.
        EXPECT_EQ(built.pMap->MapRGB(c.pixel[2], c.pixel[1], c.pixel[0]), 0) << c.name;
    }
}

TEST(ColorQuantizer, SnapsNearGreysPairByPair) {
    struct Case {
        std::vector<uint8_t> computed, snapped; // blue, green, red
    };
    // 40 and 45 meet at 43, their mean of 42.5 rounded up. In the third case blue and green meet
    // at 121 while red stays at 124.
    const std::vector<Case> cases = {
        {{120, 121, 122}, {121, 121, 121}}, {{100, 104, 140}, {102, 102, 140}},
        {{120, 122, 124}, {121, 121, 124}}, {{10, 40, 45}, {10, 43, 43}},
        {{10, 40, 70}, {10, 40, 70}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> entry = c.computed;
        CColorQuantizer::SnapToGrey(entry.data());
        EXPECT_EQ(entry, c.snapped);
    }
}

TEST(ColorQuantizer, RampSplitsAtTheMediansWhateverTheRowCount) {
    std::vector<uint8_t> row;
    for (int i = 0; i < 128; ++i)
        row.insert(row.end(), {0, 0, uint8_t(2 * i)});
    // 2^21 rows make sums that wrap 32 bits.
    for (int64_t nTimes : {int64_t(1) << 10, int64_t(1) << 21}) {
        // The reds of one row add up to 16256, so 2^21 rows reach about 3.4e10, yet the palette
        // must equal that of 2^10 rows.
        const CBuilt built = QuantizeRow(row, 3, nTimes);
        ASSERT_EQ(built.nCount, 3);
        // The three entries are the means of the reds 0..124, 126..188 and 190..254.
        EXPECT_EQ(Entry(built, 0), (std::vector<uint8_t>{0, 0, 62, 0})) << nTimes;
        EXPECT_EQ(Entry(built, 1), (std::vector<uint8_t>{0, 0, 157, 0})) << nTimes;
        EXPECT_EQ(Entry(built, 2), (std::vector<uint8_t>{0, 0, 222, 0})) << nTimes;
        EXPECT_EQ(built.pMap->MapRGB(100, 0, 0), 0);
        // 120 lies in the range averaged into entry 0 but maps to 1, being 37 from 157 and 58 from
        // 62.
        EXPECT_EQ(built.pMap->MapRGB(120, 0, 0), 1);
        EXPECT_EQ(built.pMap->MapRGB(200, 0, 0), 2);
    }
}

TEST(ColorQuantizer, MapsEveryColourToItsNearestEntry) {
    // Four far colours: each pixel and its neighbourhood map to the entry of its colour.
    const std::vector<std::vector<uint8_t>> colours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::vector<uint8_t> row;
    for (const auto& c : colours)
        for (int i = 0; i < 4; ++i)
            row.insert(row.end(), c.begin(), c.end());
    const CBuilt built = QuantizeRow(row, 16);
    for (const auto& c : colours) {
        const int32_t nIndex = built.pMap->MapRGB(c[2], c[1], c[0]);
        EXPECT_EQ(Entry(built, nIndex), (std::vector<uint8_t>{c[0], c[1], c[2], 0}));
        EXPECT_EQ(built.pMap->MapRGB(std::max(c[2] - 40, 0), std::min(c[1] + 40, 255), c[0]), nIndex);
    }
}

TEST(ColorQuantizer, RefusesColourCountsOutside3To256AndReportsBeforeBuild) {
    CColorQuantizer quantizer;
    EXPECT_EQ(quantizer.GetPaletteQuad(nullptr), -1);
    EXPECT_EQ(quantizer.Init(1, 1, 3, 2), 0);
    EXPECT_EQ(quantizer.Init(1, 1, 3, 257), 0);
    ASSERT_EQ(quantizer.Init(1, 1, 3, 256), 1);
    EXPECT_EQ(quantizer.GetPaletteRGB(nullptr), -1);
    // After Init and before Build the answer is 254, two below the 256 asked for; before Init it
    // was -1.
    EXPECT_EQ(quantizer.GetPaletteQuad(nullptr), 254);
    int32_t nCount = -1;
    EXPECT_EQ(quantizer.GetRemap(nCount), nullptr);
    EXPECT_EQ(nCount, 0);
}
