/*
 * Checks how an ellipse turns its stored parameters into a frame and boxes, and what it then
 * plots, draws, hits, lists as outline points and copies. Most tests start from MakeEllipse, which
 * leaves a finished ellipse about (50, 40), and then change single fields; Shear replaces the
 * frame, so it has to follow MakeEllipse. Plot collects the written bytes in memory, and the
 * expected texts are either literal or built by ShearedPoint from the frame's edges.
 */
#include "model/EllipseObject.h"

#include "model/DrawPage.h"
#include "model/PlotNumberText.h"
#include "platform/MemoryByteSink.h"
#include "platform/RecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
// At this scale the centre (50, 40) is written as 1000,800 and half-diameters of 20 and 10 as
// 400,200.
constexpr double kStepsPerMm = 20.0;

// An ellipse as a tool or the exchange reader makes it: stored parameters and no frame yet.
void MakeEllipse(CEllipseObject& e, CPointD ptAxis, double dRatio, double dStart, double dEnd) {
    // Shear, ShearedPoint and the literal texts repeat this centre, so they have to change with
    // it.
    e.m_ptCenter = {50, 40};
    e.m_ptAxis = ptAxis;
    e.m_dRatio = dRatio;
    e.m_dStartParam = dStart;
    e.m_dEndParam = dEnd;
    e.m_bOutput = true;
    e.RecalcBounds();
    // The result is not checked here, because equal parameters make it false and one test builds
    // such an ellipse on purpose.
    e.CalcArcFrom3Points();
}

// The frame of a full ellipse of half-diameters 20 and 10 about (50, 40), its second edge leaning
// by the angle (degrees) away from the perpendicular.
void Shear(CEllipseObject& e, double dDegrees) {
    // The half-height is 10, so the first edge moves left by dx and the opposite one right by dx,
    // and the centre stays put. For 30 degrees dx is 5.77 and the corners are about (24.2, 30),
    // (64.2, 30), (75.8, 50), (35.8, 50).
    const double dx = 10 * std::tan(dDegrees * kPi / 180);
    e.m_ptFrame = {CPointD{30 - dx, 30}, CPointD{70 - dx, 30}, CPointD{70 + dx, 50}, CPointD{30 + dx, 50}};
}

struct CPlotResult {
    bool bResult;
    std::string text;
    // Tells one record written in a single call from the same text written in pieces, and shows
    // that a refused plot wrote nothing.
    size_t nWrites;
};

// Page and sink are new for each call, so an ellipse can be plotted repeatedly without one text
// running into the next.
CPlotResult Plot(CEllipseObject& e, bool bJoined = false, int nRotation = 0) {
    CDrawPage page;
    page.m_dScale = kStepsPerMm;
    page.m_bJoined = bJoined;
    page.m_nRotation = nRotation;
    CMemoryByteSink sink;
    const bool bResult = e.Plot(sink, page, -1);
    return {bResult, sink.GetBytes(), sink.GetWriteCount()};
}

// The loop goes one past the last character so that the final field is stored too: "a,b" gives two
// fields and an empty text gives one empty field. The closing \3 stays attached to the last field.
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    size_t nStart = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ',') {
            fields.push_back(text.substr(nStart, i - nStart));
            nStart = i + 1;
        }
    return fields;
}

// The flag is 0 although the outline is whole: a full span closes an ellipse by itself, as the
// closing test below shows.
TEST(Ellipse, ANewObjectIsAWholeCircleUntilItsCreatorSaysOtherwise) {
    const CEllipseObject e;
    EXPECT_EQ(e.m_dRatio, 1.0);
    EXPECT_EQ(e.m_dStartParam, 0.0);
    EXPECT_EQ(e.m_dEndParam, 2 * kPi);
    EXPECT_EQ(e.m_nClosed, 0);
}

