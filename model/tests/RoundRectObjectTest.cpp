/*
 * Checks rounded rectangles, whose outline consists of four corner arcs and the straight sides
 * between them. The helper Lay sets corners, frame and divisors and then has the arcs and bounds
 * worked out from them; the tests read the arcs directly or follow the outline through plotting,
 * outline points, hit testing, drawing and copying. Plot output is logged write by write, so a
 * test can look at single records or join them into one path. Mirrored and reversed outlines are
 * compared with points derived from the same object.
 */
#include "model/RoundRectObject.h"

#include "model/DrawPage.h"
#include "model/PlotNumberText.h"
#include "model/tests/PlotPoints.h"
#include "platform/ByteSink.h"
#include "platform/RecordingDC.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Keeps every write apart; the write numbered nFailAt (from 0) reports a failure.
class CWriteLog : public CByteSink {
public:
    // Writes count from 0, so the default of -1 matches none of them and the log accepts
    // everything.
    explicit CWriteLog(int nFailAt = -1) : m_nFailAt(nFailAt) {}
    bool Write(std::string_view bytes) override {
        // The bytes are stored before the result is decided, so a write that fails is in the log
        // too.
        m_writes.emplace_back(bytes);
        return static_cast<int>(m_writes.size()) - 1 != m_nFailAt;
    }
    std::vector<std::string> m_writes;

private:
    int m_nFailAt;
};

// A rounded rectangle laid out the way the editing view does it after setting the frame.
void Lay(CRoundRectObject& r, const std::array<CPointD, 4>& frame, bool bMirrored, double dDivX = 2.0,
         double dDivY = 2.0) {
    r.m_ptFrame = frame;
    r.m_ptCorner = frame;
    r.m_bMirrored = bMirrored;
    r.m_dRoundDivX = dDivX;
    r.m_dRoundDivY = dDivY;
    // The order counts: the corner frames have to exist before the arcs are set up in them, and
    // the bounds come last. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(r.RecalcFrame());
    r.SetUpCornerArcs();
    r.RecalcBounds();
    r.m_bOutput = true;
}

// Counter-clockwise from the origin, 100 wide and 40 high, so 40 is the side that the divisors
// divide.
const std::array<CPointD, 4> kFrame{{{0, 0}, {100, 0}, {100, 40}, {0, 40}}};

void ExpectPoint(const CPointD& pt, double x, double y) {
    EXPECT_NEAR(pt.x, x, 1e-9);
    EXPECT_NEAR(pt.y, y, 1e-9);
}

TEST(RoundRect, CornerFramesTakeTheShorterSideOverTheDivisors) {
    struct Case {
        double dDiv;
        // A divisor of 2 gives 40 / 2 = 20, which is twice the corner radius. A divisor of 0.5
        // gives 80, which fits along x but is cut to the side of 40 along y.
        double rx, ry; // the rounding frames' sides
    } cases[] = {{2.0, 20, 20}, {1.0, 40, 40}, {0.5, 80, 40}};
    for (const Case& c : cases) {
        CRoundRectObject r;
        Lay(r, kFrame, false, c.dDiv, c.dDiv);
        // Arc 0 sits at frame corner 2, arc 2 at corner 0.
        ExpectPoint(r.m_arcs[0].m_ptFrame[0], 100 - c.rx, 40 - c.ry);
        ExpectPoint(r.m_arcs[0].m_ptFrame[2], 100, 40);
        ExpectPoint(r.m_arcs[2].m_ptFrame[0], 0, 0);
        ExpectPoint(r.m_arcs[2].m_ptFrame[2], c.rx, c.ry);
        // Each arc runs from the side into its corner to the side out of it.
        ExpectPoint(r.m_arcs[0].m_ptStart, 100, 40 - c.ry / 2);
        ExpectPoint(r.m_arcs[0].m_ptEnd, 100 - c.rx / 2, 40);
        ExpectPoint(r.m_arcs[1].m_ptStart, c.rx / 2, 40);
        ExpectPoint(r.m_arcs[3].m_ptEnd, 100, c.ry / 2);
    }
}

