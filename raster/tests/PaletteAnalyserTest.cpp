/*
 * Checks how the palette analyser classifies palettes by structure, which map it creates for each,
 * and what those maps answer. Helpers build palettes of known structure: the cube, greys, colours
 * on a line or in a plane, and outliers. Analyse takes one through SetPalette, Build and
 * CreateColorMap in that order and returns the method number with the map, which is then queried
 * through MapRGB. The last test does this with seeded random palettes and checks rules that the
 * answers must keep.
 */
#include "raster/PaletteAnalyser.h"

#include "raster/ColorCell.h"
#include "raster/ColorMapKinds.h"
#include "raster/StandardPalette.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct CRgb {
    int r, g, b;
};

// Lays out four bytes per entry, blue first and a zero last, as SetPalette reads them.
std::vector<uint8_t> Quads(const std::vector<CRgb>& colours) {
    std::vector<uint8_t> quads;
    for (const CRgb& c : colours)
        quads.insert(quads.end(), {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), 0});
    return quads;
}

// Red runs fastest: entry 8 is {102, 51, 0}.
std::vector<CRgb> Cube() {
    std::vector<CRgb> cube;
    for (int i = 0; i < 216; ++i)
        cube.push_back({51 * (i % 6), 51 * (i / 6 % 6), 51 * (i / 36)});
    return cube;
}

// nFrom + nCount must not exceed 256, because Quads cuts each channel to a byte.
std::vector<CRgb> Greys(int nFrom, int nCount) {
    std::vector<CRgb> greys;
    for (int i = 0; i < nCount; ++i)
        greys.push_back({nFrom + i, nFrom + i, nFrom + i});
    return greys;
}

// Takes a by value, so the caller's left palette stays as it was.
std::vector<CRgb> operator+(std::vector<CRgb> a, const std::vector<CRgb>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Owns the map, which the tests go on using after the analyser and the quads inside Analyse are
// gone.
struct CAnalysed {
    int nMethod = 0;
    std::unique_ptr<CColorLookup> pMap;
};

CAnalysed Analyse(const std::vector<CRgb>& colours) {
    CPaletteAnalyser analyser;
    const std::vector<uint8_t> quads = Quads(colours);
    EXPECT_EQ(analyser.SetPalette(1, 1, 3, int(colours.size()), quads.data()), 1);
    EXPECT_EQ(analyser.Build(1), 1);
    // With a null buffer the call just reports the number of entries, which has to match the input
    // with duplicates counted.
    EXPECT_EQ(analyser.GetPaletteQuad(nullptr), int(colours.size()));
    return {analyser.Method(), analyser.CreateColorMap()};
}

// Blue 100 with pairwise different green and red.
std::vector<CRgb> BluePlane() {
    // Red falls from 255 to 3 while green rises from 0 to 252, so blue is the only value the
    // entries share.
    std::vector<CRgb> plane;
    for (int i = 0; i < 64; ++i)
        plane.push_back({255 - 4 * i, 4 * i, 100});
    return plane;
}

// Green and blue stay fixed and only red moves, which puts the colours on one line. Red fits a
// byte for up to 43 entries.
std::vector<CRgb> Lines(int nCount) {
    std::vector<CRgb> line;
    for (int i = 0; i < nCount; ++i)
        line.push_back({6 * i, 50, 100});
    return line;
}

// Two planes: blue 100 and green 200.
std::vector<CRgb> TwoPlanes() {
    // Reds run 2, 6, 10 in the first plane and 5, 9, 13 in the second, so none occurs twice and
    // only the shared blue or green can group the entries.
    std::vector<CRgb> planes;
    for (int i = 0; i < 30; ++i)
        planes.push_back({2 + 4 * i, 4 * i, 100});
    for (int i = 0; i < 30; ++i)
        planes.push_back({5 + 4 * i, 200, 150 + 3 * i});
    return planes;
}

// Each channel moves by a step of its own, so no two of these share a value in a channel. Up to 28
// of them stay within a byte.
std::vector<CRgb> Outliers(int nCount) {
    std::vector<CRgb> outliers;
    for (int i = 0; i < nCount; ++i)
        outliers.push_back({250 - 5 * i, 60 + 7 * i, 10 + 9 * i});
    return outliers;
}

// Each instance is a plain function that the case table can store as a pointer. A null map counts
// as no match.
template <typename Kind> bool Is(const CAnalysed& a) {
    return dynamic_cast<const Kind*>(a.pMap.get()) != nullptr;
}

} // namespace

