/*
 * Checks rotation by small angles, with and without smoothing. Colour and grey results are
 * compared with ImageMagick's, a palette image with its own colour copy turned by the same angle,
 * and the last test covers the angles at which Rotate merely copies or throws. Rotate returns a
 * new image of the source's size, so grids can be compared pixel by pixel. It also has to end its
 * reading of the source, even when it throws, which IsReading shows.
 */
#include "common/NotSupportedException.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/tests/CountingSink.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/Pnm.h"
#include "raster/tests/TurnCover.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// The mean difference of the channels over the pixels the turned picture covers.
double MeanDifference(const CPixelGrid& a, const CPixelGrid& b, double angle, int nChannels) {
    double dSum = 0;
    int64_t nCount = 0;
    for (int32_t y = 0; y < a.nHeight; ++y)
        for (int32_t x = 0; x < a.nWidth; ++x) {
            // Uncovered pixels hold background in both grids and would pull the mean down, hiding
            // real differences.
            if (!Covered(angle, a.nWidth, a.nHeight, x, y, 2))
                continue;
            for (int c = 0; c < nChannels; ++c)
                dSum += std::abs(int((a.At(x, y) >> (8 * c)) & 0xFF) - int((b.At(x, y) >> (8 * c)) & 0xFF));
            nCount += nChannels;
        }
    // nCount counts channels, not pixels. With nothing covered the result is 1e9, which fails the
    // caller's upper limit; a 0 would pass without a single comparison.
    return nCount ? dSum / double(nCount) : 1e9;
}

} // namespace

TEST(ImageRotate, AgreesWithImageMagick) {
    CTempDir dir;
    for (bool bColour : {true, false}) {
        const std::string strIn = dir.File(bColour ? "in.ppm" : "in.pgm");
        ASSERT_TRUE(RunTool(ToolArgs("convert", Words("-seed 44 -size 1100x700 plasma:fractal"),
                                     Words(bColour ? "" : "-colorspace Gray"), "-depth", "8", strIn))
                        .Succeeded());
        const CPixelGrid source = ReadPnm(strIn);
        ASSERT_EQ(source.nWidth, 1100);
        const auto kind = bColour ? CRasterImage::pixelColor : CRasterImage::pixelGray;
        auto pImage = ImageFromGrid(kind, source, GreyRamp(false));
        for (double a : {3.0, -3.0, 7.0, -7.0}) {
            const std::string strOut = dir.File(bColour ? "out.ppm" : "out.pgm");
            // ImageMagick turns clockwise for positive angles and Rotate the other way, hence -a.
            // It also enlarges the canvas to hold the corners, while Rotate keeps 1100 x 700, so
            // the centre is cut back to that size. The first +repage drops the canvas offset,
            // against which the crop would otherwise be placed.
            ASSERT_TRUE(RunTool({"convert", strIn, "-background", "white", "-rotate", std::to_string(-a),
                                 "+repage", "-gravity", "center", "-crop", "1100x700+0+0", "+repage", strOut})
                            .Succeeded());
            const CPixelGrid reference = ReadPnm(strOut);
            ASSERT_EQ(reference.nWidth, 1100);
            ASSERT_EQ(reference.nHeight, 700);
            for (bool bSmooth : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << (bColour ? "colour " : "grey ") << a << (bSmooth ? " smooth" : ""));
                CCountingSink progress;
                auto pTurned = pImage->Rotate(a, bSmooth, &progress);
                ASSERT_NE(pTurned, nullptr);
                EXPECT_EQ(progress.m_nTotal, 700);
                // The same source is turned eight times, so each call has to leave it ready for
                // the next.
                EXPECT_FALSE(pImage->IsReading());
                const CPixelGrid turned = ReadGrid(*pTurned, BitsOf(kind), 0, 0);
                ASSERT_EQ(turned.pixels.size(), reference.pixels.size());
                const double dMean = MeanDifference(turned, reference, a, bColour ? 3 : 1);
                // The mean is in levels of 0 to 255. Unsmoothed turning moves whole pixels without
                // blending, so it is given the wider limit.
                EXPECT_LE(dMean, bSmooth ? 1.5 : 5);
            }
        }
    }
}

