/*
 * Checks what HitTest answers for lines, rectangles and polylines: 0 for a miss, 1 for the body, 2
 * for a node, handle or segment that can be grabbed, with mark fields telling which one. The
 * frame, the selection count and the editing flags are inputs that each test sets by hand before
 * the call. Marks belong to the latest call, so several tests hit the same object repeatedly to
 * see the old ones cleared.
 */
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Corners run round the box from (x0, y0) by way of (x1, y0), so index 2 is (x1, y1) and index 3
// is (x0, y1). The corner marks checked below use these indices.
std::array<CPointD, 4> Box(double x0, double y0, double x1, double y1) {
    return {CPointD{x0, y0}, CPointD{x1, y0}, CPointD{x1, y1}, CPointD{x0, y1}};
}

void MakeHorizontalLine(CLineObject& line) {
    line.m_ptStart = {0, 0};
    line.m_ptEnd = {10, 0};
    line.m_ptFrame = Box(0, 0, 10, 0);
}

TEST(LineHit, DistanceDecidesAndNodesNeedASingleSelection) {
    CLineObject line;
    MakeHorizontalLine(line);
    double dDistance = -1;
    EXPECT_EQ(line.HitTest(5, 0.3, &dDistance, 0.5, 0.5), 1);
    EXPECT_DOUBLE_EQ(dDistance, 0.3);
    // The y tolerance of 0.8 would admit this point; the distance of 0.6 is held against the x
    // tolerance of 0.5.
    EXPECT_EQ(line.HitTest(5, 0.6, nullptr, 0.5, 0.8), 0) << "farther than the x tolerance";
    EXPECT_EQ(line.HitTest(10.3, 0, nullptr, 0.5, 0.5), 1) << "past the end, still inside the grown frame";

    // The point is close enough to the start to grab it, but with two objects selected it counts
    // as the body and no node is marked.
    line.m_nSelCountAtHit = 2;
    EXPECT_EQ(line.HitTest(0.2, 0, nullptr, 0.5, 0.5), 1);
    EXPECT_EQ(line.m_nStartMark, 0);

    line.m_nSelCountAtHit = 1;
    EXPECT_EQ(line.HitTest(0.2, 0, nullptr, 0.5, 0.5), 2);
    EXPECT_EQ(line.m_nStartMark, 1);
    EXPECT_EQ(line.m_nEndMark, 0);
    EXPECT_EQ(line.HitTest(9.5, 0.5, nullptr, 0.5, 0.5), 2) << "the node box includes its edges";
    EXPECT_EQ(line.m_nStartMark, 0);
    EXPECT_EQ(line.m_nEndMark, 1);

    line.m_bDeleted = true;
    EXPECT_EQ(line.HitTest(5, 0, nullptr, 0.5, 0.5), 0);
}

TEST(RectHit, InsideTheFrameIsAHitAndHandlesAreMarked) {
    CRectObject rect;
    rect.m_ptCorner = Box(0, 0, 100, 100);
    rect.m_ptFrame = rect.m_ptCorner;
    double dDistance = 0;
    EXPECT_EQ(rect.HitTest(50, 50, &dDistance, 1, 1), 1) << "far from the sides";
    // The distance is still measured to the nearest side, although the frame alone makes this a
    // hit.
    EXPECT_DOUBLE_EQ(dDistance, 50);

    EXPECT_EQ(rect.HitTest(100.5, 99.5, nullptr, 1, 1), 2);
    EXPECT_EQ(rect.m_nCornerMark[2], 1);
    EXPECT_EQ(rect.HitTest(50, 0.5, nullptr, 1, 1), 2);
    EXPECT_EQ(rect.m_nCornerMark[2], 0) << "cleared by the next test";
    // Edge 0 has its handle at (50, 0), halfway between corners 0 and 1.
    EXPECT_EQ(rect.m_nEdgeMark[0], 1);

    rect.m_bRotateHandles = true;
    EXPECT_EQ(rect.HitTest(50, 0.5, nullptr, 1, 1), 1) << "no edge handles while turning";
    EXPECT_EQ(rect.m_nEdgeMark[0], 0);
    EXPECT_EQ(rect.HitTest(200, 50, nullptr, 1, 1), 0);
}

void MakeZigzag(CPolylineObject& polyline) {
    polyline.m_vertices = {{0, 0}, {10, 0}, {10, 10}};
    polyline.m_ptFrame = Box(0, 0, 10, 10);
    polyline.m_dNodeScale = 4.0; // device units per millimetre
}

