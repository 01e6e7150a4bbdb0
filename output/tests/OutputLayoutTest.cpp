/*
 * Checks the page, tile, placement and printer page rectangles that ComputeLayout derives from
 * output settings. Each test starts from one plain A4 landscape setup, changes a few inputs, runs
 * the computation and reads the results from the same settings object, so a second run in a test
 * works on settings the first one has already filled in. Rectangles are in millimetres with y
 * growing upward, while tile sizes, offsets and the weed border are given in hundredths of a
 * millimetre.
 */
#include "output/OutputLayout.h"

#include "output/OutputSettings.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A4 landscape at 100 %, the A4 sheet of a 254 dpi printer with no margins.
COutputSettings A4Landscape() {
    // At 254 dpi one millimetre is exactly 10 pixels, so 2970 x 2100 pixels are 297 x 210 mm and
    // no rounding blurs the expected values.
    COutputSettings settings;
    settings.m_bLandscape = 1;
    settings.m_dDocWidth = 297;
    settings.m_dDocHeight = 210;
    settings.m_printerCaps = PrinterCaps{254, 254, 0, 0, 2970, 2100, 2970, 2100};
    return settings;
}

void ExpectRect(const CRectD& rect, double left, double bottom, double right, double top) {
    EXPECT_DOUBLE_EQ(rect.minX, left);
    EXPECT_DOUBLE_EQ(rect.minY, bottom);
    EXPECT_DOUBLE_EQ(rect.maxX, right);
    EXPECT_DOUBLE_EQ(rect.maxY, top);
}

} // namespace

TEST(OutputLayout, PlainA4Landscape) {
    COutputSettings settings = A4Landscape();
    ASSERT_EQ(ComputeLayout(settings, false), LayoutResult::ok);
    EXPECT_EQ(settings.m_nTilesX, 1);
    EXPECT_EQ(settings.m_nTilesY, 1);
    EXPECT_DOUBLE_EQ(settings.m_dCoveredWidth, 297);
    EXPECT_DOUBLE_EQ(settings.m_dCoveredHeight, 210);
    ASSERT_EQ(settings.m_pageFrames.size(), 1u);
    ExpectRect(settings.m_pageFrames[0], 0, 0, 297, 210);
    ASSERT_EQ(settings.m_placements.size(), 1u);
    ExpectRect(settings.m_placements[0], 0, 0, 297, 210);
    EXPECT_TRUE(settings.m_weedFrames.empty());
    ASSERT_EQ(settings.m_printPages.size(), 1u);
    ExpectRect(settings.m_printPages[0], 0, 0, 297, 210);
    ASSERT_EQ(settings.m_cutLayout.size(), 1u);
    ExpectRect(settings.m_cutLayout[0], 0, 0, 297, 210);
    EXPECT_DOUBLE_EQ(settings.m_dCutWidth, 297);
}

// A tile of 20000 is 200 mm, and each further tile adds 200 - 10 = 190 mm. One tile is too small
// for both 297 and 210 mm, so there are two each way, covering 200 + 190 = 390 mm.
TEST(OutputLayout, TilesOverlapByTheOverlap) {
    COutputSettings settings = A4Landscape();
    settings.m_bTiling = 1;
    settings.m_nTileWidth = 20000;
    settings.m_nTileHeight = 20000;
    settings.m_nOverlap = 10;
    ASSERT_EQ(ComputeLayout(settings, false), LayoutResult::ok);
    EXPECT_EQ(settings.m_nTilesX, 2);
    EXPECT_EQ(settings.m_nTilesY, 2);
    EXPECT_DOUBLE_EQ(settings.m_dCoveredWidth, 390);
    ASSERT_EQ(settings.m_pageFrames.size(), 4u);
    // Top row first, left to right.
    ExpectRect(settings.m_pageFrames[0], 0, 190, 200, 390);
    ExpectRect(settings.m_pageFrames[1], 190, 190, 390, 390);
    ExpectRect(settings.m_pageFrames[3], 190, 0, 390, 200);
}