TEST(PaletteAnalyser, RecognisesEachStructure) {
    std::vector<CRgb> shuffledCube = Cube();
    std::shuffle(shuffledCube.begin(), shuffledCube.end(), std::mt19937(5));
    std::vector<CRgb> ten = {{255, 0, 0},     {0, 255, 0},   {0, 0, 255},   {100, 100, 100}, {140, 140, 140},
                             {150, 110, 110}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255},   {20, 40, 200}};
    struct Case {
        const char* name;
        std::vector<CRgb> colours;
        int nMethod;
        bool (*isKind)(const CAnalysed&);
    };
    // From 2 on the methods come in pairs, the even number for a pure structure and the odd one
    // for the same with outliers. Both two-plane cases get CColorMapMixed5, so only the method
    // number tells them apart.
    const std::vector<Case> cases = {
        {"fewer than 16", ten, 1, Is<CColorMap777>},
        {"general", Outliers(20), 1, Is<CColorMap777>},
        {"cube in any order", shuffledCube, 2, Is<CColorMap666>},
        {"cube with an outlier", Cube() + std::vector<CRgb>{{10, 20, 30}}, 3, Is<CColorMapNearest>},
        {"greys", Greys(0, 256), 4, Is<CColorMapGray>},
        {"greys with a colour", Greys(0, 255) + std::vector<CRgb>{{255, 0, 0}}, 5, Is<CColorMapNearest2>},
        {"line", Lines(40), 6, Is<CColorMapMixed1>},
        {"line with outliers", Lines(40) + Outliers(5), 7, Is<CColorMapMixed2>},
        {"plane", BluePlane(), 8, Is<CColorMapMixed3>},
        {"plane with outliers", BluePlane() + Outliers(20), 9, Is<CColorMapMixed4>},
        {"two planes", TwoPlanes(), 10, Is<CColorMapMixed5>},
        {"two planes with outliers", TwoPlanes() + Outliers(3), 11, Is<CColorMapMixed5>},
    };
    for (const Case& c : cases) {
        const CAnalysed analysed = Analyse(c.colours);
        EXPECT_EQ(analysed.nMethod, c.nMethod) << c.name;
        EXPECT_TRUE(c.isKind(analysed)) << c.name;
    }
}

TEST(PaletteAnalyser, FewColoursMatchANearGreyByLuminance) {
    const std::vector<CRgb> ten = {{255, 0, 0},     {0, 255, 0},     {0, 0, 255},   {100, 100, 100},
                                   {140, 140, 140}, {150, 110, 110}, {255, 255, 0}, {0, 255, 255},
                                   {255, 0, 255},   {20, 40, 200}};
    // For {126, 118, 118} the squared distance is 704 to entry 5, 1164 to entry 4 and 1324 to
    // entry 3. Its luminance of about 120, however, lies 20 from both greys, 100 and 140.
    const CAnalysed analysed = Analyse(ten);
    ASSERT_EQ(analysed.nMethod, 1);
    // Nearest by distance would be entry 5; the two greys tie in luminance and the first wins.
    EXPECT_EQ(analysed.pMap->MapRGB(126, 118, 118), 3);
    EXPECT_EQ(analysed.pMap->MapRGB(138, 142, 140), 4);
    // This colour and the next are far from grey and go to the entry close to them: {24, 40, 196}
    // is off entry 9 by 4 in red and in blue.
    EXPECT_EQ(analysed.pMap->MapRGB(250, 6, 4), 0);
    EXPECT_EQ(analysed.pMap->MapRGB(24, 40, 196), 9);
}