TEST(Ellipse, TheFirstBoundsBuildTheFrameFromTheStoredParameters) {
    CEllipseObject e;
    MakeEllipse(e, {10, 10}, 0.5, 0, 2 * kPi); // r1 = 14.14, tilted by 45 degrees
    const double r1 = std::sqrt(200.0);
    const double r2 = r1 / 2;
    EXPECT_NEAR(e.m_dRotation, 45, 1e-12);
    // A rectangle of both diameters, its first edge along the axis.
    const double c = std::cos(kPi / 4);
    const double s = std::sin(kPi / 4);
    const double local[4][2] = {{-r1, -r2}, {r1, -r2}, {r1, r2}, {-r1, r2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(e.m_ptFrame[i].x, 50 + c * local[i][0] - s * local[i][1], 0.02) << i; // whole-degree box
        EXPECT_NEAR(e.m_ptFrame[i].y, 40 + s * local[i][0] + c * local[i][1], 0.02) << i;
    }
    // The box is that of the tilted ellipse itself.
    const double dHalfWidth = std::sqrt(r1 * r1 * c * c + r2 * r2 * s * s);
    // With r1² = 200, r2² = 50 and c² = s² = 0.5, the half-width is the root of 125, about 11.18.
    // At 45 degrees the half-height is equal, so one value serves both directions.
    EXPECT_NEAR(e.m_rcBounds.maxX - e.m_rcBounds.minX, 2 * dHalfWidth, 1e-3);
    EXPECT_NEAR(e.m_rcBounds.maxY - e.m_rcBounds.minY, 2 * dHalfWidth, 1e-3);
}

// After the joined flag come the centre, the two half-diameters, the start and end angles and the
// tilt, with angles in tenths of a degree. Reversing swaps start and end.
TEST(EllipsePlot, AnUnshearedEllipseWritesTheNativeRecord) {
    struct Case {
        const char* pszName;
        CPointD ptAxis;
        double dStart, dEnd;
        bool bReverse, bJoined;
        std::string expected;
    } cases[] = {
        {"whole", {20, 0}, 0, 2 * kPi, false, false, ")0,1000,800,400,200,0,3600,0\3"},
        {"reversed", {20, 0}, 0, 2 * kPi, true, false, ")0,1000,800,400,200,3600,0,0\3"},
        {"joined", {20, 0}, 0, 2 * kPi, false, true, ")1,1000,800,400,200,0,3600,0\3"},
        // Eccentric 45 degrees is the polar angle atan(0.5) = 26.565 degrees on this ellipse.
        {"arc", {20, 0}, kPi / 4, kPi, false, false, ")0,1000,800,400,200,265.65,1800,0\3"},
        {"arc through 0",
         {20, 0},
         -kPi / 4,
         kPi / 4,
         false,
         false,
         ")0,1000,800,400,200,3334.349,3865.65,0\3"},
        {"tilted", {0, -20}, 0, 2 * kPi, false, false, ")0,1000,800,400,200,0,3600,-900\3"},
    };
    // In "arc through 0" the start, -26.565 degrees, is raised by a whole turn to 333.435, and the
    // end is raised with it to 386.565, so the end stays the greater of the two.
    for (const Case& c : cases) {
        CEllipseObject e;
        MakeEllipse(e, c.ptAxis, 0.5, c.dStart, c.dEnd);
        e.m_bReverse = c.bReverse;
        const CPlotResult r = Plot(e, c.bJoined);
        EXPECT_TRUE(r.bResult) << c.pszName;
        EXPECT_EQ(r.nWrites, 1u) << c.pszName;
        EXPECT_EQ(r.text, c.expected) << c.pszName;
    }
    // The page rotation turns the tilt only.
    CEllipseObject e;
    MakeEllipse(e, {20, 0}, 0.5, 0, 2 * kPi);
    const std::vector<std::string> fields = Fields(Plot(e, false, 90).text);
    // Stops the test before the fields are indexed if the record has another shape.
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[5], "0");
    EXPECT_EQ(fields[6], "3600");
    EXPECT_EQ(fields[7], "900\3");
    // Up to a tenth of a degree of shear the native record still stands for the frame.
    Shear(e, 0.09);
    // The lean moves the corners by only about 0.016 mm, and the text equals that of the upright
    // ellipse.
    EXPECT_EQ(Plot(e).text, ")0,1000,800,400,200,0,3600,0\3");
}

// The text of a point as the plot writes it at 20 steps per millimetre.
std::string PlotPoint(double x, double y) {
    // The formatter is given thousandths of a step: 50 mm becomes 1000000 and is written as 1000.
    std::string sx;
    std::string sy;
    FormatThousandths(x * kStepsPerMm * 1000.0, sx);
    FormatThousandths(y * kStepsPerMm * 1000.0, sy);
    return sx + "," + sy;
}

