/*
 * Checks which palette index the colour maps return for a colour. The tables are filled so that
 * the answer tells where it came from: a running number names the cell that was read, a constant
 * names the table. Maps that weigh several candidates also get a palette, from which the distances
 * follow. Tables and palette are set before the first MapRGB call.
 */
#include "raster/ColorCell.h"
#include "raster/ColorMapKinds.h"

#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// Entries: 0 black, 1 red 100, 2 red 200, 3 blue 40.
std::vector<uint8_t> SmallPalette() {
    // Entries are four bytes with blue first, so offset 2 is red and offset 0 is blue. Entries
    // from 4 on are black like entry 0.
    std::vector<uint8_t> palette(1024, 0);
    palette[1 * 4 + 2] = 100;
    palette[2 * 4 + 2] = 200;
    palette[3 * 4 + 0] = 40;
    return palette;
}

std::vector<int32_t> Table7Of(int32_t nValue) {
    // With one value in all cells the table's candidate is known whatever the colour.
    return std::vector<int32_t>(size_t(kCellCount), nValue);
}

std::vector<int32_t> CubeLevels() {
    std::vector<int32_t> levels(256);
    // Rounds to the nearest multiple of 51: 25 gives level 0, 26 gives 1 and 255 gives 280 / 51 =
    // 5.
    for (int i = 0; i < 256; ++i)
        levels[size_t(i)] = (i + 25) / 51;
    return levels;
}

} // namespace

TEST(ColorMap, HistogramMapReadsTheCellOfTheColour) {
    auto table = std::vector<int32_t>(size_t(kCellCount));
    // Each cell holds its own number, so MapRGB returns the cell it looked up.
    std::iota(table.begin(), table.end(), 0);
    CHistogramColorMap map(table);
    CColorMap777 map777;
    map777.SetTable7(table);
    for (const CColorLookup* pMap : std::initializer_list<const CColorLookup*>{&map, &map777}) {
        EXPECT_EQ(pMap->MapRGB(10, 20, 30), pMap->MapRGB(11, 21, 31));
        // Channels are halved to 7 bits, with blue highest: 30, 20, 10 become 15, 10, 5, which is
        // cell 247045.
        EXPECT_EQ(pMap->MapRGB(10, 20, 30), 15 * 16384 + 10 * 128 + 5);
        EXPECT_NE(pMap->MapRGB(10, 20, 30), pMap->MapRGB(12, 20, 30));
    }
}

TEST(ColorMap, CubeMapTakesTheLevelOfEachChannel) {
    std::vector<int32_t> index(256, 0);
    // Six levels in three channels make 216 cells; starting at 1000 keeps table entries apart from
    // bare cell numbers.
    std::iota(index.begin(), index.begin() + 216, 1000);
    CColorMap666 map;
    map.SetLevelTable(CubeLevels().data());
    map.SetIndexTable(index.data());
    // Red 26 is level 1, green 25 level 0 and blue 255 level 5, so the result is 1000 + 1 + 180 =
    // 1181.
    EXPECT_EQ(map.MapRGB(26, 25, 255), 1000 + 1 + 0 * 6 + 5 * 36);
    EXPECT_EQ(map.MapRGB(255, 255, 255), 1215);
}

TEST(ColorMap, GreyMapsRoundTheLuminanceTheirOwnWay) {
    std::vector<int32_t> index(256);
    std::iota(index.begin(), index.end(), 0);
    const std::vector<uint8_t> palette = SmallPalette();
    CColorMapGray grey;
    grey.SetIndexTable(index.data());
    CColorMapNearest2 nearest2;
    nearest2.SetIndexTable(index.data());
    nearest2.SetPalette(palette.data());
    // The 7-bit table's answer (red 200) is far, so the grey table's entry 3 (blue 40) wins.
    nearest2.SetTable7(Table7Of(2));
    // With the usual blue weight of 0.114 the luminance is about 3.65; this map answers 4, the
    // next one looks up 3.
    EXPECT_EQ(grey.MapRGB(0, 0, 32), 4);
    EXPECT_EQ(nearest2.MapRGB(0, 0, 32), 3);
}

