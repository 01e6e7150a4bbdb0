/*
 * Follows a picture through CTraceConversion: Binarize turns m_source into the one-bit m_binary,
 * and Convert thickens or fills that, traces it and leaves m_contour, m_pOutline and m_nMargin.
 * Some tests set m_binary themselves and so skip the first step. Convert takes the thickness,
 * whether it is in inches, and whether holes are dropped.
 */
#include "tracer/TraceConversion.h"
#include "tracer/tests/MonoPicture.h"

#include <gtest/gtest.h>

TEST(Conversion, ThicknessBecomesARadiusAtTheImageResolution) {
    struct Case {
        int32_t nValue;
        bool bInch;
        int32_t nPpm;
        int32_t nRadius;
    };
    // Metric values count tenths of a millimetre and inch values hundredths of an inch; a
    // resolution of 0 falls back on the dpi passed last. The result is rounded: 508 is 50.8 mm,
    // which at 11811 pixels a metre is 599.9988 and must give 600.
    const Case cases[] = {
        {10, false, 0, 12},                             // 1.0 mm at the base 300 dpi (11811 pixels a metre)
        {0, false, 0, 0},          {100, true, 0, 300}, // one inch at 300 dpi
        {10, false, 100, 3},                            // held to 2835 pixels a metre
        {10, false, 1000000, 189},                      // held to 188976 pixels a metre
        {508, false, 11811, 600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTraceConversion::ThicknessToPixels(c.nValue, c.bInch, c.nPpm, 300), c.nRadius)
            << c.nValue << " " << c.nPpm;
}

TEST(Conversion, BinarizeTurnsAnySourceIntoOneBit) {
    CTraceConversion conversion;
    conversion.m_source = MonoPicture({"#.", ".#"});
    // A one-bit source only has its table thresholded and says so, but is usable.
    EXPECT_FALSE(conversion.Binarize());
    EXPECT_EQ(conversion.m_binary.GetBitCount(), 1);
    EXPECT_EQ(conversion.m_binary.GetPixel(0, 0), 0u);

    // With the source in grey the same call has real pixels to threshold and now returns true. The
    // false above is thus no sign that m_binary is missing.
    ASSERT_TRUE(conversion.m_source.ToGray());
    EXPECT_TRUE(conversion.Binarize());
    EXPECT_EQ(conversion.m_binary.GetBitCount(), 1);
    EXPECT_EQ(conversion.m_binary.GetPixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(conversion.m_binary.GetPixel(1, 1), 0u);

    CTraceConversion empty;
    // Here false does mean failure, as there is no source at all. A caller that must tell the two
    // apart has to look at m_binary.
    EXPECT_FALSE(empty.Binarize());
}

TEST(Conversion, ThickeningGrowsTheCanvasAndTheMarginIsTheRadius) {
    CTraceConversion conversion;
    conversion.m_binary =
        MonoImage(40, 40, [](int x, int y) { return x >= 10 && y >= 10 && x < 30 && y < 30; });
    ASSERT_TRUE(conversion.Convert(0, false, false));
    EXPECT_EQ(conversion.m_pOutline->GetCanvasWidth(), 40);
    EXPECT_EQ(conversion.m_nMargin, 0);
    // 0.5 mm is 5.9 pixels, rounded to 6, and the canvas grows by that on both sides: 40 + 2 * 6 =
    // 52. The margin records how far the picture has moved inside the larger canvas.
    ASSERT_TRUE(conversion.Convert(5, false, false)); // 0.5 mm: radius 6 at 300 dpi
    EXPECT_EQ(conversion.m_nMargin, 6);
    EXPECT_EQ(conversion.m_pOutline->GetCanvasWidth(), 52);
    EXPECT_EQ(conversion.m_contour.GetHeight(), 52);
}

TEST(Conversion, OuterOnlyDropsTheHoles) {
    const CDIB ring = MonoImage(60, 60, [](int x, int y) {
        // Squared distances keep the ring in whole numbers: outer radius 25, inner radius 12.
        const int d = (x - 30) * (x - 30) + (y - 30) * (y - 30);
        return d <= 25 * 25 && d >= 12 * 12;
    });
    CTraceConversion both, outer;
    both.m_binary = ring;
    outer.m_binary = ring;
    ASSERT_TRUE(both.Convert(0, false, false));
    ASSERT_TRUE(outer.Convert(0, false, true));
    // One loop runs round the outside and one round the hole; filling the hole before tracing
    // leaves just the first.
    EXPECT_EQ(both.m_pOutline->GetLoopLengths().size(), 2u);
    EXPECT_EQ(outer.m_pOutline->GetLoopLengths().size(), 1u);
}

TEST(Conversion, NothingToTraceFailsAndKeepsNoContour) {
    CTraceConversion conversion;
    // TraceContours reports a lone pixel as found but gives no loop for it, so Convert has to
    // judge by the loops that remain.
    conversion.m_binary = MonoImage(20, 20, [](int x, int y) { return x == 5 && y == 5; });
    EXPECT_FALSE(conversion.Convert(0, false, false));
    EXPECT_TRUE(conversion.m_contour.IsEmpty());
    EXPECT_FALSE(conversion.m_pOutline);
}

TEST(Conversion, FourBitSourcesGoThroughGrey) {
    CTraceConversion conversion;
    ASSERT_EQ(conversion.m_source.LoadBmpFile(std::string(VOLTARI_TEST_DATA_DIR) + "/rle4.bmp"),
              CDIB::loadOk);
    ASSERT_EQ(conversion.m_source.GetBitCount(), 4);
    conversion.m_nThreshold = 100;
    ASSERT_TRUE(conversion.Binarize());
    EXPECT_EQ(conversion.m_binary.GetBitCount(), 1);
    // Each pixel black exactly when its colour's lightness is below the threshold.
    for (int32_t y = 0; y < conversion.m_source.GetHeight(); ++y)
        for (int32_t x = 0; x < conversion.m_source.GetWidth(); ++x) {
            const uint32_t c = conversion.m_source.GetPixel(x, y);
            // Red is in the lowest byte of a pixel's colour. The comparison is strict: lightness
            // 100 stays white.
            const bool bBlack = CDIB::Lightness(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) < 100;
            EXPECT_EQ(conversion.m_binary.GetPixel(x, y), bBlack ? 0u : 0xFFFFFFu) << x << "," << y;
        }
}

// A scan's one-bit picture keeps white as its first entry; thickened, filled and traced it gives
// what its black-first form gives.
TEST(Conversion, AWhiteFirstOneBitSourceConvertsAsItsBlackFirstForm) {
    const CDIB ring = MonoImage(60, 50, [](int x, int y) {
        const int d = (x - 30) * (x - 30) + (y - 25) * (y - 25);
        return d <= 20 * 20 && d >= 8 * 8;
    });
    CDIB whiteFirst = ring;
    std::vector<uint8_t> block = whiteFirst.GetBlock();
    // The pixels start after the 40-byte header and two table entries of four bytes. Inverting the
    // bits and swapping the entries cancel out, so the picture looks the same while its bytes
    // differ.
    for (size_t i = 40 + 8; i < block.size(); ++i)
        block[i] = uint8_t(~block[i]);
    std::swap_ranges(block.begin() + 40, block.begin() + 44, block.begin() + 44);
    ASSERT_EQ(whiteFirst.Attach(block), CDIB::attachOk);
    // Pixel (30, 5) lies exactly 20 above the centre, on the ring's outer edge, and shows that
    // black is still black.
    ASSERT_EQ(whiteFirst.GetPixel(30, 5), 0u);
    ASSERT_EQ(whiteFirst.GetPixel(0, 0), 0xFFFFFFu);
    for (const bool bOuterOnly : {false, true}) {
        CTraceConversion reference, scanned;
        reference.m_source = ring;
        scanned.m_source = whiteFirst;
        // The results are not checked because Binarize returns false for one-bit sources even when
        // it has filled m_binary.
        reference.Binarize();
        scanned.Binarize();
        ASSERT_TRUE(reference.Convert(10, false, bOuterOnly));
        ASSERT_TRUE(scanned.Convert(10, false, bOuterOnly));
        EXPECT_EQ(*scanned.m_pOutline, *reference.m_pOutline) << bOuterOnly;
        EXPECT_EQ(scanned.m_contour.GetBlock(), reference.m_contour.GetBlock()) << bOuterOnly;
    }
}