TEST(OutputLayout, OffsetAndWeedBorderMoveThePlacement) {
    COutputSettings settings = A4Landscape();
    settings.m_nScale = 50;
    settings.m_bOffset = 1;
    settings.m_nOffsetX = 1000;
    settings.m_nOffsetY = 500;
    settings.m_bWeedBorder = 1;
    settings.m_nWeedBorderWidth = 200;
    ASSERT_EQ(ComputeLayout(settings, false), LayoutResult::ok);
    EXPECT_DOUBLE_EQ(settings.m_dScaledDocWidth, 148.5);
    // The frame holds the halved document, the offset and the border on both sides: 148.5 + 10 + 2
    // x 2 = 162.5 mm wide. The weed frame starts at the offset, and the document starts 2 mm
    // further in, at (12, 7).
    ExpectRect(settings.m_pageFrames[0], 0, 0, 148.5 + 10 + 4, 105 + 5 + 4);
    ExpectRect(settings.m_weedFrames.at(0), 10, 5, 10 + 152.5, 5 + 109);
    ExpectRect(settings.m_placements[0], 12, 7, 12 + 148.5, 7 + 105);
    EXPECT_EQ(settings.m_nWeedMarginX2, 400);
    ExpectRect(settings.m_printPlacements.at(0), 12, 7, 12 + 148.5, 7 + 105);
    ExpectRect(settings.m_cutLayout[0], 12, 7, 12 + 148.5, 7 + 105);

    settings.m_nPrintRotation = 180;
    ASSERT_EQ(ComputeLayout(settings, true), LayoutResult::ok);
    // With the print turned by 180 degrees the offset changes sign but the weed margin does not: x
    // = 2 - 10 = -8 and y = 2 - 5 = -3.
    ExpectRect(settings.m_printPlacements.at(0), 2 - 10, 2 - 5, 2 - 10 + 148.5, 2 - 5 + 105);
}

TEST(OutputLayout, PrinterPagesFromTheCapabilities) {
    COutputSettings settings = A4Landscape();
    // At 600 dpi, 4800 pixels are 203.2 mm. The full width of 210.1 is that plus the margins of
    // 100 and 60 pixels, rounded up to 4.3 and 2.6 mm. The second page starts one printable width
    // after the first, at 207.5 mm.
    settings.m_printerCaps = PrinterCaps{600, 600, 100, 120, 4800, 6600, 4960, 7016};
    ASSERT_EQ(ComputeLayout(settings, false), LayoutResult::ok);
    // pw = 203.2, pwf = 210.1: 297 mm need 2 columns (210.1 + 203.2 = 413.3).
    EXPECT_EQ(settings.m_nPrintPagesX, 2);
    EXPECT_NEAR(settings.m_dPrintWidth, 413.3, 1e-9);
    EXPECT_EQ(settings.m_nPrintPagesY, 1);
    ASSERT_EQ(settings.m_printPages.size(), 2u);
    // left margin 100 px = 4.3 mm (rounded up); bottom 7016 - 6600 - 120 = 296 px = 12.6 mm.
    EXPECT_NEAR(settings.m_printPages[0].minX, 4.3, 1e-9);
    EXPECT_NEAR(settings.m_printPages[0].minY, 12.6, 1e-9);
    EXPECT_NEAR(settings.m_printPages[1].minX, 4.3 + 203.2, 1e-9);

    // Rotated and mirrored: both flip the left margin, so it stays; the rotation flips the top.
    settings.m_nPrintRotation = 180;
    settings.m_bPrintMirror = 1;
    ASSERT_EQ(ComputeLayout(settings, false), LayoutResult::ok);
    EXPECT_NEAR(settings.m_printPages[0].minX, 4.3, 1e-9);
    EXPECT_NEAR(settings.m_printPages[0].minY, 5.1, 1e-9); // 120 px
    // Only the mirror is left on now, so the left margin is taken from the right side of the
    // sheet.
    settings.m_nPrintRotation = 0;
    ASSERT_EQ(ComputeLayout(settings, false), LayoutResult::ok);
    EXPECT_NEAR(settings.m_printPages[0].minX, 2.6, 1e-9); // 4960 - 4800 - 100 = 60 px
}

TEST(OutputLayout, PrintRotationOfAQuarterTurnFailsOutsidePrinting) {
    COutputSettings settings = A4Landscape();
    settings.m_nPrintRotation = 90;
    // The second argument tells whether the layout is for printing. Without it a quarter turn ends
    // the computation early, so callers must look at the result before using the cut layout.
    EXPECT_EQ(ComputeLayout(settings, false), LayoutResult::printRotationNotSupported);
    EXPECT_TRUE(settings.m_cutLayout.empty()); // the cutting stage did not run
    EXPECT_EQ(ComputeLayout(settings, true), LayoutResult::ok);
}

