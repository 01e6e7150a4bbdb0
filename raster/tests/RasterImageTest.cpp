/*
 * Drives the image classes through their public calls and checks sizes, refusals, colours and
 * stored pixels. Create cuts the picture into cells and opens a writing session, AppendRows takes
 * blocks of rows, and EndPutRows(true) commits them. BeginRead and ReadRows work after that, and
 * EndPutRows closes a reading session too, so one image either writes or reads. Pixel checks
 * compare with random grids, where a misplaced cell or row shows up that a plain fill would hide.
 */
#include "raster/BicubicWeights.h"
#include "raster/tests/CountingSink.h"
#include "raster/tests/ImagePixels.h"

#include <gtest/gtest.h>
#include <string>

TEST(RasterImage, CutsTheImageIntoCellsOf512) {
    // The counts round up: 1000 columns need cells of 512 and 488, 513 need a second cell for one
    // pixel, and 1025 rows are 512 + 512 + 1.
    const struct {
        int32_t nWidth, nHeight, nAcross, nDown;
    } cases[] = {{1000, 600, 2, 2}, {512, 512, 1, 1}, {513, 1, 2, 1}, {1, 1025, 1, 3}};
    for (const auto& c : cases) {
        CGrayImage image;
        const auto ramp = GreyRamp(false);
        ASSERT_EQ(image.Create(c.nWidth, c.nHeight, ramp.data(), 0, false, false, 0, false, 0), 1);
        EXPECT_EQ(image.CellsAcross(), c.nAcross);
        EXPECT_EQ(image.CellsDown(), c.nDown);
    }
    CColorImage image;
    ASSERT_EQ(image.Create(1000, 600, nullptr, 0, false, false, 0, false, 0), 1);
    WriteGrid(image, RandomGrid(1000, 600, 24, 1), 24, 0, 1);
    image.EndPutRows(true);
    // Cells are numbered row by row, so 3 is the lower right one of the 2 x 2 table. It is cut off
    // at the picture's edge, 488 x 88 pixels.
    EXPECT_EQ(image.Cell(3)->Rect(), (CDeviceRect{512, 512, 1000, 600}));
}

TEST(RasterImage, BicubicWeightsFollowTheKernel) {
    // Distances and weights both count in 256ths: 128 is half a pixel, and 0.625 * 256 = 160.
    EXPECT_EQ(BicubicWeight(0, 0), 256);
    EXPECT_EQ(BicubicWeight(256, 0), 0);
    EXPECT_EQ(BicubicWeight(128, 0), 160); // K(0.5) = 0.625
    // 512 is a distance of two pixels, where the kernel ends, so the weight is nil whatever the
    // other distance is.
    for (int i = 0; i <= 512; ++i)
        EXPECT_EQ(BicubicWeight(i, 512), 0);
}

TEST(RasterImage, RefusesSizesThatCannotBeHeld) {
    // At 24 bits a row of INT32_MAX pixels needs over six billion bytes, more than an int32_t
    // holds. The "too large" size has rows that can be counted, but even at 1 bit they take 2^26
    // bytes each, 2^46 in all.
    const struct {
        const char* pszName;
        int32_t nWidth, nHeight;
        int nRotation;
    } cases[] = {{"no width", 0, 10, 0},
                 {"no height", 10, 0, 0},
                 {"negative", -1, 5, 0},
                 {"row bytes overflow", INT32_MAX, 2, 0},
                 {"too large", 1 << 29, 1 << 20, 0},
                 {"rotation 45", 10, 10, 45}};
    for (CRasterImage::PixelKind kind :
         {CRasterImage::pixelMono, CRasterImage::pixelGray, CRasterImage::pixelColor}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.pszName) + ", kind " + std::to_string(kind));
            auto pImage = NewImage(kind);
            const auto palette = PaletteFor(kind);
            EXPECT_EQ(
                pImage->Create(c.nWidth, c.nHeight, palette.data(), c.nRotation, false, false, 0, false, 0),
                0);
            EXPECT_FALSE(pImage->IsWriting());
        }
    }
    // An indexed image needs its palette at Create; a colour image takes null, as in the tests
    // around this one.
    CGrayImage noPalette;
    EXPECT_EQ(noPalette.Create(4, 4, nullptr, 0, false, false, 0, false, 0), 0);
}

