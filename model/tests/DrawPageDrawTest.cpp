/*
 * Draws pages and objects into a recording context and checks the calls that come out, rather than
 * pixels. In the clip tests the page holds a segment start; each line call cuts its segment to the
 * clip, shifts it to the clip's origin and leaves the end as the next start. The drawing tests
 * check the order of path calls and the pen, brush and raster mode recorded with them. Handles,
 * output flags and a drawing broken off by a callback are covered too.
 */
#include "model/DrawPage.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "platform/RecordingDC.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

using Op = CRecordedCall::Op;

std::array<CPointD, 4> Box(double x0, double y0, double x1, double y1) {
    return {CPointD{x0, y0}, CPointD{x1, y0}, CPointD{x1, y1}, CPointD{x0, y1}};
}

std::unique_ptr<CRectObject> Rect(double x0, double y0, double x1, double y1) {
    auto p = std::make_unique<CRectObject>();
    p->m_ptCorner = Box(x0, y0, x1, y1);
    p->m_ptFrame = p->m_ptCorner;
    return p;
}

// Gives the position of the first such call, or the number of calls if there is none. A missing
// call therefore sorts after all the others, which a plain less-than check may not notice.
size_t IndexOf(const CRecordingDC& dc, Op op) {
    const auto& calls = dc.Calls();
    return static_cast<size_t>(
        std::find_if(calls.begin(), calls.end(), [&](const CRecordedCall& c) { return c.m_op == op; }) -
        calls.begin());
}

