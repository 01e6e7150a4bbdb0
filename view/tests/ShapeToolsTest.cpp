/*
 * Drives the rectangle, rounded rectangle, ellipse, circle and arc tools with synthetic events and
 * checks the shapes they build. Begin sets the first point, teMove reshapes the object read
 * through Pending, and an accepted last press puts it on the page, where Committed finds it. A
 * refused press leaves the shape pending, so several tests try bad points first and finish the
 * same shape afterwards. The last test covers grid snapping of the first point.
 */
#include "model/EllipseObject.h"
#include "model/RectObject.h"
#include "model/RoundRectObject.h"
#include "view/tests/ViewFixture.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using ShapeTools = ViewTest;

const CPointD C0{40.0, 50.0};

} // namespace

TEST_F(ShapeTools, ARectangleNeedsWidthAndHeightAndShiftMakesASquare) {
    ASSERT_EQ(Begin(tmRectangle, C0), 1);
    // No size at all, no height, and 0.2 each way: the press is handled, hence the 1, but each is
    // too small to finish.
    for (const CPointD& pt : {C0, CPointD{50.0, 50.0}, CPointD{40.2, 50.2}}) {
        Send(teMove, pt);
        EXPECT_EQ(Send(tePress, pt), 1);
        EXPECT_TRUE(m_doc.m_page.m_objects.empty()) << pt.x << "," << pt.y;
    }
    m_pView->m_fillCurrent.m_nFillType = 2;
    // The offset is 10 by 3; Shift stretches the shorter side to the longer, so the far corner
    // lands on 50, 60.
    Send(teMove, {50.0, 53.0}, kKeyFlagShift);
    ExpectPoint(Pending<CRectObject>().m_ptCorner[2], 50.0, 60.0);
    Send(tePress, {50.0, 53.0}, kKeyFlagShift);
    const auto& rect = Committed<CRectObject>();
    const std::array<CPointD, 4> expected{C0, CPointD{50.0, 50.0}, CPointD{50.0, 60.0}, CPointD{40.0, 60.0}};
    for (size_t i = 0; i < 4; ++i) {
        ExpectPoint(rect.m_ptFrame[i], expected[i].x, expected[i].y);
        ExpectPoint(rect.m_ptCorner[i], expected[i].x, expected[i].y);
    }
    EXPECT_EQ(rect.m_nFillMode, 2);
}

// Mirrored goes with x and y offsets of opposite sign: 30, -20 and -30, 30 are mirrored, 30, 30 is
// not.
TEST_F(ShapeTools, ARoundedRectangleRunsTheOtherWayWhenDraggedToTheLowerRight) {
    struct CCase {
        CPointD m_ptTo;
        bool m_bMirrored;
        double m_dShorterSide;
    };
    for (const CCase& row : {CCase{{70.0, 30.0}, true, 20.0}, CCase{{70.0, 80.0}, false, 30.0},
                             CCase{{10.0, 80.0}, true, 30.0}}) {
        ASSERT_EQ(Begin(tmRoundRect, C0), 1);
        Send(teMove, row.m_ptTo);
        Send(tePress, row.m_ptTo);
        const auto& roundRect = dynamic_cast<const CRoundRectObject&>(*m_doc.m_page.m_objects.back());
        EXPECT_EQ(roundRect.m_bMirrored, row.m_bMirrored) << row.m_ptTo.x << "," << row.m_ptTo.y;
        for (const CCornerArcObject& arc : roundRect.m_arcs) {
            if (row.m_bMirrored) {
                EXPECT_LT(arc.m_dStartParam, 0.0);
                EXPECT_LE(arc.m_dEndParam, 0.0);
            } else {
                EXPECT_GE(arc.m_dStartParam, 0.0);
                EXPECT_GT(arc.m_dEndParam, 0.0);
            }
            // The corner arcs take half the shorter side each way: a radius of a quarter of it.
            const double dRadius = row.m_dShorterSide / 4;
            // The chord of a quarter circle of radius r is hypot(r, r); a shorter side of 20 gives
            // r = 5 and a chord of about 7.07.
            EXPECT_NEAR(std::hypot(arc.m_ptStart.x - arc.m_ptEnd.x, arc.m_ptStart.y - arc.m_ptEnd.y),
                        std::hypot(dRadius, dRadius), 1e-6);
        }
        // The outline stays inside the dragged box.
        const CRectD& b = roundRect.m_rcBounds;
        EXPECT_NEAR(std::min(b.maxX - b.minX, b.maxY - b.minY), row.m_dShorterSide, 1e-6);
        m_pView->EndMouseOperation();
    }
}

