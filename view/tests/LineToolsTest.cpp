/*
 * Drives the line, polyline and polygon tools with presses, moves, double clicks, Enter and
 * Escape, and checks the vertices they leave. Begin makes the first press in a tool mode, and
 * later events grow the object. Pending reads that object while it is being made, and Committed
 * reads it once it is on the page. While a chain is being made its last vertex is a rubber one
 * that follows the pointer, so the expected lists of pending chains hold one point more than was
 * fixed.
 */
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "view/tests/ViewFixture.h"

#include <vector>

namespace {

using LineTools = ViewTest;

// Keeps only the positions, so a comparison does not depend on what else a vertex carries.
std::vector<CPointD> Points(const CPolylineObject& polyline) {
    std::vector<CPointD> points;
    for (const CPolyVertex& v : polyline.m_vertices)
        points.push_back(v.Point());
    return points;
}

// The size check comes first because the loop indexes both lists by the same i. Its ASSERT leaves
// only this helper, so the calling test goes on after a mismatch.
void ExpectPoints(const CPolylineObject& polyline, std::vector<CPointD> expected) {
    const std::vector<CPointD> points = Points(polyline);
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        ExpectPoint(points[i], expected[i].x, expected[i].y);
}

// The three points span a box from (20, 20) to (60, 80): P1 gives both minima, P2 the largest x
// and P3 the largest y. The frame check of the last test relies on this.
const CPointD P1{20.0, 20.0};
const CPointD P2{60.0, 30.0};
const CPointD P3{50.0, 80.0};

} // namespace

TEST_F(LineTools, ALineUnderHalfAMillimetreIsDeclinedAndTheToolStays) {
    // A fill type is set on purpose, so that the fill mode 0 found on the finished line shows that
    // the tool ignores it.
    m_pView->m_fillCurrent.m_nFillType = 1;
    ASSERT_EQ(Begin(tmLine, {10.0, 10.0}), 1);
    // The offset of 0.3 each way is a length of about 0.42. The press still returns 1 because the
    // tool has handled it, and the start stays at (10, 10) for the next press.
    EXPECT_EQ(Send(tePress, {10.3, 10.3}), 1);
    EXPECT_EQ(m_doc.m_nToolMode, tmLine);
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    ExpectPoint(Pending<CLineObject>().m_ptStart, 10.0, 10.0);

    // Shift ends the line on the diagonal, which the second press finishes as a line of the
    // current attributes, never filled.
    m_pView->m_lineCurrent = {0x0000FF, 2, 5};
    // The offset is (4, 2.5). The larger part, 4, is used for both axes, which puts the end at
    // (14, 14).
    EXPECT_EQ(Send(tePress, {14.0, 12.5}, kKeyFlagShift), 1);
    const auto& line = Committed<CLineObject>();
    ExpectPoint(line.m_ptEnd, 14.0, 14.0);
    ExpectPoint(line.m_ptFrame[1], 14.0, 10.0);
    EXPECT_EQ(line.GetLineAttributes(), (CLineAttributes{0x0000FF, 2, 5}));
    EXPECT_EQ(line.m_nFillMode, 0);
    EXPECT_TRUE(line.m_bSelected);
    EXPECT_EQ(m_pView->GetToolState(), ToolState::selected);
}

TEST_F(LineTools, ADoubleClickAtTheSecondPointLeavesThreeVerticesUnfinished) {
    ASSERT_EQ(Begin(tmPolyline, P1), 1);
    Click(P2);
    Send(teDoubleClick, P2);
    // P1 and P2 are fixed and the second P2 is the rubber vertex.
    ExpectPoints(Pending<CPolylineObject>(), {P1, P2, P2});
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    // A third point and a double click there finish it, without the rubber vertex.
    Click(P3);
    // Before this the chain is P1, P2, P3 and a rubber vertex at P3. Finishing drops the last one
    // and leaves three.
    Send(teDoubleClick, P3);
    ExpectPoints(Committed<CPolylineObject>(), {P1, P2, P3});
}

TEST_F(LineTools, EnterAddsThePointerPointAndFinishesButNotAfterTheStartAlone) {
    ASSERT_EQ(Begin(tmPolyline, P1), 1);
    Send(teMove, P2);
    // Enter is handled, yet two vertices are not enough to finish, so the chain stays pending with
    // its rubber vertex at P2.
    EXPECT_EQ(Send(teEnter, P2), 1);
    ExpectPoints(Pending<CPolylineObject>(), {P1, P2});

    Send(tePress, P2);
    Send(teMove, P3);
    Send(teEnter, P3);
    const auto& polyline = Committed<CPolylineObject>();
    ExpectPoints(polyline, {P1, P2, P3});
    EXPECT_FALSE(polyline.IsClosed());
}