// The clip is widened by one unit plus the pen's half width on each side, and 100 is subtracted
// from the result. With half width 5 the range is 94 to 206, recorded as -6 to 106; a line ending
// at 93 stops one unit short and is not drawn.
TEST(DrawPageClip, SegmentsAreCutToTheWidenedClip) {
    using Segment = std::pair<CDevicePoint, CDevicePoint>;
    const struct {
        const char* pszName;
        CDevicePoint from;
        CDevicePoint to;
        int32_t nHalfWidth;
        bool bVisible;
        Segment drawn; // in the clip's own coordinates
    } cases[] = {
        {"across", {0, 150}, {300, 150}, 0, true, {{-1, 50}, {101, 50}}},
        {"across a wide pen", {0, 150}, {300, 150}, 5, true, {{-6, 50}, {106, 50}}},
        {"diagonal", {50, 50}, {250, 250}, 0, true, {{-1, -1}, {101, 101}}},
        {"inside", {120, 130}, {140, 150}, 0, true, {{20, 30}, {40, 50}}},
        {"outside", {0, 0}, {50, 50}, 0, false, {}},
        {"outside a wide pen's reach", {0, 150}, {93, 150}, 5, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CDrawPage page;
        page.SetClipRect(CDeviceRect{100, 100, 200, 200}); // widened to 99..201
        CRecordingDC dc;
        page.SetSegmentStart(c.from);
        EXPECT_EQ(page.ClippedLineTo(dc, c.to, c.nHalfWidth), c.bVisible);
        const auto segments = dc.Lines();
        if (c.bVisible)
            EXPECT_EQ(segments, std::vector<Segment>{c.drawn});
        else
            EXPECT_TRUE(segments.empty());
    }
}

TEST(DrawPageClip, NextSegmentStartsWhereTheLastEnded) {
    CDrawPage page;
    page.SetClipRect(CDeviceRect{100, 100, 200, 200});
    CRecordingDC dc;
    page.SetSegmentStart({0, 0});
    // Nothing shows, but the start still moves on to (50, 50). The next segment enters the widened
    // clip at (99, 99), recorded as (-1, -1), and ends at (150, 150), recorded as (50, 50).
    EXPECT_FALSE(page.ClippedLineTo(dc, {50, 50}, 0));
    EXPECT_TRUE(page.ClippedLineTo(dc, {150, 150}, 0));
    EXPECT_EQ(dc.Lines(), (std::vector<std::pair<CDevicePoint, CDevicePoint>>{{{-1, -1}, {50, 50}}}));

    page.SetClipRect(std::nullopt);
    CRecordingDC plain;
    page.SetSegmentStart({0, 0});
    EXPECT_TRUE(page.ClippedLineTo(plain, {500, 600}, 0));
    EXPECT_EQ(plain.Lines(), (std::vector<std::pair<CDevicePoint, CDevicePoint>>{{{0, 0}, {500, 600}}}));
}

TEST(DrawPageClip, AChainDrawsTheLinesOfItsSegmentsOneByOne) {
    // Chains that wander in and out of the clip, and far past it, with and without a clip and a
    // pen's reach: the lines drawn are those of ClippedLineTo to each point, and whether any shows
    // is what ChainMeetsClip foretold.
    std::mt19937 random(808);
    // Coordinates reach 200 units past the clip on each side, so chains can cross it, miss it or
    // turn back into it.
    std::uniform_int_distribution<int32_t> coordinate(-100, 400);
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        std::vector<CDevicePoint> chain(1 + i % 9);
        for (CDevicePoint& pt : chain)
            pt = {coordinate(random), coordinate(random)};
        // The distance from a negative coordinate to a point this far out no longer fits in 32
        // bits, so cutting with 32-bit differences would overflow.
        if (i % 7 == 0)
            chain.back().x = INT32_MAX - i;
        const int32_t nHalfWidth = i % 3;
        const CDevicePoint start{coordinate(random), coordinate(random)};
        // The same page twice, one for each way of drawing.
        CDrawPage pages[2];
        for (CDrawPage& page : pages) {
            if (i % 5 != 0)
                page.SetClipRect(CDeviceRect{100, 100, 200, 200});
            page.SetSegmentStart(start);
        }
        CRecordingDC oneByOne;
        bool bAny = false;
        // The call stands left of the ||, so it runs for each point even after one was visible;
        // the other way round, later segments would be skipped.
        for (const CDevicePoint& pt : chain)
            bAny = pages[0].ClippedLineTo(oneByOne, pt, nHalfWidth) || bAny;
        CRecordingDC chained;
        // ChainMeetsClip is given the start as its first point, whereas ClippedPolylineTo takes it
        // from the page.
        std::vector<CDevicePoint> all{start};
        all.insert(all.end(), chain.begin(), chain.end());
        const bool bMeets = pages[1].ChainMeetsClip(all, nHalfWidth);
        EXPECT_EQ(pages[1].ClippedPolylineTo(chained, chain, nHalfWidth), bAny);
        EXPECT_EQ(chained.Lines(), oneByOne.Lines());
        // Only a negative answer is binding. A chain may be reported as meeting the clip and still
        // show no line, and the test accepts that.
        if (!bMeets) {
            EXPECT_FALSE(bAny) << "a chain off the clip";
        }
        // The next segment starts where the chain ended.
        const bool bNext = pages[0].ClippedLineTo(oneByOne, {150, 150}, 0);
        EXPECT_EQ(pages[1].ClippedPolylineTo(chained, std::vector<CDevicePoint>{{150, 150}}, 0), bNext);
        EXPECT_EQ(chained.Lines(), oneByOne.Lines());
    }
    // Segments inside the clip go on as one chain.
    CDrawPage page;
    page.SetClipRect(CDeviceRect{100, 100, 200, 200});
    CRecordingDC dc;
    page.SetSegmentStart({0, 150});
    // From (0, 150) the chain enters on the left, passes three points inside and leaves on the way
    // to (300, 150), which makes one moveTo and one polylineTo. Coming back in to (150, 120) needs
    // a second pair.
    const std::vector<CDevicePoint> chain{{120, 150}, {130, 160}, {140, 150}, {300, 150}, {150, 120}};
    EXPECT_TRUE(page.ClippedPolylineTo(dc, chain, 0));
    EXPECT_EQ(dc.CallsOf(Op::moveTo).size(), 2u) << "in from the left and on to the right; back in";
    EXPECT_EQ(dc.CallsOf(Op::polylineTo).size(), 2u);
}