TEST_F(ShapeTools, AnEllipseTakesItsAxesFromTheOffsetWhicheverSideItIsDrawnTo) {
    ASSERT_EQ(Begin(tmEllipse, C0), 1);
    Send(teMove, {42.0, 56.0});
    const auto& ellipse = Pending<CEllipseObject>();
    // Offset 2, 6: the axis takes the 2 and the ratio is 6 / 2 = 3, so the bounds below are 4 by
    // 12.
    ExpectPoint(ellipse.m_ptAxis, 2.0, 0.0);
    EXPECT_NEAR(ellipse.m_dRatio, 3.0, 1e-9);
    // Copied by value, because ellipse refers to the pending object, which the next move changes.
    const CRectD bounds = ellipse.m_rcBounds;
    const std::array<CPointD, 4> frame = ellipse.m_ptFrame;
    Send(teMove, {38.0, 56.0});
    EXPECT_NEAR(ellipse.m_rcBounds.minX, bounds.minX, 1e-9);
    EXPECT_NEAR(ellipse.m_rcBounds.maxY, bounds.maxY, 1e-9);
    for (size_t i = 0; i < 4; ++i)
        ExpectPoint(ellipse.m_ptFrame[i], frame[i].x, frame[i].y);
    EXPECT_NEAR(bounds.maxX - bounds.minX, 4.0, 1e-6);
    EXPECT_NEAR(bounds.maxY - bounds.minY, 12.0, 1e-6);

    // Along one axis only there is no second axis to finish with.
    Send(teMove, {45.0, 50.0});
    Send(tePress, {45.0, 50.0});
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    m_pView->m_fillCurrent.m_nFillType = 1;
    Send(teMove, {42.0, 56.0});
    Send(tePress, {42.0, 56.0});
    const auto& done = Committed<CEllipseObject>();
    EXPECT_EQ(done.m_nClosed & 1, 1);
    EXPECT_EQ(done.m_nFillMode, 1);
}

TEST_F(ShapeTools, TheCircleFollowsTheFreePointerAndFinishesOnTheConstrainedDistance) {
    ASSERT_EQ(Begin(tmCircle, C0), 1);
    // The offset 3, 1 gives a radius of sqrt(9 + 1): Shift does not alter the radius while moving.
    Send(teMove, {43.0, 51.0}, kKeyFlagShift);
    EXPECT_NEAR(Pending<CEllipseObject>().m_ptAxis.x, std::sqrt(10.0), 1e-9);
    EXPECT_NEAR(Pending<CEllipseObject>().m_dRatio, 1.0, 1e-12);
    // 0.45 mm off the centre, but on the diagonal with Shift: 0.64 mm, enough.
    Send(tePress, {40.45, 50.2});
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    Send(tePress, {40.45, 50.2}, kKeyFlagShift);
    EXPECT_EQ(Committed<CEllipseObject>().m_nClosed & 1, 1);
}

TEST_F(ShapeTools, AnArcIgnoresASmallRadiusAndAnEndOnItsStart) {
    // A fill is set so that the zero fill mode at the end shows that the arc did not take it.
    m_pView->m_fillCurrent.m_nFillType = 1;
    ASSERT_EQ(Begin(tmArc, C0), 1);
    Send(teMove, {40.4, 50.0});
    Send(tePress, {40.4, 50.0});
    // The counter tells the stage: 0 while the radius is being set, 1 once radius and start are
    // fixed.
    EXPECT_EQ(m_doc.m_selection.m_nEditCounter, 0);
    Send(teMove, {50.0, 50.0});
    Send(tePress, {50.0, 50.0});
    EXPECT_EQ(m_doc.m_selection.m_nEditCounter, 1);
    EXPECT_NEAR(Pending<CEllipseObject>().m_dStartParam, 0.0, 1e-12);
    // The end follows the pointer; the radius does not.
    Send(teMove, {40.0, 70.0});
    EXPECT_NEAR(Pending<CEllipseObject>().m_dEndParam, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(Pending<CEllipseObject>().m_ptAxis.x, 10.0, 1e-9);
    // This point is 5 from the centre but in the start's direction, angle 0, so the arc would have
    // no sweep and the press is refused.
    Send(tePress, {45.0, 50.0});
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    // Escape goes back to the radius, a new start and end finish the arc, never filled.
    Send(teEscape, {45.0, 50.0});
    EXPECT_EQ(m_doc.m_selection.m_nEditCounter, 0);
    EXPECT_NEAR(Pending<CEllipseObject>().m_dEndParam, 2 * std::numbers::pi, 1e-12);
    // Along +y from the centre: radius 10 and start pi / 2; the next press lies at pi.
    Send(tePress, {40.0, 60.0});
    Send(tePress, {30.0, 50.0});
    const auto& arc = Committed<CEllipseObject>();
    EXPECT_NEAR(arc.m_dStartParam, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(arc.m_dEndParam, std::numbers::pi, 1e-12);
    EXPECT_EQ(arc.m_nClosed & 1, 0);
    EXPECT_EQ(arc.m_nFillMode, 0);
    EXPECT_EQ(m_doc.m_selection.m_nEditCounter, 0);
}

TEST_F(ShapeTools, ASpacingThatIsNoNumberSnapsNothing) {
    m_doc.m_jobSettings.m_grid.m_bSnapToGrid = 1;
    // NaN fails every ordered comparison, so a plain test for spacing <= 0 would let it through.
    for (const double dSpacing : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        m_doc.m_jobSettings.m_grid.m_dSpacing = dSpacing;
        ASSERT_EQ(Begin(tmRectangle, {12.3, 45.6}), 1);
        ExpectPoint(Pending<CRectObject>().m_ptFrame[0], 12.3, 45.6);
        Send(teEscape, {12.3, 45.6});
    }
    m_doc.m_jobSettings.m_grid.m_dSpacing = 5.0;
    ASSERT_EQ(Begin(tmRectangle, {12.3, 47.6}), 1);
    // 12.3 / 5 = 2.46 rounds to 2 and 47.6 / 5 = 9.52 to 10, giving 10, 50.
    ExpectPoint(Pending<CRectObject>().m_ptFrame[0], 10.0, 50.0);
}
