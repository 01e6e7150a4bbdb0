/*
 * Checks the geometry of polylines: bounds, turned frame, outline points, screen drawing and the
 * splitting of a segment. A vertex carries the bulge of the segment that leaves it, and bit 0 of
 * the flags adds the segment from the last vertex home. The tests set vertices and flags directly,
 * so bounds and frame are recalculated by explicit calls before they are read. A split is judged
 * by rebuilding the arcs from the new vertices and comparing them with the arc that was there
 * before.
 */
#include "model/BulgeArc.h"
#include "model/DrawPage.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "platform/RecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <utility>
#include <vector>

namespace {

TEST(PolylineGeometry, BulgeBoundsFollowTheArc) {
    CPolylineObject polyline;
    polyline.m_vertices = {{0, 0, 1.0}, {2, 0}};
    polyline.RecalcBounds();
    // The lower half of the circle of radius 1 about (1, 0), sampled every degree.
    EXPECT_NEAR(polyline.m_rcBounds.minX, 0.0, 1e-9);
    // Both vertices have y = 0, so the -1 can come only from the arc between them.
    EXPECT_NEAR(polyline.m_rcBounds.minY, -1.0, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.maxX, 2.0, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.maxY, 0.0, 1e-9);

    polyline.m_vertices[0].bulge = -1.0;
    polyline.RecalcBounds();
    // The earlier minimum of -1 must be gone, so a recalculation has to start afresh and not widen
    // the old box.
    EXPECT_NEAR(polyline.m_rcBounds.minY, 0.0, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.maxY, 1.0, 1e-9) << "clockwise: the upper half";
}

TEST(PolylineGeometry, FrameFitsInTheTurnedAxes) {
    // A 4 x 2 box turned by 30 degrees about the origin.
    const double a = 30.0 * std::numbers::pi / 180.0;
    // Turns counter-clockwise about the origin: (4, 0) becomes about (3.464, 2).
    const auto turn = [&](double x, double y) {
        return CPointD{x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
    };
    const CPointD box[4] = {turn(0, 0), turn(4, 0), turn(4, 2), turn(0, 2)};
    CPolylineObject polyline;
    for (const CPointD& pt : box)
        polyline.m_vertices.push_back({pt.x, pt.y});
    polyline.m_nFlags = 1;
    // The rotation is given in degrees, while the angle used to build the box is in radians.
    polyline.m_dRotation = 30.0;
    polyline.m_rcBounds = {7, 7, 7, 7};
    polyline.RecalcFrame();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(polyline.m_ptFrame[i].x, box[i].x, 1e-12) << i;
        EXPECT_NEAR(polyline.m_ptFrame[i].y, box[i].y, 1e-12) << i;
    }
    EXPECT_EQ(polyline.m_rcBounds.minX, 7) << "the bounding box is not the frame's business";

    CPolylineObject empty;
    empty.m_ptFrame[2] = {3, 4};
    // Without vertices there is nothing to fit, so the planted corner has to survive.
    empty.RecalcFrame();
    EXPECT_EQ(empty.m_ptFrame[2].x, 3);
    empty.RecalcBounds();
    EXPECT_EQ(empty.m_rcBounds.minX, 0);
    EXPECT_EQ(empty.m_rcBounds.maxX, 0);
}

TEST(PolylineGeometry, OutlinePointsCloseTheOutline) {
    CPolylineObject polyline;
    polyline.m_vertices = {{0, 0, 1.0}, {2, 0}, {2, 2}};
    std::vector<CPointD> points{{9, 9}};
    // The result counts the points added by this call, not the length of the list. The arc adds no
    // samples, just its vertex.
    EXPECT_EQ(polyline.AppendOutlinePoints(points), 3u);
    polyline.m_nFlags = 1;
    EXPECT_EQ(polyline.AppendOutlinePoints(points), 4u);
    // One point was there before, then came 3 and 4. Index 7 is therefore the first vertex,
    // repeated to close the chain.
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[7].x, 0);
    EXPECT_EQ(points[7].y, 0);