// The sheared outline by its conjugate diameters: C + cos t * d / 2 + sin t * e / 2.
std::string ShearedPoint(const CEllipseObject& e, double t) {
    // Corners 1 and 3 are the neighbours of corner 0, so the differences are the two whole edges,
    // halved below. With a lean of 30 degrees, t = 0 gives (70, 40) and t = 90 gives about (55.77,
    // 50).
    const auto& f = e.m_ptFrame;
    const double r = t * kPi / 180;
    return PlotPoint(50 + std::cos(r) * (f[1].x - f[0].x) / 2 + std::sin(r) * (f[3].x - f[0].x) / 2,
                     40 + std::cos(r) * (f[1].y - f[0].y) / 2 + std::sin(r) * (f[3].y - f[0].y) / 2);
}

TEST(EllipsePlot, AShearedEllipseIsWrittenAsPoints) {
    CEllipseObject e;
    MakeEllipse(e, {20, 0}, 0.5, 0, kPi / 18); // an open arc of 10 degrees, plotted every 2
    Shear(e, 30);
    // The start appears twice, in the move and as the first drawn point. The end also appears
    // twice, because the step of 2 degrees lands on 10 and the end is then written by itself.
    std::string expected = "M" + ShearedPoint(e, 0) + ",D";
    for (double t = 0; t <= 10; t += 2)
        expected += ShearedPoint(e, t) + ",";
    expected += ShearedPoint(e, 10) + "\3";
    EXPECT_EQ(Plot(e).text, expected);
    EXPECT_EQ(Plot(e, true).text, expected.substr(expected.find('D'))) << "joined: no move";

    e.m_bReverse = true;
    std::string reversed = "M" + ShearedPoint(e, 10) + ",D";
    // The walk starts from the arc's end and goes down by the same step, so now it is the start
    // that is written twice at the close.
    for (double t = 10; t >= 0; t -= 2)
        reversed += ShearedPoint(e, t) + ",";
    reversed += ShearedPoint(e, 0) + "\3";
    EXPECT_EQ(Plot(e).text, reversed);
}

TEST(EllipsePlot, ClosedOutlinesEndWithTheDrawBackToTheirFirstPoint) {
    struct Case {
        double dSpanDegrees;
        bool bClosedFlag;
        bool bClosed;
    } cases[] = {
        {360, false, true},                      // a new ellipse: closed by its span, whatever the flag
        {359.5, false, true},                    // more than 359 degrees counts as closed
        {359.0, false, false}, {90, true, true}, // the flag closes any arc
        {0.004, false, true},                    // a span this small is a whole turn from the start
    };
    for (const Case& c : cases) {
        CEllipseObject e;
        // The start at 0.25 radians, about 14.3 degrees, is off the axis, so an outline that began
        // or closed at angle zero would not match.
        MakeEllipse(e, {20, 0}, 0.5, 0.25, 0.25 + c.dSpanDegrees * kPi / 180);
        e.m_nClosed = c.bClosedFlag;
        Shear(e, 30);
        const std::string text = Plot(e).text;
        const std::string first = ShearedPoint(e, 0.25 * 180 / kPi);
        // Searching backwards from position 0 can match only at the very beginning, so this is a
        // test of the prefix.
        ASSERT_EQ(text.rfind("M" + first + ",D", 0), 0u) << c.dSpanDegrees;
        const std::string closing = "D" + first + "\3";
        // The length is compared first, since the subtraction on unsigned sizes would wrap for a
        // shorter text.
        const bool bEndsClosed =
            text.size() > closing.size() && text.substr(text.size() - closing.size()) == closing;
        EXPECT_EQ(bEndsClosed, c.bClosed) << c.dSpanDegrees;
    }
}

TEST(Ellipse, EqualParametersShowNothing) {
    CEllipseObject e;
    MakeEllipse(e, {20, 0}, 0.5, 1.0, 1.0);
    // Gives the ellipse an upright frame, so the refusals below come from the equal parameters and
    // not from a frame that was never built.
    Shear(e, 0);
    const CPlotResult r = Plot(e);
    EXPECT_FALSE(r.bResult);
    EXPECT_EQ(r.nWrites, 0u);
    CDrawPage page;
    CRecordingDC dc;
    EXPECT_FALSE(e.Draw(dc, page));
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_EQ(e.HitTest(70, 40, nullptr, 1, 1), 0);
    std::vector<CPointD> points;
    EXPECT_EQ(e.AppendOutlinePoints(points), 0u);
    EXPECT_FALSE(e.CalcArcFrom3Points());

    e.m_bOutput = false;
    EXPECT_TRUE(Plot(e).bResult) << "an object that is not cut is no failure";
}