TEST(ImageRotate, PaletteSamplesMapToTheNearestEntry) {
    // The 216-colour cube, then black again.
    std::vector<uint8_t> palette(256 * 4, 0);
    // Entry i is counted in base six with byte 2 running fastest: entry 200 has the digits 5, 3, 2
    // and holds 255, 153, 102 in bytes 0, 1, 2. Entries 216 to 255 stay zero.
    for (size_t i = 0; i < 216; ++i) {
        palette[i * 4] = uint8_t(51 * (i / 36));
        palette[i * 4 + 1] = uint8_t(51 * (i / 6 % 6));
        palette[i * 4 + 2] = uint8_t(51 * (i % 6));
    }
    auto colourOf = [&](uint32_t nIndex) {
        const uint8_t* p = &palette[nIndex * 4];
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    };
    // Takes the smallest sum of squared channel differences. Neighbouring cube levels are 51
    // apart, an odd number, so no whole value lies midway between two and the nearest colour is
    // unique, whatever the search order.
    auto nearest = [&](uint32_t nColour) {
        uint32_t nBest = 0;
        int nBestDistance = 1 << 30;
        for (uint32_t i = 0; i < 256; ++i) {
            int d = 0;
            for (int c = 0; c < 24; c += 8) {
                const int e = int((nColour >> c) & 0xFF) - int((colourOf(i) >> c) & 0xFF);
                d += e * e;
            }
            if (d < nBestDistance) {
                nBestDistance = d;
                nBest = i;
            }
        }
        return colourOf(nBest);
    };
    CTempDir dir;
    ASSERT_TRUE(RunTool({"convert", "-seed", "8", "-size", "300x200", "plasma:fractal", "-depth", "8",
                         dir.File("in.ppm")})
                    .Succeeded());
    CPixelGrid grid = ReadPnm(dir.File("in.ppm"));
    ASSERT_EQ(grid.nWidth, 300);
    // Dividing by 51 cuts each channel down to one of six levels. Pixel 0x6699FF has blue 5, green
    // 3 and red 2, so it becomes 5 x 36 + 3 x 6 + 2 = 200, the entry with that very colour.
    for (uint32_t& p : grid.pixels) // red in the high byte, blue the low, as the cube counts
        p = (p & 0xFF) / 51 * 36 + ((p >> 8) & 0xFF) / 51 * 6 + ((p >> 16) & 0xFF) / 51;
    auto pImage = ImageFromGrid(CRasterImage::pixelPalette, grid, palette);
    auto pColour = static_cast<CPaletteImage&>(*pImage).ToColorImage();
    ASSERT_NE(pColour, nullptr);
    for (double a : {5.0, -2.5}) {
        SCOPED_TRACE(a);
        // Smoothing has to blend colours, not indices, and then map each blend to an entry. The
        // colour copy turned by the same angle supplies the blends to expect.
        auto pTurned = pImage->Rotate(a, true);
        auto pColourTurned = pColour->Rotate(a, true);
        ASSERT_NE(pTurned, nullptr);
        ASSERT_NE(pColourTurned, nullptr);
        ASSERT_EQ(pTurned->GetPixelKind(), CRasterImage::pixelPalette);
        const CPixelGrid indices = ReadGrid(*pTurned, 8, 0, 0);
        const CPixelGrid colours = ReadGrid(*pColourTurned, 24, 0, 0);
        ASSERT_EQ(indices.pixels.size(), colours.pixels.size());
        int nBlends = 0;
        for (size_t i = 0; i < colours.pixels.size(); ++i) {
            // Compares colours and not indices, because black sits at 0 and again from 216 on, and
            // either index is right.
            ASSERT_EQ(colourOf(indices.pixels[i]), nearest(colours.pixels[i])) << i;
            nBlends += nearest(colours.pixels[i]) != colours.pixels[i];
        }
        EXPECT_GT(nBlends, 1000); // the samples are blends, not moved entries
    }
}

TEST(ImageRotate, TinyAnglesCopyAndLargeOnesLeaveWhiteCorners) {
    for (auto kind : {CRasterImage::pixelMono, CRasterImage::pixelGray, CRasterImage::pixelPalette,
                      CRasterImage::pixelColor}) {
        for (bool bSmooth : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(kind) << (bSmooth ? " smooth" : ""));
            const int nBits = BitsOf(kind);
            const CPixelGrid grid = RandomGrid(100, 80, nBits, 3);
            auto pImage = ImageFromGrid(kind, grid);
            CCountingSink progress;
            // At 0.2 degrees the result is the unchanged picture, yet progress still has to reach
            // all 80 rows.
            auto pCopy = pImage->Rotate(0.2, bSmooth, &progress);
            ASSERT_NE(pCopy, nullptr);
            EXPECT_EQ(ReadGrid(*pCopy, nBits, 0, 0), grid);
            EXPECT_EQ(progress.m_nTotal, 80);

            // The tangent of 7 degrees is 0.123, just under the limit of 1/8; that of 8 degrees is
            // 0.141, so the call further down throws.
            auto pTurned = pImage->Rotate(7, bSmooth);
            ASSERT_NE(pTurned, nullptr);
            const CPixelGrid turned = ReadGrid(*pTurned, nBits, 0, 0);
            // The corners are compared as colours, since the pixel value that means white depends
            // on the kind. The mask drops the top byte.
            for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 79}, {99, 79}})
                EXPECT_EQ(uint32_t(pTurned->PaletteColour(int32_t(turned.At(x, y)))) & 0xFFFFFF, 0xFFFFFFu)
                    << x << ", " << y;

            EXPECT_THROW(pImage->Rotate(8, bSmooth), CNotSupportedException); // past a tangent of 1/8
            EXPECT_FALSE(pImage->IsReading());
        }
    }
}