TEST(RoundRect, DivisorsOfZeroOrBelowRoundWholeSides) {
    // NaN compares false with everything, so a plain test for zero or below would miss it. All
    // three values must end up with the whole sides.
    for (double dDiv : {0.0, -1.0, std::nan("")}) {
        CRoundRectObject r;
        Lay(r, kFrame, false, dDiv, dDiv);
        for (const CCornerArcObject& arc : r.m_arcs)
            for (const CPointD& pt : arc.m_ptFrame)
                ASSERT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y)) << dDiv;
        ExpectPoint(r.m_arcs[0].m_ptFrame[0], 0, 0); // rx = 100, ry = 40
        EXPECT_NEAR(r.m_rcBounds.maxX, 100, 1e-9);
        EXPECT_NEAR(r.m_rcBounds.minY, 0, 1e-9);
    }
}

TEST(RoundRect, AFirstSideTooShortLeavesTheCornersAsTheyWere) {
    CRoundRectObject r;
    Lay(r, kFrame, false);
    const CPointD before = r.m_arcs[0].m_ptFrame[0];
    // The first side is just 0.004 long. RecalcFrame has to refuse before it touches the arcs,
    // whose old corner is compared below.
    r.m_ptFrame = {CPointD{5, 5}, CPointD{5.004, 5}, CPointD{5.004, 9}, CPointD{5, 9}};
    EXPECT_FALSE(r.RecalcFrame());
    EXPECT_EQ(r.m_arcs[0].m_ptFrame[0].x, before.x);
}

TEST(RoundRectPlot, SixWritesMakeOneClosedPass) {
    CRoundRectObject r;
    Lay(r, kFrame, false);
    CDrawPage page;
    CWriteLog log;
    ASSERT_TRUE(r.Plot(log, page, -1));
    // One move, four arcs and the line that closes the pass.
    ASSERT_EQ(log.m_writes.size(), 6u);
    EXPECT_EQ(log.m_writes[0], "M100,30,");
    // Each arc's run begins at its start point, so the side before it is cut first.
    EXPECT_EQ(log.m_writes[1].substr(0, 8), "D100,30,");
    EXPECT_EQ(log.m_writes[2].substr(0, 6), "D10,40");
    EXPECT_EQ(log.m_writes[3].substr(0, 5), "D0,10");
    EXPECT_EQ(log.m_writes[4].substr(0, 5), "D90,0");
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(log.m_writes[i].back(), '\3') << i;
    // Arc 0 is the quarter of radius 10 about (90, 30), every 2 degrees, then its end point.
    std::string arc0 = "D";
    // Steps of 2 are exact in a double, so the loop does reach 90. The end point is therefore in
    // the text twice, once as the last sample and once as the closing 90,40.
    for (double t = 0; t <= 90; t += 2) {
        std::string x;
        std::string y;
        // The formatter takes thousandths, hence the factor: 90 goes in as 90000.
        FormatThousandths((90 + 10 * std::cos(t * M_PI / 180)) * 1000, x);
        FormatThousandths((30 + 10 * std::sin(t * M_PI / 180)) * 1000, y);
        arc0 += x + "," + y + ",";
    }
    EXPECT_EQ(log.m_writes[1], arc0 + "90,40\3");
    EXPECT_EQ(log.m_writes[5], "D100,30\3");

    page.m_bJoined = true; // the pen stands at the start already
    CWriteLog joined;
    ASSERT_TRUE(r.Plot(joined, page, -1));
    // Just the opening move is dropped, so the first write is now the first arc, unchanged.
    ASSERT_EQ(joined.m_writes.size(), 5u);
    EXPECT_EQ(joined.m_writes[0], log.m_writes[1]);
}

TEST(RoundRectPlot, AnyFailedWriteFailsThePlot) {
    CRoundRectObject r;
    Lay(r, kFrame, false);
    CDrawPage page;
    // The pass has six writes, so numbers 0 to 5 let each of them fail once.
    for (int nFail = 0; nFail < 6; ++nFail) {
        CWriteLog log(nFail);
        EXPECT_FALSE(r.Plot(log, page, -1)) << nFail;
    }
    r.m_bOutput = false;
    CWriteLog log(0);
    // The sink would fail the very first write, so success here shows that none was tried.
    EXPECT_TRUE(r.Plot(log, page, -1));
    EXPECT_TRUE(log.m_writes.empty());
}

// The points of the plotted pass in order, a point repeated next to itself once.
std::vector<CPointD> PassPoints(const std::vector<std::string>& writes) {
    // The writes are joined before parsing because the pass is spread over several of them.
    // Repeated arc ends then collapse into one point.
    std::string text;
    for (const std::string& w : writes)
        text += w;
    return Distinct(PlottedPoints(text), 0.01);
}