TEST(RasterImage, RowTransfersAreRefusedOutsideTheirSessions) {
    CGrayImage image;
    const auto ramp = GreyRamp(false);
    ASSERT_EQ(image.Create(600, 1000, ramp.data(), 0, false, false, 0, false, 0), 1);
    // One row more than the image holds, so that the calls with 1001 rows have a buffer of the
    // size they name.
    std::vector<uint8_t> rows(600 * 1001, 7);
    EXPECT_EQ(image.AppendRows(rows.data(), 1001), 0); // past the height
    EXPECT_EQ(image.BeginRead(0, 0), 0);               // still writing
    // A refused block must leave the row position alone: all 1000 rows still fit after the 1001
    // were turned down. ReadRows is held to the same below.
    ASSERT_EQ(image.AppendRows(rows.data(), 1000), 1000);
    image.EndPutRows(true);
    EXPECT_EQ(image.AppendRows(rows.data(), 1), 0); // not writing
    EXPECT_EQ(image.BeginRead(45, 0), 0);
    ASSERT_EQ(image.BeginRead(0, 0), 1);
    EXPECT_EQ(image.AppendRows(rows.data(), 1), 0); // reading is no writing
    EXPECT_EQ(image.ReadRows(rows.data(), 1001), 0);
    EXPECT_EQ(image.ReadRows(rows.data(), 1000), 1000);
    EXPECT_EQ(image.ReadRows(rows.data(), 1), 0);
    EXPECT_EQ(image.EndPutRows(true), 1);
    EXPECT_EQ(image.EndPutRows(true), 0); // nothing open
}

TEST(RasterImage, AnImageWhoseWritingWasThrownAwayCannotBeRead) {
    CColorImage image;
    ASSERT_EQ(image.Create(700, 1100, nullptr, 0, false, false, 0, false, 0), 1);
    WriteGrid(image, RandomGrid(700, 600, 24, 3), 24, 0, 2); // the first band row is filed
    EXPECT_EQ(image.EndPutRows(false), 0);
    EXPECT_EQ(image.BeginRead(0, 0), 0);
    EXPECT_EQ(image.RotateQuarter(90), 0);
}

TEST(RasterImage, ACopyIsIdleWhateverStateItsSourceIsIn) {
    const CPixelGrid grid = RandomGrid(600, 700, 8, 9);
    CPaletteImage image;
    const auto ramp = GreyRamp(false);
    ASSERT_EQ(image.Create(600, 700, ramp.data(), 0, false, false, 0, false, 0), 1);
    // The grid lies row by row from the top, so its first 600 * 600 pixels are the upper 600 rows.
    // 512 of them fill a band row and 88 are still waiting when the copy is made.
    WriteGrid(image, CPixelGrid{600, 600, {grid.pixels.begin(), grid.pixels.begin() + 600 * 600}}, 8, 0, 1);
    const auto pWhileWriting = image.Clone();
    EXPECT_FALSE(pWhileWriting->IsWriting());
    std::vector<uint8_t> row(600, 1);
    EXPECT_EQ(pWhileWriting->AppendRows(row.data(), 1), 0);
    EXPECT_EQ(pWhileWriting->BeginRead(0, 0), 0); // its last band row was never filed
    std::vector<uint8_t> rest(600 * 100);
    // A block holds its rows bottom up: i = 0 takes picture row 699 and i = 99 takes row 600.
    for (int32_t i = 0; i < 100; ++i)
        for (int32_t x = 0; x < 600; ++x)
            rest[size_t(i) * 600 + size_t(x)] = uint8_t(grid.At(x, 699 - i));
    ASSERT_EQ(image.AppendRows(rest.data(), 100), 100);
    image.EndPutRows(true);

    ASSERT_EQ(image.BeginRead(0, 0), 1);
    // One row is taken first, so that a copy which inherited the reading position would start at
    // the second row and fail the comparison below.
    ASSERT_EQ(image.ReadRows(row.data(), 1), 1);
    const auto pWhileReading = image.Clone();
    EXPECT_FALSE(pWhileReading->IsReading());
    EXPECT_EQ(pWhileReading->GetPixelKind(), CRasterImage::pixelPalette);
    image.EndPutRows(true);
    EXPECT_TRUE(ReadGrid(*pWhileReading, 8, 0, 0) == grid);
    EXPECT_TRUE(ReadGrid(image, 8, 0, 0) == grid);
}

