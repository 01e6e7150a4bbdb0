/*
 * Checks circles and arcs through their public operations: plotting, outline points, bounds,
 * screen drawing, hit testing and copying. MakeCircle and MakeArc set an object's fields, give it
 * the frame of the full circle and recalculate its bounds, so a test starts from a consistent
 * object. PlotText then runs one object through a fresh page and memory sink and returns the
 * plotted text. An arc is passed where a circle reference is wanted, so both kinds share the frame
 * helper. Hit tests reuse one object on purpose, because marks and selection state carry over
 * between calls.
 */
#include "model/ArcObject.h"
#include "model/CircleObject.h"
#include "model/DrawPage.h"
#include "platform/MemoryByteSink.h"
#include "platform/RecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// With 20 steps, the centre (10, 20) plots as 200,400 and a radius of 5 as 100, which gives the
// expected strings their numbers.
constexpr double kStepsPerMm = 20.0;

// The circle's box as its frame, as the exchange reader leaves it.
void FrameAroundCircle(CCircleObject& c) {
    const double r = c.m_dRadius;
    const CPointD m = c.m_ptCenter;
    // Corner 0 is the minimum in x and y and corner 2 the maximum; the hit tests below name
    // corners and edges by these indices.
    c.m_ptFrame = {CPointD{m.x - r, m.y - r}, CPointD{m.x + r, m.y - r}, CPointD{m.x + r, m.y + r},
                   CPointD{m.x - r, m.y + r}};
}

void MakeCircle(CCircleObject& c, double x, double y, double r) {
    c.m_ptCenter = {x, y};
    c.m_dRadius = r;
    c.m_bOutput = true;
    FrameAroundCircle(c);
    c.RecalcBounds();
}

// Centre and radius are fixed, so angle 0 lies at (15, 20) and angle 90 at (10, 25).
void MakeArc(CArcObject& a, double dStart, double dEnd) {
    a.m_ptCenter = {10, 20};
    a.m_dRadius = 5;
    a.m_dStartAngle = dStart;
    a.m_dEndAngle = dEnd;
    a.m_bOutput = true;
    FrameAroundCircle(a);
    a.RecalcBounds();
}

std::string PlotText(CDrawObject& o, bool bJoined = false, int nRotation = 0) {
    CDrawPage page;
    page.m_dScale = kStepsPerMm;
    page.m_bJoined = bJoined;
    page.m_nRotation = nRotation;
    CMemoryByteSink sink;
    EXPECT_TRUE(o.Plot(sink, page, -1));
    // No write at all is allowed too, since an object without output leaves the sink empty.
    EXPECT_LE(sink.GetWriteCount(), 1u) << "one write per object";
    return sink.GetBytes();
}

TEST(CirclePlot, AlwaysTheWholeCircleFromAngleZero) {
    CCircleObject c;
    MakeCircle(c, 10, 20, 5);
    for (bool bReverse : {false, true})
        for (bool bJoined : {false, true}) {
            c.m_bReverse = bReverse;
            // The pen moves to the point at angle zero, (10 + 5) * 20 = 300, and sweeps 3600
            // tenths of a degree; neither flag changes that.
            EXPECT_EQ(PlotText(c, bJoined), "M300,400,W200,400,100,100,0,3600\3") << bReverse << bJoined;
        }
    CCircleObject dot;
    MakeCircle(dot, 10, 20, 0);
    EXPECT_EQ(PlotText(dot), "M200,400,W200,400,0,0,0,3600\3");
    dot.m_bOutput = false;
    EXPECT_EQ(PlotText(dot), "") << "an object that is not cut writes nothing";
}