TEST_F(LineTools, EscapeStepsBackToTheLastFixedPointAndDiscardsAtTheStart) {
    const CPointD ptAway{90.0, 10.0};
    struct CCase {
        const char* m_pszName;
        std::vector<CPointD> m_fixed; // presses after the start
        bool m_bMoved;
        std::vector<CPointD> m_expected;
    };
    for (const CCase& row : {
             // With the pointer moved, P1, P2, P3 and the rubber vertex lose P3 alone. Unmoved,
             // the rubber vertex lies on P3, and P1 and P3 are what remains.
             CCase{"after P3, unmoved", {P2, P3}, false, {P1, P3}},
             CCase{"after P3, moved", {P2, P3}, true, {P1, P2, ptAway}},
             CCase{"after P2, unmoved", {P2}, false, {P2, P2}},
         }) {
        SCOPED_TRACE(row.m_pszName);
        ASSERT_EQ(Begin(tmPolyline, P1), 1);
        for (const CPointD& pt : row.m_fixed)
            Click(pt);
        if (row.m_bMoved)
            Send(teMove, ptAway);
        EXPECT_EQ(Send(teEscape, ptAway), 1);
        ExpectPoints(Pending<CPolylineObject>(), row.m_expected);
        // The rubber vertex still follows the pointer.
        Send(teMove, {70.0, 70.0});
        EXPECT_NEAR(Pending<CPolylineObject>().m_vertices.back().x, 70.0, 1e-9);
        // The bound of ten keeps the test from hanging should Escape never end the tool. Until it
        // does, the chain must keep at least two vertices.
        for (int i = 0; i < 10 && m_pView->GetToolState() == ToolState::creating; ++i) {
            ASSERT_GE(Pending<CPolylineObject>().m_vertices.size(), 2u);
            Send(teEscape, ptAway);
        }
        EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
        // The edit counter is back at 0 and the tool mode is kept, so the next row can begin a new
        // chain.
        EXPECT_EQ(m_doc.m_selection.m_nEditCounter, 0);
        EXPECT_EQ(m_doc.m_nToolMode, tmPolyline);
    }
}

TEST_F(LineTools, AHorizontalChainCannotFinish) {
    ASSERT_EQ(Begin(tmPolyline, {10.0, 40.0}), 1);
    Click({30.0, 40.0});
    Click({50.0, 40.0});
    // The three points differ in x but share y = 40, so the chain has no height and the double
    // click leaves it in the making.
    Send(teDoubleClick, {50.0, 40.0});
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    EXPECT_EQ(m_pView->GetToolState(), ToolState::creating);
}

TEST_F(LineTools, APolygonClosesFromThreeVerticesAndTakesTheFillTypeAPolylineDoesNot) {
    m_pView->m_fillCurrent.m_nFillType = 1;
    m_pView->m_fillCurrent.m_crFill = 0x00FF00;
    ASSERT_EQ(Begin(tmPolygon, P1), 1);
    Send(teMove, P2);
    EXPECT_FALSE(Pending<CPolylineObject>().IsClosed());
    Send(tePress, P2);
    Send(teMove, P3);
    EXPECT_TRUE(Pending<CPolylineObject>().IsClosed());
    // Before the Escape the vertices are P1, P2 and the rubber one at P3. Dropping P2 leaves two,
    // and the shape is open again.
    Send(teEscape, P3);
    EXPECT_FALSE(Pending<CPolylineObject>().IsClosed());
    Click(P3);
    Click({20.0, 70.0});
    Send(teDoubleClick, {20.0, 70.0});
    const auto& polygon = Committed<CPolylineObject>();
    EXPECT_TRUE(polygon.IsClosed());
    // P2 went with the Escape.
    ExpectPoints(polygon, {P1, P3, {20.0, 70.0}});
    EXPECT_EQ(polygon.m_nFillMode, 1);
    EXPECT_EQ(polygon.m_crFill, 0x00FF00u);

    // The current fill is not touched between the two shapes, so both start from fill type 1 and
    // differ only by the tool.
    m_pView->EndMouseOperation();
    ASSERT_EQ(Begin(tmPolyline, P1), 1);
    Click(P2);
    Click(P3);
    Send(teDoubleClick, P3);
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 2u);
    const auto& polyline = dynamic_cast<const CPolylineObject&>(*m_doc.m_page.m_objects[1]);
    // The polyline drops the fill type but still takes over the fill colour.
    EXPECT_EQ(polyline.m_nFillMode, 0);
    EXPECT_EQ(polyline.m_crFill, 0x00FF00u);
    // Frame: the vertices' box.
    ExpectPoint(polyline.m_ptFrame[0], 20.0, 20.0);
    ExpectPoint(polyline.m_ptFrame[2], 60.0, 80.0);
}