int CountNodeMarks(const CPolylineObject& polyline, int32_t nMark) {
    // In node editing the grabbed vertex is the one whose mark is 0, so counting zeros shows that
    // just one was taken.
    return static_cast<int>(std::count_if(polyline.m_vertices.begin(), polyline.m_vertices.end(),
                                          [&](const CPolyVertex& v) { return v.nNodeMark == nMark; }));
}

TEST(PolylineHit, NodeEditingGrabsVerticesAndSegments) {
    CPolylineObject polyline;
    MakeZigzag(polyline);
    polyline.m_bNodeEdit = true;
    polyline.m_nSelCountAtHit = 1;
    double dDistance = 0;
    EXPECT_EQ(polyline.HitTest(9.8, 0.1, &dDistance, 0.3, 0.3), 2);
    // Distance to the first segment, y = 0; the second one, x = 10, is 0.2 away.
    EXPECT_DOUBLE_EQ(dDistance, 0.1);
    EXPECT_EQ(CountNodeMarks(polyline, 0), 1);
    EXPECT_EQ(polyline.m_vertices[1].nNodeMark, 0);

    // Within two device units (half a millimetre) of the second segment, away from its ends.
    EXPECT_EQ(polyline.HitTest(10.4, 5, nullptr, 0.5, 0.5), 2);
    // A segment is marked on the vertex it starts from, so the one from (10, 0) to (10, 10)
    // belongs to vertex 1. The point is 0.4 away from it, under the limit of 2 / 4.0 = 0.5.
    EXPECT_EQ(polyline.m_vertices[1].nSegmentMark, 1);
    EXPECT_EQ(polyline.m_vertices[0].nSegmentMark, 0);

    EXPECT_EQ(polyline.HitTest(5, 5, nullptr, 0.5, 0.5), 0) << "inside the frame but off the chain";

    polyline.m_nSelCountAtHit = 2;
    // With two objects selected, node editing gives a miss here, not a body hit.
    EXPECT_EQ(polyline.HitTest(9.8, 0.1, nullptr, 0.3, 0.3), 0);
}

TEST(PolylineHit, WithoutNodeEditingTheFrameDecides) {
    CPolylineObject polyline;
    MakeZigzag(polyline);
    polyline.m_vertices[0].nNodeMark = 1;
    double dDistance = 0;
    EXPECT_EQ(polyline.HitTest(4, 6, &dDistance, 0.5, 0.5), 1);
    EXPECT_EQ(dDistance, 2147483647.0) << "no straight segment's box holds the point";
    EXPECT_EQ(polyline.m_vertices[0].nNodeMark, 0);
    EXPECT_EQ(polyline.HitTest(0.2, 10.2, nullptr, 0.5, 0.5), 2);
    // Corner 3 of the frame is (0, 10), within 0.5 of the point both ways.
    EXPECT_EQ(polyline.m_nCornerMark[3], 1);
}

TEST(PolylineHit, ArcSegmentsMeasureToTheirCircle) {
    CPolylineObject polyline;
    // The third value of 1.0 makes the segment a half circle about (1, 0) with radius 1, passing
    // through (1, -1). The point tested is 0.9 from the centre, hence 0.1 from the arc; that
    // exceeds the tolerance of 0.05, but the frame still makes it a hit.
    polyline.m_vertices = {{0, 0, 1.0}, {2, 0}};
    polyline.m_ptFrame = Box(0, -1, 2, 0);
    double dDistance = 0;
    EXPECT_EQ(polyline.HitTest(1, -0.9, &dDistance, 0.05, 0.05), 1);
    EXPECT_NEAR(dDistance, 0.1, 1e-12);
}

TEST(PolylineHit, ChainsWithoutSegmentsDoNotFail) {
    CPolylineObject lone;
    lone.m_vertices = {{5, 5}};
    lone.m_ptFrame = Box(5, 5, 5, 5);
    lone.m_bNodeEdit = true;
    lone.m_nSelCountAtHit = 1;
    // A single vertex can be grabbed without any segment to measure against.
    EXPECT_EQ(lone.HitTest(5.1, 5, nullptr, 0.5, 0.5), 2);
    EXPECT_EQ(lone.m_vertices[0].nNodeMark, 0);

    CPolylineObject empty;
    empty.m_ptFrame = Box(0, 0, 1, 1);
    empty.m_bNodeEdit = true;
    empty.m_nSelCountAtHit = 1;
    // With no vertices there is nothing to grab, even for a point in the middle of the frame.
    EXPECT_EQ(empty.HitTest(0.5, 0.5, nullptr, 0.5, 0.5), 0);
}

} // namespace
