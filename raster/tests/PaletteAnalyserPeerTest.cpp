/*
 * Measures how closely the analyser's colour map reproduces a picture, with ImageMagick's remap as
 * the yardstick. One generated picture is mapped by MappedByAnalyser and by the convert tool,
 * first to a palette chosen from the picture and then to the built-in standard palette, and the
 * two mean squared errors are compared.
 */
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/PaletteAnalyser.h"
#include "raster/StandardPalette.h"
#include "raster/tests/Pnm.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The length of a drives the loop, so b must have at least as many pixels.
double MeanSquaredError(const CPixelGrid& a, const CPixelGrid& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const double d = double((a.pixels[i] >> shift) & 0xFF) - double((b.pixels[i] >> shift) & 0xFF);
            sum += d * d;
        }
    return sum / double(a.pixels.size() * 3);
}

// The image mapped through the analyser's map of the palette (pixel values 0x00RRGGBB).
CPixelGrid MappedByAnalyser(const CPixelGrid& image, const std::vector<uint32_t>& palette) {
    // An entry takes four bytes, blue first, so 0x112233 becomes 33 22 11 00. The order has to
    // stay that of the palette, because the index from MapRGB is used on the palette itself.
    std::vector<uint8_t> quads;
    for (uint32_t p : palette)
        quads.insert(quads.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), 0});
    CPaletteAnalyser analyser;
    EXPECT_EQ(
        analyser.SetPalette(image.nHeight, image.nWidth, image.nWidth * 3, int(palette.size()), quads.data()),
        1);
    analyser.Build(1);
    const auto pMap = analyser.CreateColorMap();
    CPixelGrid mapped = image;
    for (uint32_t& p : mapped.pixels)
        p = palette[size_t(pMap->MapRGB(int(p >> 16), int((p >> 8) & 0xFF), int(p & 0xFF)))];
    return mapped;
}

} // namespace

TEST(PaletteAnalyserPeer, MapsAsCloselyAsImageMagicksRemap) {
    CTempDir dir;
    const std::string strSource = dir.File("plasma.ppm");
    ASSERT_TRUE(
        RunTool({"convert", "-seed", "4711", "-size", "1100x700", "plasma:fractal", "-depth", "8", strSource})
            .Succeeded());
    // -unique-colors leaves one pixel per colour, so the picture read back is the palette itself,
    // with 256 entries at most. Dithering is off here and in the remap, because it spreads errors
    // to neighbours and a map of single pixels does not.
    ASSERT_TRUE(RunTool({"convert", strSource, "-dither", "None", "-colors", "256", "-unique-colors",
                         "-depth", "8", dir.File("chosen.ppm")})
                    .Succeeded());
    const CPixelGrid source = ReadPnm(strSource);
    ASSERT_EQ(source.nWidth, 1100);
    std::vector<uint32_t> standard;
    for (const CStandardColour& c : kStandardPalette)
        standard.push_back(uint32_t(c.nRed) << 16 | uint32_t(c.nGreen) << 8 | c.nBlue);
    WritePnm(dir.File("standard.ppm"), CPixelGrid{int32_t(standard.size()), 1, standard}, true);
    for (const char* pszPalette : {"chosen.ppm", "standard.ppm"}) {
        SCOPED_TRACE(pszPalette);
        const CPixelGrid palette = ReadPnm(dir.File(pszPalette));
        ASSERT_GE(palette.pixels.size(), 3u);
        ASSERT_TRUE(RunTool({"convert", strSource, "-dither", "None", "-remap", dir.File(pszPalette),
                             "-depth", "8", dir.File("remapped.ppm")})
                        .Succeeded());
        const double ours = MeanSquaredError(source, MappedByAnalyser(source, palette.pixels));
        const double theirs = MeanSquaredError(source, ReadPnm(dir.File("remapped.ppm")));
        // Up to a quarter more error than ImageMagick's is accepted, so the map need not find the
        // exact nearest entry.
        EXPECT_LE(ours, 1.25 * theirs) << ours << " against " << theirs;
    }
}