// A joined record drops the move and the centre. Page rotation is added to both angles, so 0 to 90
// on a page turned by 90 gives 900,1800. An end below its start gains a turn: 350 to 10 becomes
// 3500,3700.
TEST(ArcPlot, RecordsFollowTheRangeTheFlagsAndThePageRotation) {
    struct Case {
        double dStart, dEnd;
        bool bReverse, bJoined;
        int nRotation;
        std::string expected;
    } cases[] = {
        {0, 90, false, false, 0, "M300,400,W200,400,100,100,0,900\3"},
        // Reversed: from the 90-degree point back to 0.
        {0, 90, true, false, 0, "M200,500,W200,400,100,100,900,0\3"},
        {0, 90, false, true, 0, "]100,100,0,900\3"},
        {0, 90, false, true, 90, "]100,100,900,1800\3"},
        {350, 10, false, true, 0, "]100,100,3500,3700\3"}, // 20 degrees through 0
        {-90, 90, false, true, 0, "]100,100,2700,4500\3"}, // the right half
        {30, 30, false, true, 0, "]100,100,300,300\3"},    // equal angles: no sweep
    };
    for (const Case& c : cases) {
        CArcObject a;
        MakeArc(a, c.dStart, c.dEnd);
        a.m_bReverse = c.bReverse;
        EXPECT_EQ(PlotText(a, c.bJoined, c.nRotation), c.expected) << c.dStart << " " << c.dEnd;
    }
}

TEST(CurveOutline, CirclesRepeatTheirFirstPointAndArcsEndOnTheirEndAngle) {
    CCircleObject c;
    MakeCircle(c, 0, 0, 10);
    std::vector<CPointD> points;
    EXPECT_EQ(c.AppendOutlinePoints(points), 181u); // every 2 degrees
    ASSERT_EQ(points.size(), 181u);
    // Exact equality matters: the sine of a full turn in doubles is not quite 0, so a last point
    // computed at 360 degrees would miss the first.
    EXPECT_EQ(points.front().x, points.back().x);
    EXPECT_EQ(points.front().y, points.back().y);
    EXPECT_NEAR(points[45].x, 0, 1e-12); // 90 degrees
    EXPECT_NEAR(points[45].y, 10, 1e-12);

    CArcObject a;
    MakeArc(a, 350, 10);
    points.clear();
    // 350 to 370 is 20 degrees, ten steps of 2 and the starting point.
    EXPECT_EQ(a.AppendOutlinePoints(points), 11u);
    EXPECT_NEAR(points.front().x, 10 + 5 * std::cos(350 * M_PI / 180), 1e-12);
    EXPECT_NEAR(points.front().y, 20 + 5 * std::sin(350 * M_PI / 180), 1e-12);
    EXPECT_NEAR(points.back().x, 10 + 5 * std::cos(10 * M_PI / 180), 1e-12);
    EXPECT_NEAR(points.back().y, 20 + 5 * std::sin(10 * M_PI / 180), 1e-12);

    MakeArc(a, 45, 45); // no sweep: still a start and an end
    points.clear();
    EXPECT_EQ(a.AppendOutlinePoints(points), 2u);
}

TEST(CurveBounds, AnArcsBoxHoldsItsEndAndNoMore) {
    CArcObject a;
    MakeArc(a, 0, 90.5);
    // The end lies half a degree past the top, at x of about 9.956; a walk stopping at 90 degrees
    // would leave minX at 10.
    EXPECT_LT(a.m_rcBounds.minX, 10 - 5 * std::sin(0.5 * M_PI / 180) + 1e-9);
    EXPECT_NEAR(a.m_rcBounds.maxX, 15, 1e-12);
    EXPECT_NEAR(a.m_rcBounds.minY, 20, 1e-12);
    EXPECT_NEAR(a.m_rcBounds.maxY, 25, 1e-12);
}

TEST(CircleDraw, ARadiusOfZeroDrawsOnePoint) {
    CCircleObject c;
    MakeCircle(c, 10, 20, 0);
    CDrawPage page;
    CRecordingDC dc;
    ASSERT_TRUE(c.Draw(dc, page));
    const auto lines = dc.CallsOf(CRecordedCall::Op::lineTo);
    ASSERT_FALSE(lines.empty());
    const CDevicePoint pt = page.DocToDevice({10, 20});
    for (const CRecordedCall* p : lines) {
        EXPECT_EQ(p->m_points[0].x, pt.x);
        EXPECT_EQ(p->m_points[0].y, pt.y);
    }
    c.m_bDeleted = true;
    EXPECT_FALSE(c.Draw(dc, page));
}