TEST(Ellipse, AQuarterArcIsBoundedByThatQuarter) {
    CEllipseObject e;
    MakeEllipse(e, {20, 0}, 0.5, 0, kPi / 2);
    // The arc runs from (70, 40) to (50, 50). The whole ellipse would reach from 30 to 70 and from
    // 30 to 50, so these limits show that the other three quarters are left out.
    EXPECT_NEAR(e.m_rcBounds.minX, 50, 1e-12);
    EXPECT_NEAR(e.m_rcBounds.maxX, 70, 1e-12);
    EXPECT_NEAR(e.m_rcBounds.minY, 40, 1e-12);
    EXPECT_NEAR(e.m_rcBounds.maxY, 50, 1e-12);
    // The arc box handles sit on that quarter too, each next to its frame corner.
    EXPECT_NEAR(e.m_arcBox[0].x, 50, 1e-12);
    EXPECT_NEAR(e.m_arcBox[0].y, 40, 1e-12);
    EXPECT_NEAR(e.m_arcBox[2].x, 70, 1e-12);
    EXPECT_NEAR(e.m_arcBox[2].y, 50, 1e-12);
}

TEST(Ellipse, NegativeParametersRunThroughZero) {
    CEllipseObject e;
    // From (50, 30) through (70, 40) to (50, 50). An arc taken the other way round would pass (30,
    // 40) and fail the check of x on each point.
    MakeEllipse(e, {20, 0}, 0.5, -kPi / 2, kPi / 2); // the right half
    std::vector<CPointD> points;
    e.AppendOutlinePoints(points);
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.front().x, 50, 1e-9);
    EXPECT_NEAR(points.front().y, 30, 1e-9);
    EXPECT_NEAR(points.back().x, 50, 1e-9);
    EXPECT_NEAR(points.back().y, 50, 1e-9);
    for (const CPointD& pt : points)
        EXPECT_GE(pt.x, 50 - 1e-9);

    e.m_bReverse = true; // an open arc runs back from its end
    // Emptied so that front() is the first point of the reversed run.
    points.clear();
    e.AppendOutlinePoints(points);
    EXPECT_NEAR(points.front().y, 50, 1e-9);
    EXPECT_NEAR(points.back().y, 30, 1e-9);
}

TEST(Ellipse, AFourthCornerOnTheFirstIsNothingToHitOrWeld) {
    CEllipseObject e;
    MakeEllipse(e, {20, 0}, 0.5, 0, 2 * kPi);
    e.m_ptFrame[3] = e.m_ptFrame[0];
    // The arc box is made wide enough to contain (70, 40), so the miss is due to the collapsed
    // frame and not to a point outside the box.
    e.m_arcBox = {CPointD{0, 0}, CPointD{100, 0}, CPointD{100, 100}, CPointD{0, 100}};
    EXPECT_EQ(e.HitTest(70, 40, nullptr, 1, 1), 0);
    std::vector<CPointD> points;
    EXPECT_EQ(e.AppendOutlinePoints(points), 0u);
    EXPECT_TRUE(points.empty());
}