    CRectObject rect;
    rect.m_ptCorner = {CPointD{0, 0}, CPointD{1, 0}, CPointD{1, 1}, CPointD{0, 1}};
    points.clear();
    EXPECT_EQ(rect.AppendOutlinePoints(points), 5u);
    EXPECT_EQ(points[4].x, 0);
    EXPECT_EQ(points[4].y, 0);

    EXPECT_EQ(CLineObject().AppendOutlinePoints(points), 0u);
}

TEST(PolylineGeometry, EmptyChainDrawsNothing) {
    CDrawPage page;
    CRecordingDC dc;
    CPolylineObject polyline;
    polyline.m_nFlags = 1;
    // Closing and node display are both switched on, so neither may reach for a first vertex that
    // does not exist.
    polyline.m_bShowNodes = true;
    EXPECT_FALSE(polyline.Draw(dc, page));
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(PolylineGeometry, ScreenArcEndsOnItsVertex) {
    CDrawPage page;
    page.m_dScale = 0.004; // 4 device units per millimetre
    CRecordingDC dc;
    CPolylineObject polyline;
    // A counter-clockwise half circle of radius 10 about (10, 10), whose lowest point is (10, 0).
    polyline.m_vertices = {{0, 10, 1.0}, {20, 10}};
    ASSERT_TRUE(polyline.Draw(dc, page));
    const auto lines = dc.Lines();
    // Steps of 2.25 / sqrt(0.004 * 10 * 0.001) degrees at most 2: 90 pieces, then the exact end.
    ASSERT_EQ(lines.size(), 92u);
    EXPECT_EQ(lines.front().first, page.DocToDevice({0, 10}));
    EXPECT_EQ(lines.back().second, page.DocToDevice({20, 10}));
    // Device y grows downwards, so a point below the circle would have a larger y than its lowest
    // point.
    for (const auto& [from, to] : lines)
        EXPECT_LE(to.y, page.DocToDevice({10, 0}).y) << "no sample below the circle";
    EXPECT_TRUE(dc.CallsOf(CRecordedCall::Op::beginPath).empty()) << "an open chain is not filled";
}

} // namespace

namespace {

// The included angle of the arc that starts at a vertex with this bulge.
double IncludedAngle(double dBulge) {
    // A bulge is the tangent of a quarter of the included angle: 1 gives 4 * 45 = 180 degrees,
    // here in radians. The sign carries the direction.
    return 4.0 * std::atan(dBulge);
}

} // namespace