TEST(DrawPageDraw, ClosedShapesAreFilledPaths) {
    CDrawPage page;
    page.m_dScale = 0.01;
    CRecordingDC dc;
    CPolylineObject polyline;
    polyline.m_vertices = {{0, 0}, {10, 0}, {10, 10}};
    // Flag 1 closes the polyline: three vertices give two sides plus a line from (10, 10) back to
    // (0, 0).
    polyline.m_nFlags = 1;
    polyline.m_nFillMode = CDrawObject::fmSolid;
    polyline.m_crFill = 0x00FF00;
    ASSERT_TRUE(polyline.Draw(dc, page));
    const auto fills = dc.CallsOf(Op::strokeAndFillPath);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->m_state.m_brush, CBrush::Solid(0x00FF00));
    EXPECT_LT(IndexOf(dc, Op::beginPath), IndexOf(dc, Op::moveTo));
    EXPECT_LT(IndexOf(dc, Op::endPath), IndexOf(dc, Op::strokeAndFillPath));
    EXPECT_EQ(dc.Lines().size(), 3u) << "two sides and the closing one";
    EXPECT_EQ(dc.GetBrush(), CBrush{}) << "the brush before is back";
}

// At this scale the rectangle is about 100 device units wide, far from the clip. Draw still
// returns true, since lying off the clip is no failure, and the path already begun is discarded
// with abortPath.
TEST(DrawPageDraw, PathOutsideTheClipIsDropped) {
    CDrawPage page;
    page.m_dScale = 0.01;
    page.SetClipRect(CDeviceRect{100000, 100000, 100100, 100100});
    CRecordingDC dc;
    auto pRect = Rect(0, 0, 10, 10);
    ASSERT_TRUE(pRect->Draw(dc, page));
    EXPECT_TRUE(dc.CallsOf(Op::strokeAndFillPath).empty());
    EXPECT_EQ(dc.CallsOf(Op::abortPath).size(), 1u);
}

// The path first serves as a clip for the bands. restoreDC lifts that clip before the outline is
// stroked, or only the inner half of a wide pen would show.
TEST(DrawPageDraw, GradientIsPaintedInsideThePathBeforeTheStroke) {
    CDrawPage page;
    page.m_dScale = 0.01;
    CRecordingDC dc;
    auto pRect = Rect(0, 0, 100, 50);
    pRect->m_nFillMode = CDrawObject::fmGradient;
    pRect->m_crGradientFirst = 0x0000FF;
    pRect->m_crGradientSecond = 0xFF0000;
    ASSERT_TRUE(pRect->Draw(dc, page));
    const size_t nClip = IndexOf(dc, Op::selectClipPath);
    const size_t nBand = IndexOf(dc, Op::fillPath);
    const size_t nRestore = IndexOf(dc, Op::restoreDC);
    const size_t nStroke = IndexOf(dc, Op::strokeAndFillPath);
    // IndexOf returns the number of calls for a missing one. Bounding the stroke bounds the others
    // too, since each index in the checks below must be smaller than the next.
    ASSERT_LT(nStroke, dc.Calls().size());
    EXPECT_LT(IndexOf(dc, Op::saveDC), nClip);
    EXPECT_LT(nClip, nBand);
    EXPECT_LT(nBand, nRestore);
    EXPECT_LT(nRestore, nStroke);
    EXPECT_EQ(dc.Calls()[nStroke].m_state.m_brush, CBrush::Null())
        << "the stroke does not fill over the bands";
}