TEST(RasterImage, ACommitAfterPartOfTheRowsKeepsThoseRows) {
    const CPixelGrid grid = RandomGrid(600, 700, 8, 13);
    for (int nRotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(nRotation);
        CGrayImage image;
        const auto ramp = GreyRamp(false);
        ASSERT_EQ(image.Create(600, 1000, ramp.data(), nRotation, false, false, 0, false, 0), 1);
        WriteGrid(image, grid, 8, 0, 4);
        ASSERT_EQ(image.EndPutRows(true), 1);
        // The expected size comes from the 700 rows written and not from the 1000 announced. At 90
        // and 270 these become 700 columns.
        const CPixelGrid expected = Turned(grid, nRotation, false);
        EXPECT_EQ(image.Width(), expected.nWidth);
        EXPECT_EQ(image.Height(), expected.nHeight);
        EXPECT_TRUE(ReadGrid(image, 8, 0, 0) == expected);
        // The cells were cut from the first corner of the source, which a half turn puts at the
        // lower right. The narrow cells therefore come first: 600 - 512 = 88 wide and 700 - 512 =
        // 188 high.
        if (nRotation == 180) { // the kept cells are the table's last, moved up by 300
            EXPECT_EQ(image.Cell(0)->Rect(), (CDeviceRect{0, 0, 88, 188}));
            EXPECT_EQ(image.Cell(3)->Rect(), (CDeviceRect{88, 188, 600, 700}));
        }
    }
}

TEST(RasterImage, AQuarterTurnWhileWritingExchangesTheSides) {
    CColorImage image;
    ASSERT_EQ(image.Create(1100, 300, nullptr, 90, false, false, 0, false, 0), 1);
    // Until the commit the table follows the rows as they come in, 1100 across in three cells.
    // EndPutRows then turns it into one across and three down.
    EXPECT_EQ(image.CellsAcross(), 3);
    WriteGrid(image, RandomGrid(1100, 300, 24, 5), 24, 0, 6);
    image.EndPutRows(true);
    EXPECT_EQ(image.Width(), 300);
    EXPECT_EQ(image.Height(), 1100);
    EXPECT_EQ(image.CellsAcross(), 1);
    EXPECT_EQ(image.CellsDown(), 3);
    EXPECT_EQ(image.RowStride(), 900);
}

