// The mark painters through the recording context, on an A4 portrait sheet at 254 pixels per inch
// (10 pixels per millimetre) at the output scale of 100 percent.

#include "output/RegMarkPainter.h"

#include "output/RegMarkSettings.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

using Op = CRecordedCall::Op;

constexpr CDeviceRect kMedia{0, 0, 2100, 2970};

// Sizes are in millimetres, ten pixels each in these tests: legs of 100 pixels, a pen 5 wide, the
// origin 100 pixels in from the left and bottom edges, and marks 1500 apart along x and 2500 along
// y.
CRegMarkSettings Marks(int32_t nPattern, int32_t nCountMode = CRegMarkSettings::threeMarks) {
    CRegMarkSettings marks;
    marks.m_bUseRegMarks = 1;
    marks.m_nCountMode = nCountMode;
    marks.m_nPattern = nPattern;
    marks.m_dMarkSize = 10;
    marks.m_dLineWidth = 0.5;
    marks.m_dOriginX = 10;
    marks.m_dOriginY = 10;
    marks.m_dDistance12 = 150;
    marks.m_dDistance13 = 250;
    return marks;
}

// The mark rectangle is computed from the unturned media. Tests that set a rotation or mirroring
// afterwards leave rcMarks as it is, so DrawRegMarks has to turn it itself.
RegMarkPaint Paint(const CRegMarkSettings& marks) {
    RegMarkPaint paint;
    paint.dPixelsPerMm = 10;
    paint.dPixelsPerMicron = 0.01;
    paint.rcMedia = kMedia;
    paint.rcMarks = GetRegMarkRect(kMedia, 0.01, marks, std::nullopt);
    paint.rcTile = kMedia;
    paint.bDrawLines = true;
    return paint;
}

// The legs of the marks drawn, each as its three points.
std::vector<std::vector<CDevicePoint>> Legs(const CRecordingDC& dc) {
    std::vector<std::vector<CDevicePoint>> legs;
    for (const CRecordedCall* pCall : dc.CallsOf(Op::polyline)) {
        // The pen tells legs from arrows: the heads of the feed arrows are polylines of three
        // points too, but 2 pixels wide instead of 5.
        if (pCall->m_points.size() == 3 && pCall->m_state.m_pen == CPen::Solid(5, 0))
            legs.push_back(pCall->m_points);
    }
    return legs;
}

// The areas whited out: the rectangles filled with white, back in the form before their one-pixel
// shrink (a rectangle without a pen fills up to one short of its right and bottom edge).
std::vector<CDeviceRect> WhiteAreas(const CRecordingDC& dc) {
    std::vector<CDeviceRect> areas;
    for (const CRecordedCall* pCall : dc.CallsOf(Op::rectangle)) {
        if (pCall->m_state.m_brush == CBrush::Solid(0xFFFFFF) &&
            pCall->m_state.m_pen.m_style == CPen::Style::null) {
            const CDeviceRect& r = pCall->m_rect;
            // A recorded rectangle (1, 2771, 200, 2970) stands for the area (0, 2770, 200, 2970):
            // left and top go back by one, right and bottom stay.
            areas.push_back({r.left - 1, r.top - 1, r.right, r.bottom});
        }
    }
    return areas;
}

TEST(RegMarkPainter, RectangleOfTheMarksFollowsTheScaleButTheOriginOnlyItsOwn) {
    const CRegMarkSettings marks = Marks(CRegMarkSettings::legsInward);
    // y grows downwards, so the origin is measured up from the bottom: 2970 - 100 = 2870 is the
    // lower edge and 2870 - 2500 = 370 the upper one.
    EXPECT_EQ(GetRegMarkRect(kMedia, 0.01, marks, std::nullopt), (CDeviceRect{100, 370, 1600, 2870}));
    // The last argument is a scale for the origin alone. With 0.01 the 10 mm stay 100 pixels while
    // 150 mm shrink to 750, giving 850 on the right; without it the origin shrinks to 50 pixels as
    // well.
    EXPECT_EQ(GetRegMarkRect(kMedia, 0.005, marks, 0.01), (CDeviceRect{100, 1620, 850, 2870}))
        << "at 50 percent the distances halve, the origin stays";
    EXPECT_EQ(GetRegMarkRect(kMedia, 0.005, marks, std::nullopt), (CDeviceRect{50, 1670, 800, 2920}));
    CRegMarkSettings off = marks;
    off.m_bUseRegMarks = 0;
    EXPECT_EQ(GetRegMarkRect(kMedia, 0.01, off, std::nullopt), kMedia);
}