// omCutLines draws only objects marked for output, with a solid line and no fill. omPrintPass
// keeps the fill of such objects but gives them a null pen, and leaves the others dashed. In
// omScreen it is the selected object that loses its outline.
TEST(DrawPageDraw, OutputModesChangeAttributesForTheDrawingOnly) {
    const struct {
        int32_t nMode;
        bool bOutput;
        bool bSelected;
        bool bDrawn;
        CPen::Style style;
    } cases[] = {
        {CDrawPage::omCutLines, false, false, false, CPen::Style::solid},
        {CDrawPage::omCutLines, true, false, true, CPen::Style::solid},
        {CDrawPage::omPrintPass, true, false, true, CPen::Style::null},
        {CDrawPage::omPrintPass, false, false, true, CPen::Style::dash},
        {CDrawPage::omScreen, false, true, true, CPen::Style::null},
        {CDrawPage::omScreen, false, false, true, CPen::Style::dash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode);
        CDrawPage page;
        auto pRect = Rect(0, 0, 10, 10);
        pRect->m_bOutput = c.bOutput;
        pRect->m_bSelected = c.bSelected;
        pRect->m_nLineStyle = CDrawObject::lsDash;
        pRect->m_nLineWidth = 5;
        pRect->m_nFillMode = CDrawObject::fmSolid;
        // The reference stays valid after the move below: the rectangle keeps its address on the
        // heap, while pRect becomes null.
        CDrawObject& rect = *pRect;
        page.m_objects.push_back(std::move(pRect));
        page.m_nOutputMode = c.nMode;
        CRecordingDC dc;
        page.DrawAllForOutput(dc, 0.01, {0, 0}, 0, false);
        const auto fills = dc.CallsOf(Op::strokeAndFillPath);
        ASSERT_EQ(fills.size(), c.bDrawn ? 1u : 0u);
        if (c.bDrawn) {
            EXPECT_EQ(fills[0]->m_state.m_pen.m_style, c.style);
            EXPECT_EQ(fills[0]->m_state.m_rop, CDeviceContext::RasterOp::copyPen)
                << "never drawn as selected";
            const bool bUnfilled = c.nMode == CDrawPage::omCutLines;
            EXPECT_EQ(fills[0]->m_state.m_brush, bUnfilled ? CBrush::Null() : CBrush::Solid(0xFFFFFF));
        }
        EXPECT_EQ(rect.m_nLineStyle, CDrawObject::lsDash);
        EXPECT_EQ(rect.m_nLineWidth, 5);
        EXPECT_EQ(rect.m_nFillMode, CDrawObject::fmSolid);
        EXPECT_EQ(rect.m_bSelected, c.bSelected);
    }
}

// A lone object shows its own nodes. With two, the page draws their common frame with handles
// instead, and that frame is one more stroked path: 2 rectangles + 1 = 3.
TEST(DrawPageDraw, SelectionShowsNodesOrTheFrame) {
    CDrawPage page;
    page.m_objects.push_back(Rect(0, 0, 10, 10));
    CRecordingDC single;
    page.DrawAll(single, 0.01, {0, 0}, 0);
    // Four corner squares and four edge arrows.
    EXPECT_EQ(single.CallsOf(Op::polygon).size(), 8u);
    EXPECT_FALSE(page.m_objects[0]->m_bShowNodes) << "cleared after the drawing";

    page.m_objects.push_back(Rect(20, 0, 30, 10));
    page.m_pFrame->m_ptFrame = Box(0, 0, 30, 10);
    CRecordingDC several;
    page.DrawAll(several, 0.01, {0, 0}, 0);
    EXPECT_EQ(several.CallsOf(Op::polygon).size(), 8u) << "only the frame's handles";
    EXPECT_EQ(several.CallsOf(Op::strokeAndFillPath).size(), 3u);

    page.m_bHideObjects = true;
    CRecordingDC hidden;
    page.DrawAll(hidden, 0.01, {0, 0}, 0);
    EXPECT_EQ(hidden.CallsOf(Op::strokeAndFillPath).size(), 1u) << "the frame alone";

    // Corners 0 and 1 are both (0, 0), so the first edge has no direction. The objects are still
    // hidden, which is why no call at all is expected.
    page.m_pFrame->m_ptFrame = Box(0, 0, 0, 10);
    CRecordingDC flat;
    page.DrawAll(flat, 0.01, {0, 0}, 0);
    EXPECT_TRUE(flat.Calls().empty()) << "a frame without a first edge is not drawn";
}

TEST(DrawPageDraw, HandlesOutsideTheClipAreLeftOut) {
    CDrawPage page;
    // A clip starting at 1 instead of 0 makes the shift visible: the corner at 50 - 3 = 47 is
    // recorded as 46.
    page.SetClipRect(CDeviceRect{1, 1, 101, 101});
    CRecordingDC dc;
    page.DrawSquareHandle(dc, {50, 50}, 3, false, CDrawPage::hcRed);
    page.DrawSquareHandle(dc, {500, 50}, 3, false, CDrawPage::hcRed);
    page.DrawRoundHandle(dc, {50, 500}, 5, false, CDrawPage::hcRed);
    const auto squares = dc.CallsOf(Op::polygon);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0]->m_state.m_brush, CBrush::Solid(0x0000FF));
    EXPECT_TRUE(dc.CallsOf(Op::ellipse).empty());
    const auto outlines = dc.CallsOf(Op::polyline);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0]->m_state.m_rop, CDeviceContext::RasterOp::notXorPen);
    EXPECT_EQ(outlines[0]->m_points.size(), 5u);
    EXPECT_EQ(outlines[0]->m_points.front(), (CDevicePoint{46, 46}))
        << "the corner (47, 47) in clip coordinates";
    EXPECT_EQ(dc.GetRasterOp(), CDeviceContext::RasterOp::copyPen);
}