TEST(RoundRectPlot, TheReverseFlagRunsTheSamePassTheOtherWay) {
    for (const bool bMirrored : {false, true}) {
        CRoundRectObject r;
        Lay(r, bMirrored ? std::array<CPointD, 4>{{{0, 0}, {100, 0}, {100, -40}, {0, -40}}} : kFrame,
            bMirrored);
        CDrawPage page;
        CWriteLog forward;
        ASSERT_TRUE(r.Plot(forward, page, -1));
        // The flag alone changes and Lay is not run again, so both passes come from the same arcs.
        r.m_bReverse = true;
        CWriteLog backward;
        ASSERT_TRUE(r.Plot(backward, page, -1));
        EXPECT_EQ(backward.m_writes.size(), 6u);
        EXPECT_EQ(backward.m_writes.front(), forward.m_writes.front()) << "the same start";
        std::vector<CPointD> expected = PassPoints(forward.m_writes);
        // The pass is closed and keeps its start point at both ends, so the reversed list begins
        // at that same point. Merging looks at neighbours only and leaves both in place.
        std::reverse(expected.begin(), expected.end());
        const std::vector<CPointD> points = PassPoints(backward.m_writes);
        ASSERT_EQ(points.size(), expected.size()) << bMirrored;
        for (size_t i = 0; i < points.size(); ++i) {
            // Plotted numbers are rounded to thousandths, so the tolerance has to be wider than in
            // the other geometry checks.
            EXPECT_NEAR(points[i].x, expected[i].x, 0.002) << bMirrored << " " << i;
            EXPECT_NEAR(points[i].y, expected[i].y, 0.002) << bMirrored << " " << i;
        }
        for (const CCornerArcObject& arc : r.m_arcs)
            EXPECT_FALSE(arc.m_bReverse) << "the arcs' flags are left clear";
    }
}

TEST(RoundRect, AMirroredOutlineStartsAtArcThreeAndItsOutlinePointsAtArcZero) {
    CRoundRectObject r;
    Lay(r, {{{0, 0}, {100, 0}, {100, -40}, {0, -40}}}, true);
    CDrawPage page;
    CWriteLog log;
    ASSERT_TRUE(r.Plot(log, page, -1));
    // The side from (100, 0) to (100, -40) is left 10 from its corner, as the radius is 40 / 2 /
    // 2.
    ExpectPoint(r.m_arcs[3].m_ptStart, 100, -10); // at frame corner 1, on the side from corner 1 to 2
    std::string strX;
    std::string strY;
    page.FormatPlotPoint(r.m_arcs[3].m_ptStart, strX, strY);
    EXPECT_EQ(log.m_writes[0], "M" + strX + "," + strY + ",");

    std::vector<CPointD> points;
    const size_t n = r.AppendOutlinePoints(points);
    ASSERT_EQ(n, points.size());
    ExpectPoint(points.front(), r.m_arcs[0].m_ptStart.x, r.m_arcs[0].m_ptStart.y);
    ExpectPoint(points.back(), points.front().x, points.front().y);
    // Rounding may only cut corners off, so no point may lie outside the frame.
    for (const CPointD& pt : points) {
        EXPECT_GE(pt.x, -1e-9);
        EXPECT_LE(pt.x, 100 + 1e-9);
        EXPECT_GE(pt.y, -40 - 1e-9);
        EXPECT_LE(pt.y, 1e-9);
    }
    EXPECT_NEAR(r.m_rcBounds.minY, -40, 1e-9);
    EXPECT_NEAR(r.m_rcBounds.maxX, 100, 1e-9);
}

TEST(RoundRect, TheReversedOutlineIsTheSameClosedOutlineBackwards) {
    CRoundRectObject r;
    Lay(r, kFrame, false);
    std::vector<CPointD> forward;
    r.AppendOutlinePoints(forward);
    r.m_bReverse = true;
    // Only the points added by this call may be reversed. The planted one keeps index 0, hence the
    // shift by one below.
    std::vector<CPointD> backward{CPointD{-1, -1}}; // points already in the list stay first
    r.AppendOutlinePoints(backward);
    ASSERT_EQ(backward.size(), forward.size() + 1);
    for (size_t i = 0; i < forward.size(); ++i)
        ExpectPoint(backward[i + 1], forward[forward.size() - 1 - i].x, forward[forward.size() - 1 - i].y);
}