TEST(PaletteAnalyser, GreyLevelsBetweenTwoGreysTakeTheUpper) {
    const CAnalysed analysed = Analyse(Greys(10, 1) + Greys(20, 1) + Greys(30, 1));
    ASSERT_EQ(analysed.nMethod, 4);
    // Level 15 is midway between 10 and 20 and goes to the upper entry, while 14 still goes to the
    // lower. Levels beyond either end take the end entry.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {14, 0}, {15, 1}, {24, 1}, {25, 2}, {255, 2}};
    for (auto [level, index] : cases)
        EXPECT_EQ(analysed.pMap->MapRGB(level, level, level), index) << level;
}

TEST(PaletteAnalyser, HueIsMeasuredFromThePlusVAxis) {
    // A full turn has 256 steps, a quarter 64. {50, 100} lies 26.57 degrees from the axis, and
    // 26.57 x 256 / 360 = 18.9 rounds to 19. {-1, 100} comes to 255.6, which rounds to 256 and has
    // to wrap to 0.
    const struct {
        int u, v, hue;
    } cases[] = {{0, 5, 0},     {0, -5, 128},  {5, 0, 64},       {-5, 0, 192},    {3, 3, 32},
                 {-3, 3, 224},  {3, -3, 96},   {-3, -3, 160},    {1, 100, 0},     {100, 1, 64},
                 {50, 100, 19}, {100, 50, 45}, {-50, -100, 147}, {50, -100, 109}, {-1, 100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CPaletteAnalyser::Hue(c.u, c.v), c.hue) << c.u << ", " << c.v;
}

TEST(PaletteAnalyser, RefusesPalettesOutside3To256AndReportsNothingBeforeBuild) {
    const std::vector<uint8_t> quads(257 * 4, 7);
    CPaletteAnalyser analyser;
    EXPECT_EQ(analyser.SetPalette(1, 1, 3, 2, quads.data()), 0);
    EXPECT_EQ(analyser.SetPalette(1, 1, 3, 257, quads.data()), 0);
    ASSERT_EQ(analyser.SetPalette(1, 1, 3, 3, quads.data()), 1);
    EXPECT_EQ(analyser.GetPaletteRGB(nullptr), -1);
    EXPECT_EQ(analyser.GetPaletteQuad(nullptr), -1);
    // Starts at -1 so that the 0 expected below proves GetRemap wrote it.
    int32_t nCount = -1;
    EXPECT_EQ(analyser.GetRemap(nCount), nullptr);
    EXPECT_EQ(nCount, 0);
    analyser.Build(1);
    std::vector<uint8_t> rgb(9, 0);
    EXPECT_EQ(analyser.GetPaletteRGB(rgb.data()), 3);
    EXPECT_EQ(rgb, std::vector<uint8_t>(9, 7));
}

// Random palettes of every structure, with duplicates: each answer is the first entry of its colour,
// and the cube answers the exact nearest entry.
TEST(PaletteAnalyser, AnswersAreFirstEntriesOfTheirColourOnRandomPalettes) {
    std::mt19937 rng(2024);
    // Gives 0 to n - 1, so n has to be above 0.
    const auto random = [&](int n) { return int(rng() % uint32_t(n)); };
    std::vector<int> methods;
    for (int nRun = 0; nRun < 20; ++nRun) {
        std::vector<CRgb> colours;
        // Twenty runs visit each of the five structures four times.
        switch (nRun % 5) {
        case 0:
            for (int i = 0, n = 3 + random(120); i < n; ++i)
                colours.push_back({random(256), random(256), random(256)});
            break;
        case 1:
            for (int i = 0, n = 10 + random(200); i < n; ++i) {
                const int v = random(256);
                colours.push_back({v, v, v});
            }
            // Of the grey runs 1, 6, 11 and 16, only the last two get a colour; the first two stay
            // pure grey.
            if (nRun > 10)
                colours.push_back({random(256), random(256), random(256)});
            break;
        case 2:
            colours = Cube();
            std::shuffle(colours.begin(), colours.end(), rng);
            // Runs 2 and 7 keep the full cube and add nothing. Runs 12 and 17 keep 150 to 215 of
            // its entries and add one to four random colours.
            colours.resize(size_t(nRun < 10 ? 216 : 150 + random(66)));
            for (int i = 0, n = nRun < 10 ? 0 : 1 + random(4); i < n; ++i)
                colours.push_back({random(256), random(256), random(256)});
            break;
        case 3:
            // At least 20 colours share blue 77, which makes a plane, with up to 29 strays. The
            // default case fixes green and blue, which makes a line.
            for (int i = 0, n = 20 + random(150); i < n; ++i)
                colours.push_back({random(256), random(256), 77});
            for (int i = 0, n = random(30); i < n; ++i)
                colours.push_back({random(256), random(256), random(256)});
            break;
        default:
            for (int i = 0, n = 20 + random(150); i < n; ++i)
                colours.push_back({random(256), 33, 200});
            for (int i = 0, n = random(10); i < n; ++i)
                colours.push_back({random(256), random(256), random(256)});
            break;
        }
        // Copies up to 19 existing entries to random places, the end included, so a duplicate can
        // land before or after its original.
        for (int i = 0, n = random(20); i < n && colours.size() < 256; ++i)
            colours.insert(colours.begin() + random(int(colours.size()) + 1),
                           colours[size_t(random(int(colours.size())))]);
        colours.resize(std::min<size_t>(colours.size(), 256));
        const CAnalysed analysed = Analyse(colours);
        methods.push_back(analysed.nMethod);
        // Tells whether no earlier entry has the same colour. An answer that named a later
        // duplicate would fail here even though its colour is right.
        const auto firstOfColour = [&](int nIndex) {
            const CRgb& c = colours[size_t(nIndex)];
            for (int i = 0; i < nIndex; ++i)
                if (colours[size_t(i)].r == c.r && colours[size_t(i)].g == c.g && colours[size_t(i)].b == c.b)
                    return false;
            return true;
        };
        const std::vector<uint8_t> quads = Quads(colours);
        for (int k = 0; k < 3000; ++k) {
            const int r = random(256), g = random(256), b = random(256);
            const int32_t nIndex = analysed.pMap->MapRGB(r, g, b);
            ASSERT_TRUE(nIndex >= 0 && nIndex < int(colours.size())) << nRun;
            ASSERT_TRUE(firstOfColour(nIndex)) << nRun << " method " << analysed.nMethod;
            // Exact nearness is asked of the pure cube only. Distances are compared and not
            // indices, so the check doesn't depend on where an entry sits.
            if (analysed.nMethod == 2) {
                int32_t nBest = EntryDistance(&quads[0], r, g, b);
                for (size_t i = 1; i < colours.size(); ++i)
                    nBest = std::min(nBest, EntryDistance(&quads[i * 4], r, g, b));
                ASSERT_EQ(EntryDistance(&quads[size_t(nIndex) * 4], r, g, b), nBest) << nRun;
            }
        }
    }
    // The runs reached the cube, the grey ramp and a structure of shared channel values.
    for (int nMethod : {2, 4})
        EXPECT_NE(std::find(methods.begin(), methods.end(), nMethod), methods.end()) << nMethod;
    // Methods from 6 up are the line and plane structures. Without these last checks the loop
    // could pass without having met them.
    EXPECT_TRUE(std::any_of(methods.begin(), methods.end(), [](int m) { return m >= 6; }));
}
