// A document's printed page through the recording context: an A4 portrait page on a printer of
// 254 pixels per inch (10 pixels per millimetre) with a left margin of 5 mm and a bottom margin of
// 6 mm, and three marks of pattern 2 at 10 mm from the media's left and bottom edges.

#include "output/PrintPageRenderer.h"

#include "model/DrawSelection.h"
#include "model/RectObject.h"
#include "output/JobSettings.h"
#include "output/OutputLayout.h"
#include "platform/RecordingDC.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Op = CRecordedCall::Op;

constexpr PrinterCaps kA4Caps{254, 254, 50, 60, 2000, 2850, 2100, 2970};
// A sheet 150 mm high with 140 mm printable: A4 takes three pages down.
constexpr PrinterCaps kShortCaps{254, 254, 50, 60, 2000, 1400, 2100, 1500};

class PrintPageRenderer : public ::testing::Test {
protected:
    PrintPageRenderer() {
        m_page.m_ptExtMax = {210, 297};
        auto pRect = std::make_unique<CRectObject>();
        pRect->m_ptCorner = {CPointD{10, 20}, CPointD{30, 20}, CPointD{30, 40}, CPointD{10, 40}};
        pRect->m_ptFrame = pRect->m_ptCorner;
        pRect->m_nFillMode = CDrawObject::fmSolid;
        pRect->m_crFill = 0;
        pRect->m_bOutput = true; // a cut object
        m_page.m_objects.push_back(std::move(pRect));

        COutputSettings& output = m_job.m_output;
        output.m_bLandscape = 0;
        output.m_dDocWidth = 210000;
        output.m_dDocHeight = 297000;
        CRegMarkSettings& marks = m_job.m_regMarks;
        marks.m_bUseRegMarks = 1;
        marks.m_nCountMode = CRegMarkSettings::threeMarks;
        marks.m_nPattern = CRegMarkSettings::legsInward;
        marks.m_dMarkSize = 10;
        marks.m_dLineWidth = 0.5;
        marks.m_dOriginX = 10;
        marks.m_dOriginY = 10;
        marks.m_dDistance12 = 150;
        marks.m_dDistance13 = 250;
    }

    void Layout(const PrinterCaps& caps = kA4Caps) {
        m_job.m_output.m_printerCaps = caps;
        ASSERT_EQ(ComputeLayout(m_job.m_output, true), LayoutResult::ok);
    }

    CRecordingDC Render(int nPageIndex, bool bFeedStrip = false) {
        CRecordingDC dc({CDeviceCaps::Technology::printer, 254, 254, 2000, 2850});
        RenderPrintPage(dc, m_page, m_selection, m_job, nPageIndex, bFeedStrip);
        return dc;
    }

    CDrawPage m_page;
    CDrawSelection m_selection;
    CJobSettings m_job;
};

// Where the rectangle's first corner, (10, 20) mm, landed.
CDevicePoint RectCorner(const CRecordingDC& dc) {
    const auto moves = dc.CallsOf(Op::moveTo);
    return moves.empty() ? CDevicePoint{-99999, -99999} : moves.front()->m_points[0];
}

// The vertices of the marks drawn, with the pen of 0.5 mm.
std::vector<CDevicePoint> MarkPoints(const CRecordingDC& dc) {
    std::vector<CDevicePoint> points;
    for (const CRecordedCall* pCall : dc.CallsOf(Op::polyline)) {
        if (pCall->m_points.size() == 3 && pCall->m_state.m_pen == CPen::Solid(5, 0))
            points.push_back(pCall->m_points[1]);
    }
    return points;
}

void ExpectNear(CDevicePoint actual, CDevicePoint expected, const char* pszWhat) {
    // One pixel either way: the millimetre to pixel factor is not exact in binary.
    EXPECT_NEAR(actual.x, expected.x, 1) << pszWhat;
    EXPECT_NEAR(actual.y, expected.y, 1) << pszWhat;
}

TEST_F(PrintPageRenderer, DesignAndMarksSitOnTheSheetWhateverItsMargins) {
    Layout();
    const CRecordingDC dc = Render(0, true);
    // The printable area starts 5 mm from the sheet's left and 6 mm above its top edge's margin:
    // (x, y) mm of the document is (10 x - 50, 10 (297 - y) - 60) pixels.
    ExpectNear(RectCorner(dc), {50, 2710}, "the design");
    const std::vector<CDevicePoint> marks = MarkPoints(dc);
    ASSERT_EQ(marks.size(), 3u);
    ExpectNear(marks[0], {50, 2810}, "mark 1 at (10, 10) mm");
    ExpectNear(marks[1], {1550, 2810}, "mark 2 at (160, 10) mm");
    ExpectNear(marks[2], {50, 310}, "mark 3 at (10, 260) mm");
    EXPECT_EQ(dc.CallsOf(Op::textOut).size(), 1u) << "the feed strip";
    EXPECT_TRUE(Render(0, false).CallsOf(Op::textOut).empty()) << "without the option no strip";
}