// The handle takes its angle from the page's one object. Its corner is 3 * sqrt(2), about 4.24,
// from the centre, so the turn puts it at 95.76, which rounds to 96.
TEST(DrawPageDraw, HandlesTurnWithTheHandledObject) {
    CDrawPage page;
    auto pRect = Rect(0, 0, 1, 1);
    pRect->m_dRotation = 45.0;
    page.m_objects.push_back(std::move(pRect));
    CRecordingDC dc;
    page.DrawSquareHandle(dc, {100, 100}, 3, true, CDrawPage::hcBlack);
    EXPECT_TRUE(dc.CallsOf(Op::polygon).empty()) << "hollow";
    const auto outlines = dc.CallsOf(Op::polyline);
    ASSERT_EQ(outlines.size(), 1u);
    // The corner (97, 97) turned by -45 degrees about the centre lies level with it.
    EXPECT_EQ(outlines[0]->m_points[0], (CDevicePoint{96, 100}));
}

TEST(DrawPage, OutputFlagsFollowLayerAndColour) {
    CDrawPage page;
    // Objects 0 and 2 share layer 0, and objects 1 and 2 share colour 0, so the layer call and the
    // colour calls each pick a different pair.
    for (int i = 0; i < 3; ++i) {
        auto p = Rect(0, 0, 1, 1);
        p->m_nLayerIndex = i % 2;
        p->m_crPen = i == 0 ? 0xFF : 0;
        page.m_objects.push_back(std::move(p));
    }
    page.m_objects[2]->m_nLineStyle = CDrawObject::lsNull;
    page.SetOutputFlagByLayer(0, true);
    EXPECT_TRUE(page.m_objects[0]->m_bOutput);
    EXPECT_FALSE(page.m_objects[1]->m_bOutput);
    EXPECT_FALSE(page.m_objects[2]->m_bOutput) << "no line, nothing to cut";
    page.SetOutputFlagByColor(0, true);
    EXPECT_TRUE(page.m_objects[1]->m_bOutput);
    page.SetOutputFlagByColor(0xFF, false);
    EXPECT_FALSE(page.m_objects[0]->m_bOutput);
}

} // namespace

// The callback can end a drawing early. Here it says stop at the second question, when some of the
// thousand lines are drawn but not all; how many lie between two questions is left open.
TEST(DrawPageDraw, AStopLeavesTheObjectsAfterItUndrawn) {
    CDrawPage page;
    for (int i = 0; i < 1000; ++i) {
        auto pPolyline = std::make_unique<CPolylineObject>();
        // An open polyline of two points gives one polylineTo, so counting those calls counts the
        // objects drawn.
        pPolyline->m_vertices = {{i * 0.1, 0}, {i * 0.1, 5}};
        page.m_objects.push_back(std::move(pPolyline));
    }
    int nAsked = 0;
    page.SetDrawingStop([&] { return ++nAsked == 2; });
    CRecordingDC stopped;
    page.DrawAllForOutput(stopped, 0.01, {0, 0}, 0, false);
    EXPECT_TRUE(page.DrawingWasStopped());
    EXPECT_EQ(nAsked, 2) << "not asked again once stopped";
    const size_t nDrawn = stopped.CallsOf(Op::polylineTo).size();
    EXPECT_GT(nDrawn, 0u);
    EXPECT_LT(nDrawn, 1000u);
    EXPECT_EQ(stopped.GetPen(), CPen{}) << "the pen before is back";

    // An earlier stop must not carry over to the next drawing. The new callback also replaces the
    // one that holds a reference to nAsked.
    page.SetDrawingStop([] { return false; });
    CRecordingDC all;
    page.DrawAllForOutput(all, 0.01, {0, 0}, 0, false);
    EXPECT_FALSE(page.DrawingWasStopped());
    EXPECT_EQ(all.CallsOf(Op::polylineTo).size(), 1000u);
}