TEST(RegMarkPainter, ThreeMarksOfPattern2AtTheCornersOfTheRectangle) {
    CRecordingDC dc;
    DrawRegMarks(dc, Marks(CRegMarkSettings::legsInward), Paint(Marks(CRegMarkSettings::legsInward)));
    using P = CDevicePoint;
    // The three points run from the end of the horizontal leg over the corner to the end of the
    // vertical leg. The marks come in the order bottom left, bottom right, top left.
    EXPECT_EQ(Legs(dc), (std::vector<std::vector<P>>{{P{200, 2870}, P{100, 2870}, P{100, 2770}},
                                                     {P{1500, 2870}, P{1600, 2870}, P{1600, 2770}},
                                                     {P{200, 370}, P{100, 370}, P{100, 470}}}))
        << "mark 1, mark 2 and mark 3 with their legs into the rectangle; no mark 4";
    EXPECT_TRUE(dc.CallsOf(Op::textOut).empty()) << "the feed strip is off";
    EXPECT_EQ(dc.Calls().back().m_op, Op::restoreDC) << "the caller's state comes back";
}

TEST(RegMarkPainter, MarkCountsAndPattern1) {
    struct Case {
        int32_t nMode;
        size_t nMarks;
    };
    for (const Case c : {Case{CRegMarkSettings::twoMarks, 2}, Case{CRegMarkSettings::threeMarks, 3},
                         Case{CRegMarkSettings::fourMarks, 4}}) {
        CRecordingDC dc;
        const CRegMarkSettings marks = Marks(CRegMarkSettings::legsOutward, c.nMode);
        DrawRegMarks(dc, marks, Paint(marks));
        const auto legs = Legs(dc);
        ASSERT_EQ(legs.size(), c.nMarks) << c.nMode;
        using P = CDevicePoint;
        EXPECT_EQ(legs[0], (std::vector<P>{P{0, 2870}, P{100, 2870}, P{100, 2970}})) << "legs pointing out";
        if (c.nMarks == 4) {
            EXPECT_EQ(legs[3], (std::vector<P>{P{1700, 370}, P{1600, 370}, P{1600, 270}}));
        }
    }
}

TEST(RegMarkPainter, QuarterTurnsDrawNeitherMarksNorStrip) {
    for (const int nRotation : {90, 270}) {
        CRecordingDC dc;
        const CRegMarkSettings marks = Marks(CRegMarkSettings::legsInward);
        RegMarkPaint paint = Paint(marks);
        paint.nRotation = nRotation;
        // With white-out, indicators and strip all asked for, an empty recording shows that the
        // painter returns before it touches the context, even to save its state.
        paint.bWhiteOut = paint.bIndicators = paint.bFeedStrip = true;
        DrawRegMarks(dc, marks, paint);
        EXPECT_TRUE(dc.Calls().empty()) << nRotation;
    }
}

TEST(RegMarkPainter, MarkOffTheTileIsLeftOutAndTheRestMoveWithTheOffset) {
    CRecordingDC dc;
    const CRegMarkSettings marks = Marks(CRegMarkSettings::legsInward);
    RegMarkPaint paint = Paint(marks);
    // Of the three marks only the third, with its corner at (100, 370), lies in these 1000 rows;
    // the offset moves it to (107, 367).
    paint.rcTile = {0, 0, 2100, 1000}; // the top of the media only
    paint.nOffsetX = 7;
    paint.nOffsetY = -3;
    DrawRegMarks(dc, marks, paint);
    using P = CDevicePoint;
    EXPECT_EQ(Legs(dc), (std::vector<std::vector<P>>{{P{207, 367}, P{107, 367}, P{107, 467}}}));

    // Half the line width reaches a tile that the square just misses.
    dc.Clear();
    // Marks 1 and 2 end at 2870, and half of the 5-pixel pen, rounded down, adds 2. A tile from
    // 2871 still meets them and one from 2872 does not. The offset of -3 is still set, so the tile
    // is compared with the marks before they are moved.
    paint.rcTile = {0, 2871, 2100, 2970};
    DrawRegMarks(dc, marks, paint);
    EXPECT_EQ(Legs(dc).size(), 2u);
    dc.Clear();
    paint.rcTile = {0, 2872, 2100, 2970};
    DrawRegMarks(dc, marks, paint);
    EXPECT_TRUE(Legs(dc).empty());
}