TEST_F(PrintPageRenderer, ScaledDesignStaysAlignedWithTheUnscaledMarkOrigin) {
    struct Case {
        const char* pszName;
        bool bMarks;
        CDevicePoint corner;
    };
    // At 50 percent: the page is (x, y) -> (5 x - 50, 1425 + 5 (297 - y)), which the marks in use
    // move by half their origin, 50 pixels right and up.
    const Case cases[] = {
        {"marks in use", true, {50, 2760}},
        {"no marks", false, {0, 2810}},
    };
    for (const Case& c : cases) {
        m_job.m_output.m_nScale = 50;
        m_job.m_regMarks.m_bUseRegMarks = c.bMarks;
        Layout();
        const CRecordingDC dc = Render(0);
        ExpectNear(RectCorner(dc), c.corner, c.pszName);
        if (c.bMarks) {
            const std::vector<CDevicePoint> marks = MarkPoints(dc);
            ASSERT_EQ(marks.size(), 3u);
            ExpectNear(marks[0], {50, 1425 + 1485 - 100}, "the origin keeps its 10 mm");
            ExpectNear(marks[1], {50 + 750, 1425 + 1485 - 100}, "the distance halves");
        } else {
            EXPECT_TRUE(MarkPoints(dc).empty());
        }
    }
}

TEST_F(PrintPageRenderer, QuarterTurnPrintsTheDesignWithoutMarksOrStrip) {
    m_job.m_output.m_nPrintRotation = 90;
    Layout();
    // Turned a quarter the document's (100, 200) mm lands at (97, 110) mm of the sheet.
    auto& rect = static_cast<CRectObject&>(*m_page.m_objects[0]);
    rect.m_ptCorner = {CPointD{100, 200}, CPointD{120, 200}, CPointD{120, 220}, CPointD{100, 220}};
    const CRecordingDC dc = Render(0, true);
    ExpectNear(RectCorner(dc), {920, 1040}, "the design");
    EXPECT_EQ(dc.CallsOf(Op::strokeAndFillPath).size(), 1u);
    EXPECT_TRUE(MarkPoints(dc).empty());
    EXPECT_TRUE(dc.CallsOf(Op::textOut).empty());
    EXPECT_TRUE(dc.CallsOf(Op::rectangle).empty()) << "no white-out";
}

TEST_F(PrintPageRenderer, EachPageOfATiledPrintHoldsOnlyItsMarks) {
    Layout(kShortCaps);
    // Pages of 140 mm from 4 mm above the media's bottom edge, the top page first.
    ASSERT_EQ(m_job.m_output.m_printPages.size(), 3u);
    EXPECT_TRUE(MarkPoints(Render(0)).empty()) << "the top page holds no mark";
    const std::vector<CDevicePoint> middle = MarkPoints(Render(1));
    ASSERT_EQ(middle.size(), 1u) << "mark 3 only";
    ExpectNear(middle[0], {50, 240}, "mark 3, 24 mm below the page's top at 284 mm");
    const std::vector<CDevicePoint> bottom = MarkPoints(Render(2));
    ASSERT_EQ(bottom.size(), 2u) << "marks 1 and 2";
    ExpectNear(bottom[0], {50, 1340}, "mark 1, 134 mm below the page's top at 144 mm");
    EXPECT_EQ(RectCorner(Render(3)), (CDevicePoint{-99999, -99999})) << "no such page";
}

TEST_F(PrintPageRenderer, CutLinesPrintOnlyWhenAskedAndThePageIsLeftAsItWas) {
    for (const bool bCutLines : {false, true}) {
        m_job.m_output.m_bPrintCutLines = bCutLines;
        Layout();
        const CRecordingDC dc = Render(0);
        const auto fills = dc.CallsOf(Op::strokeAndFillPath);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0]->m_state.m_pen.m_style == CPen::Style::null, !bCutLines)
            << "a cut object's line prints with the cut lines only";
        EXPECT_EQ(fills[0]->m_state.m_brush, CBrush::Solid(0)) << "its fill always";
        EXPECT_EQ(m_page.m_nOutputMode, CDrawPage::omScreen);
        EXPECT_TRUE(m_page.GetClipRect().IsEmpty());
        EXPECT_TRUE(m_selection.GetClipRect().IsEmpty());
        EXPECT_EQ(m_page.m_objects[0]->m_nLineStyle, CDrawObject::lsSolid);
    }
}

} // namespace

TEST_F(PrintPageRenderer, TheDesignIsClippedToThePrintableAreaAndTheMarksAreNot) {
    Layout();
    const CRecordingDC dc = Render(0, true);
    const auto& calls = dc.Calls();
    const auto isFigure = [](const CRecordedCall& call) {
        return call.m_op == Op::polygon || call.m_op == Op::rectangle || call.m_op == Op::fillPath ||
               call.m_op == Op::lineTo || call.m_op == Op::polyline || call.m_op == Op::strokePath;
    };
    const auto clip = std::find_if(calls.begin(), calls.end(), [](const CRecordedCall& call) {
        return call.m_op == Op::intersectClipRect;
    });
    ASSERT_NE(clip, calls.end());
    ASSERT_NE(clip, calls.begin());
    EXPECT_EQ(clip->m_rect, (CDeviceRect{0, 0, 2000, 2850}));
    const auto saved = std::prev(clip);
    ASSERT_EQ(saved->m_op, Op::saveDC);
    EXPECT_TRUE(std::none_of(calls.begin(), saved, isFigure)) << "nothing drawn before the clip";
    const auto restore = std::find_if(clip, calls.end(), [&](const CRecordedCall& call) {
        return call.m_op == Op::restoreDC && call.m_nLevel == saved->m_nLevel;
    });
    ASSERT_NE(restore, calls.end()) << "the clip is lifted again";
    EXPECT_TRUE(std::any_of(clip, restore, isFigure)) << "the design is drawn inside the clip";
    EXPECT_TRUE(std::any_of(restore, calls.end(), isFigure)) << "the marks are drawn after it";
}