TEST(CircleHit, AnywhereInTheFrameHitsAndTheDistanceOrdersTheCandidates) {
    CCircleObject c;
    MakeCircle(c, 0, 0, 10);
    double d = -1;
    // The result is 0 for a miss, 1 for the object and 2 for a handle. The point (1, 1) is far
    // from the curve yet inside the frame, so it hits with distance 10 - sqrt(2).
    EXPECT_EQ(c.HitTest(1, 1, &d, 0.5, 0.5), 1);
    EXPECT_NEAR(d, 10 - std::sqrt(2.0), 1e-12);
    EXPECT_EQ(c.HitTest(20, 0, &d, 0.5, 0.5), 0);
    // Handles count only once the object is selected; (10.2, 10.2) is within 0.5 of corner 2 at
    // (10, 10).
    c.m_nSelCountAtHit = 1;
    EXPECT_EQ(c.HitTest(10.2, 10.2, &d, 0.5, 0.5), 2);
    EXPECT_EQ(c.m_nCornerMark[2], 1);
    EXPECT_EQ(c.HitTest(0, -10, &d, 0.5, 0.5), 2);
    EXPECT_EQ(c.m_nEdgeMark[0], 1);
    EXPECT_EQ(c.m_nCornerMark[2], 0) << "marks of an earlier hit are cleared";
}

TEST(ArcHit, NodeEditingGrabsTheEndsAndFarPointsMiss) {
    CArcObject a;
    MakeArc(a, 0, 90);
    double d = -1;
    // The arc's 45-degree point. Unlike a circle, an unselected arc is hit by nearness to its
    // curve, not by its frame.
    EXPECT_EQ(a.HitTest(10 + 5 * M_SQRT1_2, 20 + 5 * M_SQRT1_2, &d, 0.1, 0.1), 1);
    EXPECT_NEAR(d, 0, 1e-12);
    EXPECT_EQ(a.HitTest(10, 20, &d, 0.1, 0.1), 0) << "the centre is far from the curve";
    a.m_nSelCountAtHit = 1;
    a.m_bNodeEdit = true;
    EXPECT_EQ(a.HitTest(15, 20, &d, 0.1, 0.1), 2);
    EXPECT_EQ(a.m_nStartMark, 1);
    EXPECT_EQ(a.HitTest(10, 25, &d, 0.1, 0.1), 2);
    EXPECT_EQ(a.m_nEndMark, 1);
    EXPECT_EQ(a.m_nStartMark, 0);
    EXPECT_EQ(a.HitTest(10 + 5 * M_SQRT1_2, 20 + 5 * M_SQRT1_2, &d, 0.1, 0.1), 0)
        << "node editing takes only the ends";
    a.m_bNodeEdit = false;
    EXPECT_EQ(a.HitTest(10, 20, &d, 0.1, 0.1), 0);
    // The frame is that of the whole circle, so corner 0 at (5, 15) is a handle although the arc
    // never comes near it.
    EXPECT_EQ(a.HitTest(5, 15, &d, 0.1, 0.1), 2) << "a frame corner";
    EXPECT_EQ(a.m_nCornerMark[0], 1);
}

TEST(ArcCopy, ACopyKeepsTheAngles) {
    CArcObject a;
    MakeArc(a, 30, 120);
    CArcObject b;
    // The offset moves the centre and the frame alike; radius and angles do not depend on
    // position.
    b.CopyShape(a, {1, -2});
    EXPECT_EQ(b.m_ptCenter.x, 11);
    EXPECT_EQ(b.m_ptCenter.y, 18);
    EXPECT_EQ(b.m_dRadius, 5);
    EXPECT_EQ(b.m_dStartAngle, 30);
    EXPECT_EQ(b.m_dEndAngle, 120);
    EXPECT_EQ(b.m_ptFrame[0].x, a.m_ptFrame[0].x + 1);
}

} // namespace