TEST(RoundRectHit, TheRadiusHandleAndTheFrameHandles) {
    CRoundRectObject r;
    Lay(r, kFrame, false);
    double d = -1;
    // The handle sits at the centre of the corner arc, 10 from the right side and 10 from the top.
    // A result of 2 means a handle, 1 the shape itself and 0 a miss.
    EXPECT_EQ(r.HitTest(90, 30, &d, 0.5, 0.5), 2);
    EXPECT_TRUE(r.m_bRadiusMark);
    EXPECT_NEAR(d, 10, 1e-12) << "the distance is to the unrounded sides";
    EXPECT_EQ(r.HitTest(50, 0, &d, 0.5, 0.5), 2);
    // A later hit elsewhere has to clear the radius mark left by the call before.
    EXPECT_FALSE(r.m_bRadiusMark);
    EXPECT_EQ(r.m_nEdgeMark[0], 1);
    EXPECT_EQ(r.HitTest(50, 20, &d, 0.5, 0.5), 1);
    EXPECT_EQ(r.HitTest(150, 20, &d, 0.5, 0.5), 0);

    r.m_bRotateHandles = true; // turning: no radius handle, no edge handles
    EXPECT_EQ(r.HitTest(90, 30, &d, 0.5, 0.5), 1);
    EXPECT_EQ(r.HitTest(50, 0, &d, 0.5, 0.5), 1);
    // The frame corner lies outside the rounded outline, yet it still has to answer as a handle.
    EXPECT_EQ(r.HitTest(100, 40, &d, 0.5, 0.5), 2);
    EXPECT_EQ(r.m_nCornerMark[2], 1);
}

TEST(RoundRectDraw, OnePathThroughTheArcsAndBack) {
    CRoundRectObject r;
    Lay(r, kFrame, false);
    r.m_nFillMode = CDrawObject::fmSolid;
    CDrawPage page;
    page.m_dScale = 0.01;
    CRecordingDC dc;
    ASSERT_TRUE(r.Draw(dc, page));
    // The arcs share one path, so the shape is filled as a whole and the single moveTo is the only
    // break in the outline.
    EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::beginPath).size(), 1u);
    EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::strokeAndFillPath).size(), 1u);
    const auto moves = dc.CallsOf(CRecordedCall::Op::moveTo);
    const auto lines = dc.CallsOf(CRecordedCall::Op::lineTo);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_FALSE(lines.empty());
    const CDevicePoint ptStart = page.DocToDevice(r.m_arcs[0].m_ptStart);
    EXPECT_EQ(moves[0]->m_points[0].x, ptStart.x);
    // The last line must come back to the very device point where the outline began, so it is
    // compared exactly.
    EXPECT_EQ(lines.back()->m_points[0].x, ptStart.x);
    EXPECT_EQ(lines.back()->m_points[0].y, ptStart.y);
}

TEST(RoundRectCopy, TheCopyMovesCornersFramesAndArcPoints) {
    CRoundRectObject r;
    Lay(r, kFrame, false, 1.5, 3.0);
    // Set on the source beforehand, as the check below would prove nothing if both marks were
    // clear.
    r.m_bRadiusMark = true;
    CRoundRectObject c;
    c.CopyShape(r, {10, 5});
    EXPECT_EQ(c.m_ptCorner[2].x, 110);
    EXPECT_EQ(c.m_dRoundDivX, 1.5);
    EXPECT_EQ(c.m_dRoundDivY, 3.0);
    EXPECT_FALSE(c.m_bRadiusMark) << "the mark is not copied";
    for (size_t i = 0; i < 4; ++i) {
        // The copy is not laid out again, so its arcs must already have been moved by the offset
        // of (10, 5).
        EXPECT_EQ(c.m_arcs[i].m_ptStart.x, r.m_arcs[i].m_ptStart.x + 10);
        EXPECT_EQ(c.m_arcs[i].m_ptEnd.y, r.m_arcs[i].m_ptEnd.y + 5);
        EXPECT_EQ(c.m_arcs[i].m_ptFrame[1].x, r.m_arcs[i].m_ptFrame[1].x + 10);
        // A shift does not turn the arc, so its end parameter stays as it was.
        EXPECT_EQ(c.m_arcs[i].m_dEndParam, r.m_arcs[i].m_dEndParam);
    }
}

} // namespace
