/*
 * Checks interpolation, plotting, drawing, anchor editing and hit testing of CSplineObject against
 * scipy's numbers, exact plot text and hand-made geometry. Two helpers build the subjects: one
 * sets anchors and has the control points and knots computed, the other takes control points and
 * knots as given. Where scipy is the judge, the input goes as text to a Python process and its
 * answer is read back as one stream, so cases must be checked in the order they were written.
 * Frame and bounds are state apart from the curve, so the helpers recompute them after the curve
 * is set.
 */
#include "model/SplineObject.h"

#include "model/DrawPage.h"
#include "model/tests/PlotPoints.h"
#include "model/tests/SplinePeer.h"
#include "platform/MemoryByteSink.h"
#include "platform/RecordingDC.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A tool spline of the anchors, ready to be interpolated.
void MakeToolSpline(CSplineObject& s, const std::vector<CPointD>& anchors, bool bClosed = false) {
    s.m_nDegree = 3;
    s.m_nFlags = bClosed ? 1 : 0;
    s.m_fitPoints.clear();
    for (const CPointD& pt : anchors)
        s.m_fitPoints.push_back({pt.x, pt.y, 0, 0});
    s.m_fitParams.assign(anchors.size(), 0.0);
    // A cubic through n anchors has n + 2 control points, and its knots number control points +
    // degree + 1, so n + 6. Four anchors give 6 and 10. The lists have these sizes before
    // Interpolate runs.
    s.m_controlPoints.assign(anchors.size() + 2, CSplineNode{});
    s.m_knots.assign(anchors.size() + 6, 0.0);
    s.Interpolate(bClosed);
    s.RecalcFrame();
    s.RecalcBounds();
}

// A spline with the control points and knots as an exchange file gives them.
void MakeStoredSpline(CSplineObject& s, int nDegree, const std::vector<CPointD>& controls,
                      const std::vector<double>& knots) {
    s.m_nDegree = nDegree;
    s.m_controlPoints.clear();
    for (const CPointD& pt : controls)
        s.m_controlPoints.push_back({pt.x, pt.y, 0, 0});
    // The caller keeps the three inputs consistent: the knots must number controls + degree + 1,
    // as in 6 controls of degree 3 with 10 knots.
    s.m_knots = knots;
    s.m_bOutput = true;
    s.RecalcBounds();
    s.RecalcFrame();
}

TEST(SplineInterpolate, MatchesScipysNaturalCubicSpline) {
    // The fixed seed gives the same cases on each run. The unsigned product wraps modulo 2^32,
    // which the language defines.
    uint32_t nSeed = 12345;
    auto next = [&] {
        nSeed = nSeed * 1103515245u + 12345u;
        // Bits 8 to 23 give 0 to 65535; 32768, for example, becomes 32768 / 655.36 - 50 = 0.
        return static_cast<double>(nSeed >> 8 & 0xFFFF) / 655.36 - 50.0; // -50 .. 50 mm
    };
    std::vector<std::vector<CPointD>> cases;
    std::string strInput;
    for (int nCase = 0; nCase < 9; ++nCase) {
        cases.emplace_back();
        // The cases have 4, 5 and 6 points in turn. A braced list is evaluated left to right, so x
        // is drawn before y.
        for (int k = 0; k < 4 + nCase % 3; ++k)
            cases.back().push_back({next(), next()});
        strInput += PeerCase(cases.back());
    }
    // One Python run answers the whole batch. Each check below reads one case up to its "end",
    // which leaves the stream at the next.
    std::istringstream out(RunSplinePeer("interp", strInput));
    for (size_t nCase = 0; nCase < cases.size(); ++nCase) {
        SCOPED_TRACE(nCase);
        CSplineObject s;
        MakeToolSpline(s, cases[nCase]);
        ExpectPeerNaturalSpline(out, s);
    }
}

