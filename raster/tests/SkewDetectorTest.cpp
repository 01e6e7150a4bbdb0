/*
 * The tests check skew measurement from single steps up to whole images. A detector is started
 * with Begin(), takes blocks of rows through ScanRows(), which notes the first ink row of each
 * column, and after Compute() gives a slope as a numerator and denominator and an angle. FitLine()
 * is tried alone on hand-made column values. The last tests go through DetectSkew() on a
 * monochrome image, once with a bar turned by a known angle and once blank.
 */
#include "raster/SkewDetector.h"

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/AngleOfVector.h"
#include "raster/tests/CountingSink.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/Pnm.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// The leftmost pixel is the highest bit: x = 12 lands in byte 1 as 0x80 >> 4 = 0x08. Bits are only
// ever set, so earlier ink in the row stays.
void SetBit(std::vector<uint8_t>& rows, uint32_t nStride, uint32_t y, uint32_t x) {
    rows[size_t(y) * nStride + x / 8] |= uint8_t(0x80 >> (x % 8));
}

} // namespace

TEST(SkewDetector, AnglesFoldIntoAnEighthTurn) {
    struct Case {
        double dx;
        double dy;
        double dExpected;
    };
    // Vectors steeper than 45 degrees are measured from the vertical with the sign turned: (10,
    // 100) gives -atan(10 / 100) = -5.71, and (10000, -20000) gives +26.57. The zero vector must
    // give 0, since it has no direction.
    const std::vector<Case> cases = {{100, 10, 5.7106},        {10, 100, -5.7106}, {10000, -20000, 26.5651},
                                     {10000, 20000, -26.5651}, {0, 0, 0},          {10000, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_NEAR(AngleOfVector(c.dx, c.dy), c.dExpected, 1e-3);
    }
}

TEST(SkewDetector, FirstInkRowOfEveryColumn) {
    // 13 columns: the last byte holds 3 bits past the width.
    CSkewDetector detector;
    ASSERT_EQ(detector.Begin(13, 0, false, true), 0);
    ASSERT_EQ(detector.Begin(13, 4, false, true), 1);
    const uint32_t nStride = detector.RowStride();
    ASSERT_EQ(nStride, 4u);
    std::vector<uint8_t> rows(3 * nStride, 0);
    SetBit(rows, nStride, 0, 2);
    SetBit(rows, nStride, 1, 2); // later ink keeps the first row
    SetBit(rows, nStride, 1, 12);
    rows[1 * nStride + 1] |= 0x07; // columns 13 to 15: past the width
    SetBit(rows, nStride, 2, 0);
    detector.ScanRows(rows.data(), 3);
    EXPECT_EQ(detector.FirstRow(2), 0u);
    EXPECT_EQ(detector.FirstRow(12), 1u);
    EXPECT_EQ(detector.FirstRow(0), 2u);
    // Column 13 had a bit set in row 1, yet it must stay without ink, because padding bits are not
    // part of the image.
    EXPECT_EQ(detector.FirstRow(13), CSkewDetector::kNoInk);
    // Bitmap order: the last row in memory is the first of the block; ink as 0 bits.
    ASSERT_EQ(detector.Begin(13, 4, true, false), 1);
    // With ink as 0 bits, 0xFF is blank. Clearing the top bit (0x7F) inks column 0 and the next
    // one (0xBF) inks column 1. Memory row 2 counts as row 0 and memory row 0 as row 2.
    std::fill(rows.begin(), rows.end(), 0xFF);
    rows[2 * nStride] = 0x7F;
    rows[0 * nStride] = 0xBF;
    // An empty block must not move the row count on, or the rows of the next block would be
    // numbered too high.
    detector.ScanRows(rows.data(), 0);
    detector.ScanRows(rows.data(), 3);
    EXPECT_EQ(detector.FirstRow(0), 0u);
    EXPECT_EQ(detector.FirstRow(1), 2u);
    EXPECT_EQ(detector.FirstRow(5), CSkewDetector::kNoInk);
}

// A fit needs at least 11 points. With 10 it returns 0 and leaves slope and intercept as the
// caller set them, while the mean and deviation fields hold unfinished sums: 10 * 5 = 50 and 10 *
// 25 = 250. A caller must therefore check the result before reading those two.
TEST(SkewDetector, FitFailsOnTenPointsAndKeepsTheRawSums) {
    std::vector<uint32_t> values(12, 5);
    values[3] = CSkewDetector::kNoInk;
    values[4] = CSkewDetector::kNoInk;
    LineFit fit;
    fit.slope = 0.5;
    fit.intercept = 2;
    // The tolerance is far above every value, so just the two kNoInk entries drop out.
    fit.tolerance = 1e9;
    EXPECT_EQ(CSkewDetector::FitLine(0, 12, values.data(), fit), 0u); // 10 points used
    EXPECT_EQ(fit.count, 0u);
    EXPECT_EQ(fit.slope, 0.5);
    EXPECT_EQ(fit.intercept, 2);
    EXPECT_EQ(fit.meanY, 50);       // the sum of y
    EXPECT_EQ(fit.deviationY, 250); // the sum of y squared
    values[3] = 5;
    EXPECT_EQ(CSkewDetector::FitLine(0, 12, values.data(), fit), 11u);
    EXPECT_EQ(fit.slope, 0); // a flat line: no spread in y
    EXPECT_EQ(fit.intercept, 5);
}

TEST(SkewDetector, NearlyEqualDeepRowsGiveNoNegativeSpread) {
    // Summed in order these leave the variance of y a little below 0.
    std::vector<uint32_t> values(14, 4294967270u);
    values[4] = 4294967271u;
    LineFit fit;
    fit.tolerance = 1e10;
    ASSERT_EQ(CSkewDetector::FitLine(0, 14, values.data(), fit), 14u);
    // The squares are near 2^64, where neighbouring doubles lie 2048 apart, so the true variance
    // of about 0.07 drowns in rounding. A result below 0 would become NaN under a square root,
    // hence the demand for exactly 0.
    EXPECT_EQ(fit.deviationY, 0);
    EXPECT_FALSE(std::isnan(fit.slope));
    EXPECT_FALSE(std::isnan(fit.intercept));
}

TEST(SkewDetector, BlankAndLevelImages) {
    CSkewDetector detector;
    ASSERT_EQ(detector.Begin(200, 4, false, true), 1);
    std::vector<uint8_t> rows(50 * detector.RowStride(), 0);
    detector.ScanRows(rows.data(), 50);
    detector.Compute();
    // The angle is 0 for a blank image and for a level line alike; the denominator tells them
    // apart, 0 when nothing was measured and 10000 when a line was found.
    EXPECT_EQ(detector.SlopeDenominator(), 0);
    EXPECT_EQ(detector.GetAngle(), 0);
    for (uint32_t x = 0; x < 200; ++x)
        SetBit(rows, detector.RowStride(), 20, x);
    // Starting again discards the blank scan, so the detector can be reused for the next image.
    ASSERT_EQ(detector.Begin(200, 4, false, true), 1);
    detector.ScanRows(rows.data(), 50);
    detector.Compute();
    EXPECT_EQ(detector.SlopeNumerator(), 0);
    EXPECT_EQ(detector.SlopeDenominator(), 10000);
    EXPECT_EQ(detector.GetAngle(), 0);
}

TEST(SkewDetector, MeasuresImagesTurnedByImageMagickAndStraightensThem) {
    CTempDir dir;
    for (double a : {3.0, -2.0, 0.5, 6.0}) {
        SCOPED_TRACE(a);
        const std::string strFile = dir.File("s.pgm");
        ASSERT_TRUE(RunTool({"convert", "-size", "2000x1200", "xc:white", "-fill", "black", "-draw",
                             "rectangle 200,500 1800,700", "-background", "white", "-rotate",
                             std::to_string(a), "+repage", "-monochrome", "-depth", "8", strFile})
                        .Succeeded());
        // Turning enlarges the canvas, so the size is taken from the file and not from the
        // 2000x1200 drawn.
        CPixelGrid grid = ReadPnm(strFile);
        ASSERT_GT(grid.nWidth, 0);
        // Dark samples become index 1, which is ink, and light ones index 0.
        for (uint32_t& p : grid.pixels)
            p = p < 128 ? 1 : 0;
        CMonoImage image;
        const std::vector<uint8_t> palette = WhiteBlack();
        ASSERT_EQ(image.Create(grid.nWidth, grid.nHeight, palette.data(), 0, false, false, 0, false, 0), 1);
        WriteGrid(image, grid, 1, 0, 3);
        image.EndPutRows(true);
        // A start value far from any expected angle makes a result that was never written fail.
        double dAngle = 99;
        CCountingSink progress;
        ASSERT_EQ(image.DetectSkew(&dAngle, &progress), 1);
        // ImageMagick turns clockwise for positive angles, so a positive skew means clockwise. The
        // limit of 0.01 degrees is about 0.28 pixels of rise along the 1600-pixel bar.
        EXPECT_NEAR(dAngle, a, 0.01);
        EXPECT_EQ(progress.m_nTotal, grid.nHeight);
        EXPECT_FALSE(image.IsReading());
        // Turned back by what was measured, the bar lies level.
        auto pStraight = image.Rotate(dAngle, false);
        ASSERT_NE(pStraight, nullptr);
        double dLeft = 99;
        ASSERT_EQ(pStraight->DetectSkew(&dLeft), 1);
        EXPECT_LT(std::fabs(dLeft), 0.1);
    }
}

TEST(SkewDetector, BlankImageMeasuresNothing) {
    CMonoImage image;
    const std::vector<uint8_t> palette = WhiteBlack();
    ASSERT_EQ(image.Create(700, 1100, palette.data(), 0, false, false, 0, false, 0), 1);
    WriteGrid(image, CPixelGrid{700, 1100, std::vector<uint32_t>(700 * 1100, 0)}, 1, 0, 3);
    image.EndPutRows(true);
    double dAngle = 99;
    // Finding no ink counts as success with an angle of 0, not as a failure.
    EXPECT_EQ(image.DetectSkew(&dAngle), 1);
    EXPECT_EQ(dAngle, 0);
}