TEST(RegMarkPainter, WhiteOutIsTheSquareOrTheSquareGrownBy5mmOutToTheNearestMediaEdges) {
    struct Case {
        int32_t nPattern;
        std::vector<CDeviceRect> areas; // marks 1, 2, 3
    };
    // Mark 1 with inward legs has its square at (100, 2770, 200, 2870), which runs out to the
    // media's left and bottom edges. With outward legs the square (0, 2870, 100, 2970) first grows
    // by 50 pixels, which gives 150 on the right and 2820 on top, and is cut at the media.
    const Case cases[] = {
        {CRegMarkSettings::legsInward, {{0, 2770, 200, 2970}, {1500, 2770, 2100, 2970}, {0, 0, 200, 470}}},
        {CRegMarkSettings::legsOutward, {{0, 2820, 150, 2970}, {1550, 2820, 2100, 2970}, {0, 0, 150, 420}}},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        const CRegMarkSettings marks = Marks(c.nPattern);
        RegMarkPaint paint = Paint(marks);
        paint.bWhiteOut = true;
        DrawRegMarks(dc, marks, paint);
        EXPECT_EQ(WhiteAreas(dc), c.areas) << "pattern " << c.nPattern;
        EXPECT_TRUE(dc.CallsOf(Op::ellipse).empty()) << "no dot without the indicators";
        for (const CRecordedCall* pCall : dc.CallsOf(Op::rectangle))
            EXPECT_NE(pCall->m_state.m_brush.m_style, CBrush::Style::diagCross) << "hatching is off";
    }

    // Turned by 180 degrees mark 1 faces the top-right corner of the media.
    CRecordingDC dc;
    // The half turn takes the corner of mark 1 from (100, 2870) to (2100 - 100, 2970 - 2870) =
    // (2000, 100), so its white-out runs to the right and top edges.
    const CRegMarkSettings marks = Marks(CRegMarkSettings::legsInward, CRegMarkSettings::twoMarks);
    RegMarkPaint paint = Paint(marks);
    paint.bWhiteOut = true;
    paint.nRotation = 180;
    DrawRegMarks(dc, marks, paint);
    EXPECT_EQ(WhiteAreas(dc), (std::vector<CDeviceRect>{{1900, 0, 2100, 200}, {0, 0, 600, 200}}));
}

TEST(RegMarkPainter, OrientationDotOnMark1OnlyAndOnlyWithWhiteOut) {
    for (const bool bWhiteOut : {true, false}) {
        CRecordingDC dc;
        const CRegMarkSettings marks = Marks(CRegMarkSettings::legsInward, CRegMarkSettings::fourMarks);
        RegMarkPaint paint = Paint(marks);
        paint.bIndicators = true;
        paint.bWhiteOut = bWhiteOut;
        DrawRegMarks(dc, marks, paint);
        const auto dots = dc.CallsOf(Op::ellipse);
        if (!bWhiteOut) {
            EXPECT_TRUE(dots.empty());
            continue;
        }
        ASSERT_EQ(dots.size(), 1u);
        // The point of mark 1 is (100, 2870), so the opposite corner of its square is (200, 2770).
        // The dot keeps one pixel away from both edges there.
        EXPECT_EQ(dots[0]->m_rect, (CDeviceRect{181, 2771, 199, 2789}))
            << "in the corner away from the point";
        EXPECT_EQ(dots[0]->m_state.m_brush, CBrush::Solid(0));
    }
}

TEST(RegMarkPainter, HatchCoversTheWhiteOut) {
    CRecordingDC dc;
    const CRegMarkSettings marks = Marks(CRegMarkSettings::legsInward, CRegMarkSettings::twoMarks);
    RegMarkPaint paint = Paint(marks);
    paint.bWhiteOut = paint.bHatch = true;
    DrawRegMarks(dc, marks, paint);
    std::vector<CDeviceRect> hatched;
    for (const CRecordedCall* pCall : dc.CallsOf(Op::rectangle)) {
        if (pCall->m_state.m_brush == CBrush::DiagCross(0xC0C0C0))
            hatched.push_back(
                {pCall->m_rect.left - 1, pCall->m_rect.top - 1, pCall->m_rect.right, pCall->m_rect.bottom});
    }
    EXPECT_EQ(hatched, WhiteAreas(dc));
}

// One way to feed the sheet: nEscapement is the expected angle of the text in tenths of a degree,
// and whiteArea the strip together with the margin beyond it.
struct StripCase {
    const char* pszName;
    bool bLandscape;
    int nRotation;
    bool bMirror;
    int32_t nEscapement;
    CDeviceRect whiteArea;
};