TEST(SplinePlot, SamplesOfAClampedSplineLieOnScipysCurve) {
    const std::vector<CPointD> controls{{0, 0}, {10, 25}, {30, -5}, {45, 30}, {60, 10}, {80, 40}};
    // Four equal knots at each end clamp the cubic to its first and last control points. The spans
    // are 0 to 3, 3 to 7 and 7 to 12, of unequal length on purpose.
    const std::vector<double> knots{0, 0, 0, 0, 3, 7, 12, 12, 12, 12};
    CSplineObject s;
    MakeStoredSpline(s, 3, controls, knots);
    CDrawPage page; // one plot unit per millimetre: the thousandths are micrometres
    CMemoryByteSink sink;
    ASSERT_TRUE(s.Plot(sink, page, -1));
    EXPECT_EQ(sink.GetWriteCount(), 1u);
    // The tolerance is one and a half of the last plotted digit, since plotted coordinates carry
    // thousandths only; the peer's points below get 1e-9.
    const std::vector<CPointD> plotted = Distinct(PlottedPoints(sink.GetBytes()), 0.0015);

    // The peer's "samples" input is the degree, one line of knots, then one line for each control
    // point.
    std::string strInput = "3\n";
    for (double k : knots)
        strInput += PeerNumber(k) + " ";
    strInput += "\n";
    for (const CPointD& pt : controls)
        strInput += PeerNumber(pt.x) + " " + PeerNumber(pt.y) + "\n";
    // The plot begins with a move to the start of the curve, which for a clamped spline is the
    // first control point. It is put in front of the peer's samples so that the indices match.
    std::vector<CPointD> expected{controls.front()};
    std::istringstream out(RunSplinePeer("samples", strInput));
    for (double x, y; out >> x >> y;)
        expected.push_back({x, y});
    expected = Distinct(expected, 1e-9);

    // The loop indexes both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(plotted.size(), expected.size());
    EXPECT_GT(plotted.size(), 200u);
    for (size_t i = 0; i < plotted.size(); ++i) {
        EXPECT_NEAR(plotted[i].x, expected[i].x, 0.002) << i;
        EXPECT_NEAR(plotted[i].y, expected[i].y, 0.002) << i;
    }
}

TEST(SplineWalk, TheEndKnotsValueSetsTheSamplesOfASpan) {
    // With degree 1 and two controls the one span runs from knot 1 to knot 2, so it is 1 long in
    // each case, such as 4 to 5 for an end knot of 5. Only the value of the end knot varies: 37.5
    // gives 38 samples, while 5, 100 and 250 give 101.
    struct Case {
        double dEndKnot;
        size_t nSamples;
    } cases[] = {{1.0, 100}, {5.0, 101}, {37.5, 38}, {100.0, 101}, {250.0, 101}, {-3.0, 100}};
    for (const Case& c : cases) {
        CSplineObject s;
        MakeStoredSpline(s, 1, {{0, 0}, {10, 0}},
                         {c.dEndKnot - 2, c.dEndKnot - 1, c.dEndKnot, c.dEndKnot + 1});
        s.m_nFlags = 1; // closed: every sample is one line of the path, then the line home
        CDrawPage page;
        CRecordingDC dc;
        ASSERT_TRUE(s.Draw(dc, page));
        EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::lineTo).size(), c.nSamples + 1) << c.dEndKnot;
    }
}

