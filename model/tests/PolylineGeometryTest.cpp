#include "model/DrawPage.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "platform/RecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

TEST(PolylineGeometry, BulgeBoundsFollowTheArc) {
    CPolylineObject polyline;
    polyline.m_vertices = {{0, 0, 1.0}, {2, 0}};
    polyline.RecalcBounds();
    // The lower half of the circle of radius 1 about (1, 0), sampled every degree.
    EXPECT_NEAR(polyline.m_rcBounds.minX, 0.0, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.minY, -1.0, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.maxX, 2.0, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.maxY, 0.0, 1e-9);

    polyline.m_vertices[0].bulge = -1.0;
    polyline.RecalcBounds();
    EXPECT_NEAR(polyline.m_rcBounds.minY, 0.0, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.maxY, 1.0, 1e-9) << "clockwise: the upper half";
}

TEST(PolylineGeometry, FrameFitsInTheTurnedAxes) {
    // A 4 x 2 box turned by 30 degrees about the origin.
    const double a = 30.0 * std::numbers::pi / 180.0;
    const auto turn = [&](double x, double y) {
        return CPointD{x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
    };
    const CPointD box[4] = {turn(0, 0), turn(4, 0), turn(4, 2), turn(0, 2)};
    CPolylineObject polyline;
    for (const CPointD& pt : box)
        polyline.m_vertices.push_back({pt.x, pt.y});
    polyline.m_nFlags = 1;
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
    EXPECT_EQ(polyline.AppendOutlinePoints(points), 3u);
    polyline.m_nFlags = 1;
    EXPECT_EQ(polyline.AppendOutlinePoints(points), 4u);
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
    polyline.m_bShowNodes = true;
    EXPECT_FALSE(polyline.Draw(dc, page));
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(PolylineGeometry, ScreenArcEndsOnItsVertex) {
    CDrawPage page;
    page.m_dScale = 0.004; // 4 device units per millimetre
    CRecordingDC dc;
    CPolylineObject polyline;
    polyline.m_vertices = {{0, 10, 1.0}, {20, 10}};
    ASSERT_TRUE(polyline.Draw(dc, page));
    const auto lines = dc.Lines();
    // Steps of 2.25 / sqrt(0.004 * 10 * 0.001) degrees at most 2: 90 pieces, then the exact end.
    ASSERT_EQ(lines.size(), 92u);
    EXPECT_EQ(lines.front().first, page.DocToDevice({0, 10}));
    EXPECT_EQ(lines.back().second, page.DocToDevice({20, 10}));
    for (const auto& [from, to] : lines)
        EXPECT_LE(to.y, page.DocToDevice({10, 0}).y) << "no sample below the circle";
    EXPECT_TRUE(dc.CallsOf(CRecordedCall::Op::beginPath).empty()) << "an open chain is not filled";
}

} // namespace
