// Rows written with every pending turn, mirroring and row order, and read at every rotation, against
// naive turns of the same pixels, for all four image kinds.

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/Pnm.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const CRasterImage::PixelKind kKinds[] = {CRasterImage::pixelMono, CRasterImage::pixelGray,
                                          CRasterImage::pixelPalette, CRasterImage::pixelColor};
// Neither side is a multiple of 512, so there are 3 x 2 cells with a last column of 76 and a last
// row of 188 pixels, and turns must place partial cells. 1100 is no multiple of 8 either: a
// mirrored 1-bit row has to shift its pixels within the bytes.
constexpr int32_t kWidth = 1100;
constexpr int32_t kHeight = 700;

} // namespace

// Create is given the turn and the mirroring, so they apply to the rows as they are filed, and the
// reading at rotation 0 adds no turn of its own. Each kind goes through 4 * 2 * 2 = 16
// combinations with the same source.
TEST(RasterImageTurns, WritingFilesTheImageAsItIsToBeShown) {
    for (CRasterImage::PixelKind kind : kKinds) {
        const int nBits = BitsOf(kind);
        const CPixelGrid source = RandomGrid(kWidth, kHeight, nBits, uint32_t(kind) + 1);
        for (int nRotation : {0, 90, 180, 270})
            for (bool bMirror : {false, true})
                for (int nRowOrder : {0, 1}) {
                    SCOPED_TRACE(std::to_string(nBits) + " bits, kind " + std::to_string(kind) +
                                 ", rotation " + std::to_string(nRotation) + (bMirror ? ", mirrored" : "") +
                                 ", row order " + std::to_string(nRowOrder));
                    auto pImage = NewImage(kind);
                    const auto palette = PaletteFor(kind);
                    ASSERT_EQ(pImage->Create(kWidth, kHeight, palette.data(), nRotation, false, bMirror, 0,
                                             false, nRowOrder),
                              1);
                    WriteGrid(*pImage, source, nBits, nRowOrder, uint32_t(nRotation + nRowOrder));
                    ASSERT_EQ(pImage->EndPutRows(true), 1);
                    // The mirroring is still reported after the commit, and reading gives the
                    // mirrored picture. RotateQuarter, further down, clears it instead.
                    EXPECT_TRUE(pImage->IsMirrored() == bMirror);
                    ASSERT_TRUE(ReadGrid(*pImage, nBits, 0, 0) == Turned(source, nRotation, bMirror));
                }
    }
}

TEST(RasterImageTurns, ReadingTurnsTheRowsOnTheWayOut) {
    for (CRasterImage::PixelKind kind : kKinds) {
        const int nBits = BitsOf(kind);
        const CPixelGrid source = RandomGrid(kWidth, kHeight, nBits, uint32_t(kind) + 11);
        auto pImage = NewImage(kind);
        const auto palette = PaletteFor(kind);
        ASSERT_EQ(pImage->Create(kWidth, kHeight, palette.data(), 0, false, false, 0, false, 0), 1);
        WriteGrid(*pImage, source, nBits, 0, 3);
        pImage->EndPutRows(true);
        // One stored image serves all eight readings, so a reading that changed the cells would
        // spoil the ones after it. The row order is told to ReadGrid and does not change the
        // expected picture.
        for (int nRotation : {0, 90, 180, 270})
            for (int nRowOrder : {0, 1}) {
                SCOPED_TRACE(std::to_string(nBits) + " bits, kind " + std::to_string(kind) + ", rotation " +
                             std::to_string(nRotation) + ", row order " + std::to_string(nRowOrder));
                ASSERT_TRUE(ReadGrid(*pImage, nBits, nRotation, nRowOrder) ==
                            Turned(source, nRotation, false));
            }
    }
}

TEST(RasterImageTurns, RotateQuarterTurnsTheStoredCells) {
    for (CRasterImage::PixelKind kind : kKinds) {
        const int nBits = BitsOf(kind);
        const CPixelGrid source = RandomGrid(kWidth, kHeight, nBits, uint32_t(kind) + 21);
        for (int nAngle : {90, 180, 270}) {
            SCOPED_TRACE(std::to_string(nBits) + " bits, kind " + std::to_string(kind) + ", angle " +
                         std::to_string(nAngle));
            // A new image for each angle, because RotateQuarter changes the stored cells and a
            // second turn would add to the first.
            auto pImage = NewImage(kind);
            const auto palette = PaletteFor(kind);
            ASSERT_EQ(pImage->Create(kWidth, kHeight, palette.data(), 0, false, false, 0, false, 0), 1);
            WriteGrid(*pImage, source, nBits, 0, 5);
            pImage->EndPutRows(true);
            // Set before the turn, so the expected picture is the source mirrored first and then
            // turned. At 90 and 270 the other order would give a different picture.
            pImage->ToggleMirror();
            ASSERT_EQ(pImage->RotateQuarter(nAngle), 1);
            EXPECT_FALSE(pImage->IsMirrored()); // the mirroring went into the cells
            ASSERT_TRUE(ReadGrid(*pImage, nBits, 0, 0) == Turned(source, nAngle, true));
            EXPECT_EQ(pImage->RotateQuarter(45), 0);
        }
    }
}

TEST(RasterImageTurns, QuarterTurnsAndMirroringMatchImageMagick) {
    // ImageMagick turns clockwise and RotateQuarter counterclockwise, so 90 here is 270 there. The
    // mirrored case uses a half turn, where mirroring before or after gives the same picture.
    const struct {
        int nAngle;
        bool bMirror;
        const char* pszMagick;
    } cases[] = {{90, false, "-rotate 270"},
                 {180, false, "-rotate 180"},
                 {270, false, "-rotate 90"},
                 {180, true, "-flop -rotate 180"}};
    // P5 and P6 carry 8-bit grey and 24-bit colour samples, which match the pixel values of these
    // two kinds directly.
    for (CRasterImage::PixelKind kind : {CRasterImage::pixelGray, CRasterImage::pixelColor}) {
        const int nBits = BitsOf(kind);
        const bool bColour = nBits == 24;
        const CPixelGrid grid = RandomGrid(700, 530, nBits, 31);
        CTempDir dir;
        const std::string strIn = dir.File(bColour ? "in.ppm" : "in.pgm");
        WritePnm(strIn, grid, bColour);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.pszMagick) + (bColour ? " colour" : " grey"));
            const std::string strOut = dir.File(bColour ? "out.ppm" : "out.pgm");
            // The output name is the same for each case of a kind, so a failed run has to stop the
            // test before the previous case's picture is compared.
            ASSERT_TRUE(RunTool(ToolArgs("convert", strIn, Words(c.pszMagick), strOut)).Succeeded());
            auto pImage = NewImage(kind);
            const auto palette = PaletteFor(kind);
            ASSERT_EQ(pImage->Create(700, 530, palette.data(), 0, false, false, 0, false, 0), 1);
            WriteGrid(*pImage, grid, nBits, 0, 2);
            pImage->EndPutRows(true);
            if (c.bMirror)
                pImage->ToggleMirror();
            ASSERT_EQ(pImage->RotateQuarter(c.nAngle), 1);
            // ReadPnm gives an empty grid for a file it cannot take, which differs from the turned
            // picture and fails here.
            EXPECT_TRUE(ReadGrid(*pImage, nBits, 0, 0) == ReadPnm(strOut));
        }
    }
}