TEST(SplinePlot, ReversedTheWalkRunsFromTheLastControlPointToTheFirst) {
    CSplineObject s;
    MakeStoredSpline(s, 3, {{0, 0}, {10, 20}, {30, 20}, {40, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    CDrawPage page;
    CMemoryByteSink forward;
    ASSERT_TRUE(s.Plot(forward, page, -1));
    s.m_bReverse = true;
    CMemoryByteSink backward;
    ASSERT_TRUE(s.Plot(backward, page, -1));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The trailing D also shows that a draw follows the move directly.
    EXPECT_EQ(forward.GetBytes().rfind("M0,0,D", 0), 0u);
    EXPECT_EQ(forward.GetBytes().substr(forward.GetBytes().size() - 6), "D40,0\3");
    EXPECT_EQ(backward.GetBytes().rfind("M40,0,D", 0), 0u);
    EXPECT_EQ(backward.GetBytes().substr(backward.GetBytes().size() - 5), "D0,0\3");
    EXPECT_EQ(PlottedPoints(backward.GetBytes()).size(), PlottedPoints(forward.GetBytes()).size());

    // The spline is still reversed, so the joined plot is held against the backward one: the
    // leading move is gone and the bytes from the first D on are the same.
    page.m_bJoined = true;
    CMemoryByteSink joined;
    ASSERT_TRUE(s.Plot(joined, page, -1));
    EXPECT_EQ(joined.GetBytes(), backward.GetBytes().substr(backward.GetBytes().find('D')));
}

TEST(SplinePlot, WithoutSpansTheCurveIsItsEndPoints) {
    CSplineObject s;
    // Eight equal knots leave no span of any length to sample, so the plot is a move to the first
    // control point and a line to the last.
    MakeStoredSpline(s, 3, {{0, 0}, {10, 20}, {30, 20}, {40, 0}}, std::vector<double>(8, 2.0));
    CDrawPage page;
    CMemoryByteSink sink;
    ASSERT_TRUE(s.Plot(sink, page, -1));
    EXPECT_EQ(sink.GetBytes(), "M0,0,D40,0\3");
    MakeStoredSpline(s, 3, {{5, 5}, {10, 20}, {30, 20}, {5, 5}}, std::vector<double>(8, 2.0));
    CMemoryByteSink same;
    ASSERT_TRUE(s.Plot(same, page, -1));
    // With both end points at (5, 5) the line would have no length, and the move stands alone.
    EXPECT_EQ(same.GetBytes(), "M5,5,");
}

TEST(SplineInterpolate, AClosedSplinePassesItsAnchorsAndJoinsSmoothly) {
    CSplineObject s;
    MakeToolSpline(s, {{0, 0}, {20, 5}, {25, 25}, {5, 20}, {0, 0}}, true);
    // Five anchors, the last repeating the first, give 7 control points. The constant n and the
    // knot indices below rest on this.
    ASSERT_EQ(s.m_controlPoints.size(), 7u);
    // Anchor k lies at its parameter, in the span that holds it.
    const int n = 7;
    for (size_t k = 0; k < s.m_fitPoints.size(); ++k) {
        const double t = s.m_fitParams[k];
        int nSpan = 2;
        // Span s lies between knots s + 1 and s + 2. The search stops at the first span whose
        // upper knot reaches t, so an anchor on an inner knot is evaluated at the end of the
        // earlier span; n - 2 = 5 is the last span.
        while (nSpan < n - 2 && s.m_knots[nSpan + 2] < t)
            ++nSpan;
        const CPointD pt = s.EvaluateSpan(t, nSpan);
        EXPECT_NEAR(pt.x, s.m_fitPoints[k].x, 1e-9) << k;
        EXPECT_NEAR(pt.y, s.m_fitPoints[k].y, 1e-9) << k;
    }
    // First and second derivatives at both ends of the seam, from the control points of a clamped curve.
    const auto& P = s.m_controlPoints;
    const auto& u = s.m_knots;
    auto diff = [](const CSplineNode& a, const CSplineNode& b, double f) {
        return CPointD{(a.x - b.x) * f, (a.y - b.y) * f};
    };
    // The derivative of a cubic B-spline has control points 3 (P[i+1] - P[i]) / (u[i+4] - u[i+1]).
    // The clamped knots are 0 at the start and 1 at the end, so u[4] - u[1] shrinks to u[4] and
    // u[9] - u[6] to 1 - u[6].
    const CPointD q0 = diff(P[1], P[0], 3 / u[4]);
    const CPointD q1 = diff(P[2], P[1], 3 / u[5]);
    const CPointD qn2 = diff(P[n - 1], P[n - 2], 3 / (1 - u[n - 1]));
    const CPointD qn3 = diff(P[n - 2], P[n - 3], 3 / (1 - u[n - 2]));
    EXPECT_NEAR(q0.x, qn2.x, 1e-9);
    EXPECT_NEAR(q0.y, qn2.y, 1e-9);
    // The same rule one degree lower gives the second derivative at each end. The tolerance is
    // wider because another division by a knot interval magnifies the rounding.
    EXPECT_NEAR(2 * (q1.x - q0.x) / u[4], 2 * (qn2.x - qn3.x) / (1 - u[n - 1]), 1e-7);
    EXPECT_NEAR(2 * (q1.y - q0.y) / u[4], 2 * (qn2.y - qn3.y) / (1 - u[n - 1]), 1e-7);
    // Zero derivatives on both sides would pass the comparisons above although the curve came to a
    // point at the seam.
    EXPECT_GT(std::hypot(q0.x, q0.y), 1.0) << "not a cusp";
}

TEST(SplineInterpolate, AClosedSplineIsScipysPeriodicCubicSpline) {
    // Each case ends with its first anchor again, as a periodic spline needs. The helper compares
    // at the middle of each segment, 4 + 3 + 6 points in all.
    const std::vector<std::vector<CPointD>> cases{
        {{0, 0}, {20, 5}, {25, 25}, {5, 20}, {0, 0}},
        {{10, 10}, {40, 12}, {30, 30}, {10, 10}},
        {{0, 0}, {30, 0}, {32, 1}, {35, 20}, {-5, 25}, {-8, 4}, {0, 0}},
    };
    std::string strInput;
    for (const auto& anchors : cases)
        strInput += PeerCase(anchors);
    std::istringstream out(RunSplinePeer("periodic", strInput));
    for (size_t nCase = 0; nCase < cases.size(); ++nCase) {
        SCOPED_TRACE(nCase);
        CSplineObject s;
        MakeToolSpline(s, cases[nCase], true);
        ExpectPeerPeriodicSpline(out, s);
    }
}

TEST(SplineInterpolate, AnchorsWithoutLengthKeepThePreviousCurve) {
    CSplineObject s;
    MakeToolSpline(s, {{0, 0}, {10, 10}, {20, 0}});
    const std::vector<CSplineNode> controls = s.m_controlPoints;
    const std::vector<double> knots = s.m_knots;
    // With all anchors on one point there is no length to derive parameters from. The exact
    // comparisons below ask that the earlier control points and knots are left untouched.
    for (CSplineNode& node : s.m_fitPoints)
        node = CPointD{7, 7};
    s.Interpolate(false);
    ASSERT_EQ(s.m_controlPoints.size(), controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(s.m_controlPoints[i].x, controls[i].x);
        EXPECT_EQ(s.m_controlPoints[i].y, controls[i].y);
    }
    EXPECT_EQ(s.m_knots, knots);

    // A repeated anchor among others is pulled apart and interpolated.
    MakeToolSpline(s, {{0, 0}, {10, 10}, {10, 10}, {20, 0}});
    // Two anchors at (10, 10) have no distance between them; a division by it would show up as an
    // infinity or a NaN in the control points.
    for (const CSplineNode& node : s.m_controlPoints)
        EXPECT_TRUE(std::isfinite(node.x) && std::isfinite(node.y));
}

TEST(SplineAnchors, InsertingAndDeletingKeepTheListsInStep) {
    CSplineObject s;
    MakeToolSpline(s, {{0, 0}, {10, 10}, {20, 0}});
    // The lists grow at once, from 3, 5 and 9 to 4, 6 and 10, but the curve goes through the new
    // anchor only after the Interpolate below.
    ASSERT_TRUE(s.InsertAnchor({15, 8}, 1)); // after anchor 1
    EXPECT_EQ(s.m_fitPoints.size(), 4u);
    EXPECT_EQ(s.m_controlPoints.size(), 6u);
    EXPECT_EQ(s.m_knots.size(), 10u);
    EXPECT_EQ(s.m_fitPoints[2].x, 15);
    s.Interpolate(false);
    std::vector<CPointD> points;
    s.AppendOutlinePoints(points);
    // The outline is a list of samples, which need not hit the anchor exactly, so the nearest one
    // has to come within 0.05.
    double dNearest = 1e9;
    for (const CPointD& pt : points)
        dNearest = std::min(dNearest, std::hypot(pt.x - 15, pt.y - 8));
    EXPECT_LT(dNearest, 0.05) << "the curve passes the new anchor";

    ASSERT_TRUE(s.DeleteAnchor(2));
    EXPECT_EQ(s.m_fitPoints.size(), 3u);
    EXPECT_EQ(s.m_controlPoints.size(), 5u);
    EXPECT_EQ(s.m_knots.size(), 9u);
    EXPECT_EQ(s.m_fitParams.size(), 3u);
    // With three anchors left, 7 and 3 lie past the end and -1 before the start; each is refused.
    EXPECT_FALSE(s.InsertAnchor({0, 0}, 7));
    EXPECT_FALSE(s.DeleteAnchor(3));
    EXPECT_FALSE(s.DeleteAnchor(-1));
}

TEST(SplineHit, NodeEditingNamesAnchorsAndSegments) {
    CSplineObject s;
    MakeToolSpline(s, {{0, 0}, {10, 10}, {20, 0}, {30, 10}});
    s.m_nSelCountAtHit = 1;
    s.m_bNodeEdit = true;
    double d = -1;
    EXPECT_EQ(s.HitTest(10.1, 10, &d, 0.5, 0.5), 2);
    // The marks run in opposite directions: nFirstMark is 0 at the anchor that was hit and 1 at
    // the others checked, while nSecondMark further down is 1 at the segment that was hit.
    EXPECT_EQ(s.m_fitPoints[1].nFirstMark, 0);
    EXPECT_EQ(s.m_fitPoints[0].nFirstMark, 1);
    EXPECT_EQ(s.m_fitPoints[3].nFirstMark, 1);
    // A point on the curve between anchors 2 and 3 names the segment after anchor 2.
    const CPointD pt = s.EvaluateSpan(0.5 * (s.m_fitParams[2] + s.m_fitParams[3]), 4);
    // The point was taken halfway between the parameters of anchors 2 and 3. Segment k is span k +
    // 2, hence span 4.
    EXPECT_EQ(s.HitTest(pt.x, pt.y, &d, 0.5, 0.5), 2);
    EXPECT_LT(d, 0.05);
    EXPECT_EQ(s.m_fitPoints[2].nSecondMark, 1);
    EXPECT_EQ(s.m_fitPoints[1].nSecondMark, 0);
    EXPECT_EQ(s.HitTest(pt.x, pt.y + 4, &d, 0.5, 0.5), 0) << "away from the curve";

    s.m_bNodeEdit = false;
    // The same point that missed in node editing now counts, because the frame's inside is enough
    // for a hit of 1; a corner handle gives 2.
    EXPECT_EQ(s.HitTest(pt.x, pt.y + 4, &d, 0.5, 0.5), 1) << "inside the frame";
    EXPECT_EQ(s.HitTest(s.m_ptFrame[2].x, s.m_ptFrame[2].y, &d, 0.5, 0.5), 2);
    EXPECT_EQ(s.m_nCornerMark[2], 1);
}

TEST(SplineHit, CurvesWithoutAnAnchorBeforeTheSegmentAreHitWithoutOne) {
    // A quadratic's first span is 1, and exchange splines have no anchors at all.
    CSplineObject s;
    // Span 1 runs from knot 2 to knot 3, here 0 to 1, so 0.5 is its middle. Counting segments as
    // span - 2 would give -1, and m_fitPoints is empty, so a hit must not touch an anchor; it
    // returns 1 instead of 2.
    MakeStoredSpline(s, 2, {{0, 0}, {10, 20}, {20, 0}, {30, 20}}, {0, 0, 0, 1, 2, 2, 2});
    s.m_nSelCountAtHit = 1;
    s.m_bNodeEdit = true;
    const CPointD pt = s.EvaluateSpan(0.5, 1);
    double d = -1;
    EXPECT_EQ(s.HitTest(pt.x, pt.y, &d, 0.5, 0.5), 1);
    EXPECT_LT(d, 0.05);
}

TEST(SplineFrame, TheFrameIsTheBoxOfTheCurve) {
    CSplineObject s;
    MakeToolSpline(s, {{0, 0}, {10, 10}, {40, 0}});
    EXPECT_NEAR(s.m_ptFrame[0].x, 0, 1e-9);
    EXPECT_NEAR(s.m_ptFrame[0].y, 0, 1e-9);
    EXPECT_NEAR(s.m_ptFrame[2].x, 40, 1e-9);
    // A box around the anchors alone would stop at 10. Corner 0 is the lower left and the corners
    // go round by way of the lower right, so corner 2 is the upper right.
    EXPECT_NEAR(s.m_ptFrame[2].y, 11.2207, 1e-3) << "the curve rises above its middle anchor";
    EXPECT_EQ(s.m_ptFrame[1].x, s.m_ptFrame[2].x);
    EXPECT_EQ(s.m_ptFrame[1].y, s.m_ptFrame[0].y);
}

TEST(Spline, PointsNearlyEqualWithinHalfAUnit) {
    // Each axis is compared by itself: the points are about 0.69 apart, yet 0.49 on either axis is
    // within the limit. Exactly 0.5 is already too far.
    EXPECT_TRUE(PointsNearlyEqual(0, 0, 0.49, -0.49));
    EXPECT_FALSE(PointsNearlyEqual(0, 0, 0.5, 0));
    EXPECT_FALSE(PointsNearlyEqual(0, 0, 0, -0.5));
    EXPECT_TRUE(PointsNearlyEqual(1, 1, 0.6, 1.4));
}

TEST(Spline, AnEmptySplineShowsNothing) {
    CSplineObject s;
    s.m_bOutput = true;
    s.RecalcBounds();
    s.RecalcFrame();
    CDrawPage page;
    CRecordingDC dc;
    EXPECT_FALSE(s.Draw(dc, page));
    CMemoryByteSink sink;
    EXPECT_FALSE(s.Plot(sink, page, -1));
    EXPECT_EQ(sink.GetWriteCount(), 0u);
    std::vector<CPointD> points;
    EXPECT_EQ(s.AppendOutlinePoints(points), 0u);
    // A frame set by hand around the point shows that it is the lack of a curve, not a missed
    // frame, that gives 0. The distance pointer may be null.
    s.m_ptFrame = {CPointD{0, 0}, CPointD{1, 0}, CPointD{1, 1}, CPointD{0, 1}};
    EXPECT_EQ(s.HitTest(0.5, 0.5, nullptr, 0.1, 0.1), 0);
}

} // namespace