TEST(RasterImage, InkAndPaperByKind) {
    CColorImage colour;
    ASSERT_EQ(colour.Create(4, 4, nullptr, 0, false, false, 2, false, 0), 1);
    EXPECT_EQ(colour.ForegroundIndex(), 0);
    EXPECT_EQ(colour.BackgroundIndex(), 0xFFFFFF);
    // Colours passed in and out have red in the low byte, while a colour pixel has blue there, so
    // the two outer bytes change places in both directions.
    EXPECT_EQ(colour.PaletteColour(0x00112233), 0x00332211);
    EXPECT_EQ(colour.NearestIndex(0x0000FF), 0xFF0000);
    EXPECT_FALSE(colour.ToggleInvert());
    EXPECT_EQ(colour.BackgroundIndex(), 0);
    EXPECT_EQ(colour.ShrinkMode(), 3);

    // In a reversed ramp a grey sits at 255 minus its usual index: red moves from 79 to 176 and
    // white from 255 to 0. Ink and paper go by index and stay at 0 and 255.
    const struct {
        bool bReversed;
        int32_t nWhite, nRed, nBackground;
    } ramps[] = {{false, 255, 79, 255}, {true, 0, 176, 255}};
    for (const auto& r : ramps) {
        CGrayImage grey;
        const auto ramp = GreyRamp(r.bReversed);
        ASSERT_EQ(grey.Create(4, 4, ramp.data(), 0, false, false, 0, false, 0), 1);
        EXPECT_EQ(grey.NearestIndex(0xFFFFFF), r.nWhite);
        EXPECT_EQ(grey.NearestIndex(0x0000FF), r.nRed);
        EXPECT_EQ(grey.ForegroundIndex(), 0);
        EXPECT_EQ(grey.BackgroundIndex(), r.nBackground);
        // A palette of 256 entries ends at index 255; the first index past it gives -1.
        EXPECT_EQ(grey.PaletteColour(256), -1);
    }

    const auto palette = WhiteBlack();
    CMonoImage mono;
    ASSERT_EQ(mono.Create(4, 4, palette.data(), 0, false, false, 0, false, 0), 1);
    EXPECT_EQ(mono.ForegroundIndex(), 1);
    EXPECT_EQ(mono.StretchMode(), 1);
    EXPECT_EQ(mono.ShrinkMode(), 2);
    CMonoImage lightKeeping;
    // With 3 as the seventh argument the ink is index 0, where 0 gave index 1 above. ToggleInvert
    // then exchanges ink and paper.
    ASSERT_EQ(lightKeeping.Create(4, 4, palette.data(), 0, false, false, 3, false, 0), 1);
    EXPECT_EQ(lightKeeping.ForegroundIndex(), 0);
    EXPECT_EQ(lightKeeping.StretchMode(), 2);
    lightKeeping.ToggleInvert();
    EXPECT_EQ(lightKeeping.ForegroundIndex(), 1);
    EXPECT_EQ(lightKeeping.BackgroundIndex(), 0);
}

TEST(RasterImage, GreyInversionChangesThePaletteAndNoPixel) {
    const CPixelGrid grid = RandomGrid(20, 10, 8, 2);
    CGrayImage grey;
    const auto ramp = GreyRamp(false);
    ASSERT_EQ(grey.Create(20, 10, ramp.data(), 0, true, false, 2, false, 0), 1);
    EXPECT_TRUE(grey.IsInverted());
    // The ramp starts with black, so an inverted image reports white for index 0 even before a row
    // is written.
    EXPECT_EQ(grey.GetDibInfo()->Colour(0), 0xFFFFFFu);
    WriteGrid(grey, grid, 8, 0, 1);
    grey.EndPutRows(true);
    EXPECT_TRUE(ReadGrid(grey, 8, 0, 0) == grid); // stored as given
    grey.ToggleInvert();
    EXPECT_EQ(grey.GetDibInfo()->Colour(0), 0u);
    EXPECT_EQ(grey.ShrinkMode(), 3);
    EXPECT_TRUE(ReadGrid(grey, 8, 0, 0) == grid);

    // A 1-bit image shown inverted stores and reads its pixels inverted.
    const CPixelGrid bits = RandomGrid(20, 10, 1, 3);
    CMonoImage mono;
    const auto palette = WhiteBlack();
    ASSERT_EQ(mono.Create(20, 10, palette.data(), 0, true, false, 0, false, 0), 1);
    WriteGrid(mono, bits, 1, 0, 1);
    mono.EndPutRows(true);
    // The expected grid is flipped once: a flip on both the way in and the way out would cancel
    // and give back the bits as written.
    CPixelGrid flipped = bits;
    for (auto& p : flipped.pixels)
        p ^= 1;
    EXPECT_TRUE(ReadGrid(mono, 1, 0, 0) == flipped);
}

TEST(RasterImage, CopiesAndTurnsReportTheirProgressByCellRows) {
    CColorImage image;
    ASSERT_EQ(image.Create(1000, 600, nullptr, 0, false, false, 0, false, 0), 1);
    WriteGrid(image, RandomGrid(1000, 600, 24, 1), 24, 0, 1);
    image.EndPutRows(true);
    CCountingSink copy;
    ASSERT_NE(image.Clone(&copy), nullptr);
    // The sum fits one report for each of the two cell rows, giving the rows done so far, 512 and
    // then 600. The turn's total is the source's height just once.
    EXPECT_EQ(copy.m_nTotal, 512 + 600);
    CCountingSink turn;
    ASSERT_EQ(image.RotateQuarter(90, &turn), 1);
    EXPECT_EQ(turn.m_nTotal, 600);
}