TEST(RegMarkPainter, FeedStripOnTheSideTheMediumEntersFirst) {
    // Pattern 2: the strip is 5 mm inside the mark rectangle, 1500 x 2500 pixels at (100, 370).
    const StripCase cases[] = {
        {"portrait: bottom", false, 0, false, 1800, {100, 2820, 1600, 2970}},
        {"landscape: left", true, 0, false, 900, {0, 370, 150, 2870}},
        {"portrait turned: top", false, 180, false, 0, {500, 0, 2000, 150}},
        {"landscape mirrored: right", true, 0, true, 2700, {1950, 370, 2100, 2870}},
        {"landscape turned and mirrored: left", true, 180, true, 900, {0, 100, 150, 2600}},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CRecordingDC dc;
        const CRegMarkSettings marks = Marks(CRegMarkSettings::legsInward);
        RegMarkPaint paint = Paint(marks);
        paint.bLandscape = c.bLandscape;
        paint.nRotation = c.nRotation;
        paint.bMirror = c.bMirror;
        paint.bWhiteOut = paint.bIndicators = paint.bFeedStrip = true;
        DrawRegMarks(dc, marks, paint);
        ASSERT_FALSE(WhiteAreas(dc).empty());
        // The strip has to come first: it crosses the legs that lie along the edge of the mark
        // rectangle, and its white would cover them if painted later.
        EXPECT_EQ(WhiteAreas(dc)[0], c.whiteArea) << "painted first, out to the media's edge";
        const auto texts = dc.CallsOf(Op::textOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->m_strText, "Feed this side first.");
        EXPECT_EQ(texts[0]->m_state.m_font.m_nEscapement, c.nEscapement);
        EXPECT_EQ(texts[0]->m_state.m_font.m_strFaceName, "Arial");
        EXPECT_TRUE(texts[0]->m_bClipped);
    }
}

TEST(RegMarkPainter, FeedStripTextAndArrowsInDetail) {
    CRecordingDC dc;
    const CRegMarkSettings marks = Marks(CRegMarkSettings::legsInward);
    RegMarkPaint paint = Paint(marks);
    paint.bIndicators = paint.bFeedStrip = true;
    DrawRegMarks(dc, marks, paint);
    // The strip (100, 2820)-(1600, 2870) less 30 mm at each end; the text 25 pixels high in a box
    // 16 pixels shorter at each end, centred (the recording context's text is 12 pixels a letter).
    const auto texts = dc.CallsOf(Op::textOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->m_state.m_font.m_nHeight, 25);
    EXPECT_EQ(texts[0]->m_rect, (CDeviceRect{432, 2820, 1268, 2870}));
    // The text is upside down, so it starts on the right. Its 21 letters take 252 of the 836
    // pixels, which leaves 292 on either side and puts the start at 1268 - 292 = 976.
    EXPECT_EQ(texts[0]->m_points[0], (CDevicePoint{1268 - (836 - 21 * 12) / 2, 2870}));
    using P = CDevicePoint;
    std::vector<std::vector<P>> arrows;
    for (const CRecordedCall* pCall : dc.CallsOf(Op::polyline)) {
        if (pCall->m_state.m_pen == CPen::Solid(2, 0))
            arrows.push_back(pCall->m_points);
    }
    // The tips lie on the lower edge of the mark rectangle, and the arms of a head reach 16 pixels
    // sideways and 16 back up: 400 - 16 = 384 and 2870 - 16 = 2854.
    EXPECT_EQ(arrows, (std::vector<std::vector<P>>{{P{400, 2836}, P{400, 2870}},
                                                   {P{384, 2854}, P{400, 2870}, P{416, 2854}},
                                                   {P{1300, 2836}, P{1300, 2870}},
                                                   {P{1284, 2854}, P{1300, 2870}, P{1316, 2854}}}))
        << "shafts along the strip's ends, pointing down to the media's bottom edge";
    EXPECT_TRUE(WhiteAreas(dc).empty()) << "no white-out asked";
}

TEST(RegMarkPainter, NoStripWithoutTheOptionOrOffTheTileAndNothingMoreWithoutAFont) {
    const CRegMarkSettings marks = Marks(CRegMarkSettings::legsInward, CRegMarkSettings::twoMarks);
    RegMarkPaint paint = Paint(marks);
    paint.bWhiteOut = paint.bIndicators = true;

    CRecordingDC dc;
    DrawRegMarks(dc, marks, paint);
    EXPECT_EQ(WhiteAreas(dc).size(), 2u) << "the marks' white-out only";
    EXPECT_TRUE(dc.CallsOf(Op::textOut).empty());

    paint.bFeedStrip = true;
    // The squares of marks 1 and 2 start at 2770 and still reach into this tile, so it is the
    // strip alone that gets left out.
    paint.rcTile = {0, 0, 2100, 2819}; // ends just above the strip
    dc.Clear();
    DrawRegMarks(dc, marks, paint);
    EXPECT_TRUE(dc.CallsOf(Op::textOut).empty());

    paint.rcTile = kMedia;
    CRecordingDC noFonts;
    noFonts.RefuseFonts();
    DrawRegMarks(noFonts, marks, paint);
    EXPECT_EQ(WhiteAreas(noFonts).size(), 3u) << "the strip is whited out all the same";
    EXPECT_TRUE(noFonts.CallsOf(Op::textOut).empty());
    EXPECT_EQ(Legs(noFonts).size(), 2u) << "and the marks drawn";
}

} // namespace