TEST(PolylineGeometry, ASplitArcBecomesTwoArcsOfItsCircleTurningTheSameWay) {
    const double dHalfTurn = 1.0; // a semicircle
    struct CCase {
        const char* m_pszName;
        std::vector<CPolyVertex> m_vertices;
        bool m_bClosed;
        size_t m_nSegment;
        CPointD m_pt;
    };
    // Arcs of the circle of radius 5 about (10, 10); (13, 14) and (7, 6) lie on it.
    const CCase cases[] = {
        {"counter-clockwise", {{15, 10, dHalfTurn}, {5, 10}}, false, 0, {13, 14}},
        {"clockwise", {{15, 10, -dHalfTurn}, {5, 10}}, false, 0, {7, 6}},
        {"the closing segment", {{5, 10}, {5, 0}, {15, 0}, {15, 10, -dHalfTurn}}, true, 3, {7, 6}},
    };
    for (const CCase& row : cases) {
        SCOPED_TRACE(row.m_pszName);
        CPolylineObject polyline;
        polyline.m_vertices = row.m_vertices;
        polyline.m_nFlags = row.m_bClosed ? 1 : 0;
        const size_t n = row.m_vertices.size();
        // This refers to the table row, not to the polyline's copy, so it still describes the
        // undivided arc after the split.
        const CPolyVertex& a = row.m_vertices[row.m_nSegment];
        const CBulgeArc whole(a.Point(), a.bulge, row.m_vertices[(row.m_nSegment + 1) % n].Point());
        ASSERT_TRUE(polyline.SplitSegment(row.m_nSegment, row.m_pt));
        ASSERT_EQ(polyline.m_vertices.size(), n + 1);
        const CPolyVertex& first = polyline.m_vertices[row.m_nSegment];
        const CPolyVertex& added = polyline.m_vertices[row.m_nSegment + 1];
        EXPECT_EQ(added.x, row.m_pt.x);
        EXPECT_EQ(added.y, row.m_pt.y);
        // Angles add up where bulges do not. In the first case the parts turn about 53.13 and
        // 126.87 degrees, with bulges of about 0.236 and 0.618, which do not sum to 1.
        EXPECT_NEAR(IncludedAngle(first.bulge) + IncludedAngle(added.bulge), IncludedAngle(a.bulge), 1e-12);
        EXPECT_GT(first.bulge * a.bulge, 0.0);
        EXPECT_GT(added.bulge * a.bulge, 0.0);
        // For the closing segment this is (3 + 2) % 5 = 0, so the second half ends on the first
        // vertex.
        const CPointD ptEnd = polyline.m_vertices[(row.m_nSegment + 2) % (n + 1)].Point();
        for (const CBulgeArc& half : {CBulgeArc(first.Point(), first.bulge, added.Point()),
                                      CBulgeArc(added.Point(), added.bulge, ptEnd)}) {
            EXPECT_NEAR(half.GetCentre().x, whole.GetCentre().x, 1e-9);
            EXPECT_NEAR(half.GetCentre().y, whole.GetCentre().y, 1e-9);
            EXPECT_NEAR(half.GetRadius(), whole.GetRadius(), 1e-9);
        }
    }
}

TEST(PolylineGeometry, AStraightSegmentSplitsStraightAndNothingSplitsOnAnEndOrOutsideTheChain) {
    CPolylineObject polyline;
    polyline.m_vertices = {{0, 0, 0.0}, {10, 0, 0.5}, {10, 10}};
    ASSERT_TRUE(polyline.SplitSegment(0, {4, 0}));
    ASSERT_EQ(polyline.m_vertices.size(), 4u);
    EXPECT_EQ(polyline.m_vertices[0].bulge, 0.0);
    EXPECT_EQ(polyline.m_vertices[1].bulge, 0.0);
    // The new vertex pushed the arc from index 1 to index 2, and its bulge went with it.
    EXPECT_EQ(polyline.m_vertices[2].bulge, 0.5);
    // A point in line with the ends of an arc leaves no circle: the halves are straight.
    ASSERT_TRUE(polyline.SplitSegment(2, {10, 5}));
    EXPECT_EQ(polyline.m_vertices[2].bulge, 0.0);
    EXPECT_EQ(polyline.m_vertices[3].bulge, 0.0);

    const std::vector<CPolyVertex> before = polyline.m_vertices;
    // Refused are the start of segment 0, its end, which is (4, 0) since the first split, and
    // segment 4, which an open chain of five vertices does not have.
    for (const auto& [nSegment, pt] :
         {std::pair{size_t{0}, CPointD{0, 0}}, std::pair{size_t{0}, CPointD{4, 0}},
          std::pair{size_t{4}, CPointD{5, 5}}}) {
        EXPECT_FALSE(polyline.SplitSegment(nSegment, pt)) << nSegment;
        EXPECT_EQ(polyline.m_vertices.size(), before.size());
    }
    polyline.m_nFlags = 1;
    // Closing the chain makes segment 4 run from (10, 10) to (0, 0), and its new vertex goes to
    // the end of the list.
    EXPECT_TRUE(polyline.SplitSegment(4, {5, 5})) << "closed: the segment home";
    EXPECT_EQ(polyline.m_vertices.back().x, 5);
}