TEST(ColorMap, CombinedMapsKeepTheirFirstCandidateOnTies) {
    // Entries 1 (red 100) and 2 (red 200) are equally far from red 150.
    const std::vector<uint8_t> palette = SmallPalette();
    std::vector<uint8_t> plane0(65536, 2);
    std::vector<uint8_t> plane1(65536, 1);
    std::vector<int32_t> cube(256, 2);
    CColorMapNearest nearest;
    nearest.SetPalette(palette.data());
    nearest.SetTable7(Table7Of(1));
    nearest.SetLevelTable(CubeLevels().data());
    nearest.SetIndexTable(cube.data());
    CColorMapMixed2 mixed2;
    CColorMapMixed4 mixed4;
    for (CColorMap* pMap : std::initializer_list<CColorMap*>{&mixed2, &mixed4}) {
        pMap->SetPalette(palette.data());
        pMap->SetTable7(Table7Of(1));
        pMap->SetPlaneTables(plane0.data(), plane1.data());
    }
    // Both entries are 50 away. Table 7 offers entry 1 and is kept, though the cube or the first
    // plane offers entry 2.
    EXPECT_EQ(nearest.MapRGB(150, 0, 0), 1);
    EXPECT_EQ(mixed2.MapRGB(150, 0, 0), 1);
    EXPECT_EQ(mixed4.MapRGB(150, 0, 0), 1);
    // ...and take the structured answer when it is strictly nearer.
    EXPECT_EQ(nearest.MapRGB(190, 0, 0), 2);
    EXPECT_EQ(mixed4.MapRGB(190, 0, 0), 2);

    // Mixed5: the two plane candidates tie and the first is kept; without skipping, table7 ties win.
    std::vector<uint8_t> first(65536, 1);
    std::vector<uint8_t> second(65536, 2);
    CColorMapMixed5 mixed5;
    mixed5.SetPalette(palette.data());
    mixed5.SetTable7(Table7Of(0));
    mixed5.SetPlaneTables(first.data(), second.data());
    mixed5.SetDescriptor(0, {2, 1, 1});
    mixed5.SetDescriptor(1, {2, 0, 2});
    mixed5.SetSkipTable7(true);
    EXPECT_EQ(mixed5.MapRGB(150, 0, 0), 1);
    EXPECT_EQ(mixed5.MapRGB(190, 0, 0), 2);
    mixed5.SetSkipTable7(false);
    // With table 7 back in play its black entry fits exactly; at red 150 it is 150 away and loses
    // to entry 1.
    EXPECT_EQ(mixed5.MapRGB(0, 0, 0), 0);
    EXPECT_EQ(mixed5.MapRGB(150, 0, 0), 1);
}

TEST(ColorMap, PlaneAndLineMapsIndexBySelectedChannels) {
    std::vector<uint8_t> plane(65536, 0);
    plane[size_t(7 * 256 + 9)] = 5; // sel1 = red 7, sel2 = green 9
    plane[7] = 6;
    CColorMapMixed3 mixed3;
    mixed3.SetPlaneTables(plane.data(), plane.data());
    // Channel numbers follow the byte order: 0 blue, 1 green, 2 red.
    mixed3.SetChannels(2, 1);
    CColorMapMixed1 mixed1;
    mixed1.SetPlaneTables(plane.data(), plane.data());
    mixed1.SetChannels(0, 0);
    EXPECT_EQ(mixed3.MapRGB(7, 9, 100), 5);
    // Swapping red and green reads cell 9 * 256 + 7, which is 0.
    EXPECT_EQ(mixed3.MapRGB(9, 7, 100), 0);
    EXPECT_EQ(mixed1.MapRGB(100, 100, 7), 6);

    // Mixed5 descriptors: kind 1 reads A x 256 + B, any other kind A alone.
    const std::vector<uint8_t> palette = SmallPalette();
    std::vector<uint8_t> second(65536, 0);
    second[200] = 2;
    CColorMapMixed5 mixed5;
    mixed5.SetPalette(palette.data());
    mixed5.SetTable7(Table7Of(0));
    mixed5.SetPlaneTables(plane.data(), second.data());
    mixed5.SetDescriptor(0, {2, 1, 1});
    mixed5.SetDescriptor(1, {2, 1, 2});
    // The first descriptor reads cell 200 * 256 + 9 and gets black; the second uses red alone,
    // reads cell 200 and finds the exact match.
    EXPECT_EQ(mixed5.MapRGB(200, 9, 0), 2);
}