TEST(OutputLayout, UnusableSettingsGiveASoundLayoutOrAClearFailure) {
    struct Case {
        const char* what;
        int32_t nTileWidth;
        int32_t nTileHeight;
        int32_t nOverlap;
        PrinterCaps caps;
        LayoutResult result;
        bool bTiling;
    };
    const PrinterCaps a4{254, 254, 0, 0, 2970, 2100, 2970, 2100};
    // Overlaps that are negative or at least as large as the tile leave no usable step, and layout
    // recovers by switching tiling off. A tile of 10.01 mm with 10 mm overlap does advance, but by
    // 0.01 mm, which would need over 100000 columns for a width of 1188 mm, so it is refused and
    // tiling stays on. Printer failures leave tiling on as well.
    const Case cases[] = {
        {"tile length 0", 20000, 0, 0, a4, LayoutResult::ok, false},
        {"tile 0, overlap 1000", 0, 0, 1000, a4, LayoutResult::ok, false},
        {"overlap as large as the tile", 5000, 20000, 50, a4, LayoutResult::ok, false},
        {"overlap larger than the tile", 20000, 20000, 1000, a4, LayoutResult::ok, false},
        {"negative overlap", 20000, 20000, -5, a4, LayoutResult::ok, false},
        {"negative tile", -20000, 20000, 0, a4, LayoutResult::ok, false},
        {"tile a hair over the overlap", 1001, 1001, 10, a4, LayoutResult::insufficientMemory, true},
        {"printer resolution 0", 20000, 20000, 10, PrinterCaps{0, 0, 0, 0, 2970, 2100, 2970, 2100},
         LayoutResult::invalidPrinterCaps, true},
        {"no printable area", 20000, 20000, 10, PrinterCaps{600, 600, 0, 0, 0, 0, 4960, 7016},
         LayoutResult::invalidPrinterCaps, true},
        {"printable area of one pixel", 20000, 20000, 10, PrinterCaps{600, 600, 0, 0, 1, 1, 1, 1},
         LayoutResult::insufficientMemory, true},
        {"capabilities never read", 20000, 20000, 10, PrinterCaps{}, LayoutResult::invalidPrinterCaps, true},
    };
    for (const Case& c : cases) {
        COutputSettings settings = A4Landscape();
        // At 400 % the document measures 1188 x 840 mm, so a valid 200 mm tile really has to
        // repeat.
        settings.m_nScale = 400;
        settings.m_bTiling = 1;
        settings.m_nTileWidth = c.nTileWidth;
        settings.m_nTileHeight = c.nTileHeight;
        settings.m_nOverlap = c.nOverlap;
        settings.m_printerCaps = c.caps;
        EXPECT_EQ(ComputeLayout(settings, false), c.result) << c.what;
        EXPECT_EQ(settings.m_bTiling != 0, c.bTiling) << c.what;
        if (!c.bTiling) {
            EXPECT_EQ(settings.m_nTilesX, 1) << c.what;
            EXPECT_EQ(settings.m_pageFrames.size(), 1u) << c.what;
        }
    }
}

TEST(OutputLayout, FillPlacementsRefusesCountsBeyondTheLimit) {
    // The list starts with one entry, so the check for emptiness shows that a refusal also clears
    // old content. 100000 x 100000 is 10^10, more than 32 bits can hold, so the count must not be
    // formed in a 32-bit integer before it is compared.
    std::vector<CRectD> placements{CRectD{}};
    EXPECT_FALSE(FillPlacements(placements, 1, 1, 0, 0, 100000, 100000, 0, 0));
    EXPECT_TRUE(placements.empty());
    // Three columns and two rows of 10 x 20 cells start at (5, 6) with gaps of 1 and 2, so the
    // steps are 11 and 22. The top row comes first: entry 0 has its bottom at 6 + 22 = 28, and
    // entry 5, last in the bottom row, starts at x = 5 + 2 x 11 = 27.
    ASSERT_TRUE(FillPlacements(placements, 10, 20, 5, 6, 3, 2, 1, 2));
    ASSERT_EQ(placements.size(), 6u);
    ExpectRect(placements[0], 5, 6 + 22, 15, 6 + 42);
    ExpectRect(placements[5], 27, 6, 37, 26);
}