// The results are 0 for a miss, 1 for the object and 2 for one of its handles. The arc box of this
// quarter runs from (50, 40) to (70, 50).
TEST(EllipseHit, TheArcBoxDecidesUnlessOneObjectIsEditedByItsNodes) {
    CEllipseObject e;
    MakeEllipse(e, {20, 0}, 0.5, 0, kPi / 2);
    double d = -1;
    EXPECT_EQ(e.HitTest(52, 42, &d, 0.5, 0.5), 1) << "far from the curve, but inside the arc box";
    EXPECT_GT(d, 1.0);
    EXPECT_EQ(e.HitTest(40, 40, &d, 0.5, 0.5), 0) << "outside the arc box";

    // With a count of one, the corners and edge middles of the arc box answer as handles: (70, 50)
    // is corner 2, and (60, 40) lies halfway along the edge from (50, 40) to (70, 40).
    e.m_nSelCountAtHit = 1;
    EXPECT_EQ(e.HitTest(70, 50, &d, 0.5, 0.5), 2);
    EXPECT_EQ(e.m_nCornerMark[2], 1);
    EXPECT_EQ(e.HitTest(60, 40, &d, 0.5, 0.5), 2) << "the middle of the first edge";
    EXPECT_EQ(e.m_nEdgeMark[0], 1);

    e.m_bNodeEdit = true;
    EXPECT_EQ(e.HitTest(52, 42, &d, 0.5, 0.5), 0) << "node editing asks for the curve itself";
    // The two ends of the arc are (70, 40) and (50, 50). Hitting the second also has to clear the
    // mark the first one left.
    EXPECT_EQ(e.HitTest(70, 40, &d, 0.5, 0.5), 2);
    EXPECT_TRUE(e.m_bStartMark);
    EXPECT_EQ(e.HitTest(50, 50, &d, 0.5, 0.5), 2);
    EXPECT_TRUE(e.m_bEndMark);
    EXPECT_FALSE(e.m_bStartMark);
    // A point on a whole-degree sample stops the distance walk there; it is the curve, not the end.
    const double t = kPi / 4;
    // This is about (64.14, 47.07), in the middle of the arc. The end mark from the hit before has
    // to be gone afterwards.
    EXPECT_EQ(e.HitTest(50 + 20 * std::cos(t), 40 + 10 * std::sin(t), &d, 0.5, 0.5), 1);
    EXPECT_LT(d, 0.01);
    EXPECT_FALSE(e.m_bEndMark);
}

TEST(EllipseDraw, ClosedOutlinesArePathsAndOpenArcsAreLines) {
    CDrawPage page;
    page.m_dScale = 0.01;
    for (const bool bClosed : {true, false}) {
        CEllipseObject e;
        MakeEllipse(e, {20, 0}, 0.5, 0, bClosed ? 2 * kPi : kPi);
        // Both outlines get the solid fill, so the open arc shows that a fill mode alone does not
        // produce a path.
        e.m_nFillMode = CDrawObject::fmSolid;
        CRecordingDC dc;
        ASSERT_TRUE(e.Draw(dc, page));
        EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::beginPath).size(), bClosed ? 1u : 0u);
        EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::strokeAndFillPath).size(), bClosed ? 1u : 0u);
        const auto lines = dc.CallsOf(CRecordedCall::Op::lineTo);
        ASSERT_FALSE(lines.empty());
        // A whole outline comes back to its start at (70, 40), while the half ends at (30, 40).
        // The page's own mapping gives the pixel to compare with.
        const CDevicePoint ptEnd = page.DocToDevice({bClosed ? 70.0 : 30.0, 40.0});
        EXPECT_EQ(lines.back()->m_points.back().x, ptEnd.x);
        EXPECT_EQ(lines.back()->m_points.back().y, ptEnd.y);
    }
}

TEST(EllipseCopy, TheCopyMovesTheCentreAndTheArcBox) {
    CEllipseObject e;
    MakeEllipse(e, {20, 5}, 0.25, 0.5, 2.5);
    e.m_nClosed = 1;
    CEllipseObject c;
    // The offset applies to positions only: the axis is a direction with a length and stays (20,
    // 5), as do the ratio and the parameters.
    c.CopyShape(e, {3, -4});
    EXPECT_EQ(c.m_ptCenter.x, 53);
    EXPECT_EQ(c.m_ptCenter.y, 36);
    EXPECT_EQ(c.m_ptAxis.x, 20);
    EXPECT_EQ(c.m_ptAxis.y, 5);
    EXPECT_EQ(c.m_dRatio, 0.25);
    EXPECT_EQ(c.m_dStartParam, 0.5);
    EXPECT_EQ(c.m_dEndParam, 2.5);
    EXPECT_EQ(c.m_nClosed, 1);
    // The comparison is exact, so the copy has to equal the source's corners plus the offset to
    // the last bit.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(c.m_arcBox[i].x, e.m_arcBox[i].x + 3);
        EXPECT_EQ(c.m_arcBox[i].y, e.m_arcBox[i].y - 4);
        EXPECT_EQ(c.m_ptFrame[i].x, e.m_ptFrame[i].x + 3);
    }
}

} // namespace
