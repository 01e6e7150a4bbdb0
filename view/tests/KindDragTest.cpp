/*
 * Drags each kind of object through the view's TransformObject and checks what ends up in the
 * fields that belong to that kind, beside the common frame. A test builds an object, sets the
 * marks that a hit test would leave, and calls Step with the old and the new pointer position. The
 * marks decide what is changed, and an object without any is moved. Steps on one object build on
 * each other, so their order matters and each starts where the last one ended.
 */
#include "model/ArcObject.h"
#include "model/RotatePointAbout.h"
#include "view/tests/DragObjects.h"
#include "view/tests/ViewFixture.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

class KindDrag : public ViewTest {
protected:
    // The object is the single selected one, as after a click on it.
    template <class TObject> TObject& Select(std::unique_ptr<TObject> pObject) {
        // The reference is taken before the move, which leaves pObject empty; the object itself
        // stays where it is and now belongs to the selection.
        TObject& object = *pObject;
        m_doc.m_selection.m_objects.push_back(std::move(pObject));
        return object;
    }
    int Step(CDrawObject& object, const CPointD& p1, const CPointD& p2, uint32_t nFlags = 0) {
        // Goes straight to one object, which therefore need not be in the selection.
        return m_pView->TransformObject(object, nFlags, p1, p2);
    }
};

void ExpectFrameNear(const std::array<CPointD, 4>& frame, const std::array<CPointD, 4>& expected,
                     double dTol) {
    // A tolerance of 0.0 asks for exactly equal coordinates.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(frame[i].x, expected[i].x, dTol) << "corner " << i;
        EXPECT_NEAR(frame[i].y, expected[i].y, dTol) << "corner " << i;
    }
}

} // namespace

TEST_F(KindDrag, ACircleHandleSetsTheLargerDistanceAsRadiusAndAnArcEndItsAngle) {
    auto pCircle = std::make_unique<CCircleObject>();
    pCircle->m_ptCenter = {50, 50};
    pCircle->m_dRadius = 5;
    CCircleObject& circle = Select(std::move(pCircle));
    circle.m_nCornerMark[2] = 1;
    // From the centre the pointer is 10 away in x and 3 in y; the larger one becomes the radius.
    ASSERT_EQ(Step(circle, {55, 55}, {60, 53}), 1);
    EXPECT_EQ(circle.m_dRadius, 10.0);
    ExpectPoint(circle.m_ptFrame[0], 40, 40);
    ExpectPoint(circle.m_ptCenter, 50, 50);

    CArcObject arc;
    arc.m_ptCenter = {0, 0};
    arc.m_dRadius = 10;
    arc.m_dStartAngle = 0;
    arc.m_dEndAngle = 90;
    arc.m_nEndMark = 1;
    // The direction from the centre to (-3, 3) is 135 degrees. The distance is ignored, so the
    // radius stays 10.
    ASSERT_EQ(Step(arc, {0, 10}, {-3, 3}), 1);
    EXPECT_NEAR(arc.m_dEndAngle, 135.0, 1e-9);
    EXPECT_EQ(arc.m_dRadius, 10.0);
    // Without a mark it moves, the grid taking corner 0.
    arc.m_nEndMark = 0;
    m_doc.m_jobSettings.m_grid.m_bSnapToGrid = 1;
    m_doc.m_jobSettings.m_grid.m_dSpacing = 5.0;
    // Corner 0 goes from (-10, -10) to (-8.8, -6.9), which the grid of 5 rounds to (-10, -5). The
    // whole arc moves by the snapped (0, 5), not by the pointer's (1.2, 3.1).
    ASSERT_EQ(Step(arc, {0, 0}, {1.2, 3.1}), 1);
    ExpectPoint(arc.m_ptFrame[0], -10, -5);
    ExpectPoint(arc.m_ptCenter, 0, 5);
}

TEST_F(KindDrag, AnEllipseScalesAboutItsCentreAndKeepsItsStoredAxesInStep) {
    CEllipseObject& ellipse = Select(MakeEllipse({50, 50}, 20, 10, 0, 2 * kPi));
    ExpectPoint(ellipse.m_ptFrame[2], 70, 60);
    ellipse.m_nCornerMark[2] = 1;
    // The centre holds still and the opposite corner gives way: the half axes grow from 20 and 10
    // to 30 and 20, so the frame runs from (20, 30) to (80, 70).
    ASSERT_EQ(Step(ellipse, {70, 60}, {80, 70}), 1);
    ExpectFrameNear(ellipse.m_ptFrame, AxisFrame({20, 30}, {80, 70}), 1e-9);
    ExpectPoint(ellipse.m_ptCenter, 50, 50);
    ExpectPoint(ellipse.m_ptAxis, 30, 0);
    EXPECT_NEAR(ellipse.m_dRatio, 20.0 / 30.0, 1e-12);
    ExpectFrameNear(ellipse.m_arcBox, ellipse.m_ptFrame, 1e-9);

    // Pulled across the centre by its top side the ellipse mirrors, and an arc of it runs the
    // other way round.
    CEllipseObject& arc = *MakeEllipse({0, 0}, 20, 10, 0.25, 1.5).release();
    // Takes over the object released in the line above, so it is freed when the test ends.
    const std::unique_ptr<CEllipseObject> pArc(&arc);
    arc.m_nEdgeMark[2] = 1;
    ASSERT_EQ(Step(arc, {0, 10}, {0, -5}), 1);
    EXPECT_NEAR(arc.m_ptFrame[2].y, -5, 1e-9);
    EXPECT_NEAR(arc.m_ptFrame[0].y, 5, 1e-9);
    // The mirror negates both parameters and swaps them, so 0.25 to 1.5 becomes -1.5 to -0.25 and
    // the start stays below the end. The half height of 5 over the half width of 20 gives the
    // ratio 0.25.
    EXPECT_NEAR(arc.m_dStartParam, -1.5, 1e-12);
    EXPECT_NEAR(arc.m_dEndParam, -0.25, 1e-12);
    EXPECT_NEAR(arc.m_dRatio, 0.25, 1e-12);
}

TEST_F(KindDrag, AnArcOfAnEllipseEndsUnderThePointerWhateverItsAxes) {
    for (const double dShear : {0.0, 8.0}) {
        auto pArc = MakeEllipse({0, 0}, 20, 5, 0, kPi / 2);
        // A sheared frame draws a sheared ellipse.
        pArc->m_ptFrame[2].x += dShear;
        pArc->m_ptFrame[3].x += dShear;
        pArc->m_ptFrame[0].x -= dShear;
        pArc->m_ptFrame[1].x -= dShear;
        pArc->m_bEndMark = true;
        CEllipseFrame geometry;
        ASSERT_TRUE(
            geometry.Set(pArc->m_ptFrame[0], pArc->m_ptFrame[1], pArc->m_ptFrame[3], pArc->m_ptCenter));
        // PointAt takes degrees while the stored parameters are in radians. The target is a point
        // of the ellipse itself, so the end must land on exactly its parameter, sheared or not.
        const CPointD target = geometry.PointAt(140.0);
        ASSERT_EQ(Step(*pArc, geometry.PointAt(90.0), target), 1);
        EXPECT_NEAR(pArc->m_dEndParam, 140.0 * kPi / 180.0, 1e-9) << dShear;
        EXPECT_NEAR(pArc->m_dStartParam, 0.0, 1e-12);
    }
}

TEST_F(KindDrag, ASplineFitPointMovesAndTheCurveFollowsButNeverOntoANeighbour) {
    CSplineObject& spline = Select(MakeSpline({{10, 10}, {30, 30}, {50, 10}}));
    // The hit test marks every fit point but the grabbed one.
    spline.m_fitPoints[0].nFirstMark = spline.m_fitPoints[2].nFirstMark = 1;
    // The first target is 0.3 and 0.4 away from the point at (50, 10), the second 0.4 and 0.2 from
    // the one at (10, 10). The step still returns 1, so the result does not tell whether the point
    // moved.
    for (const CPointD& onNeighbour : {CPointD{50.3, 10.4}, CPointD{9.6, 10.2}}) {
        EXPECT_EQ(Step(spline, {30, 30}, onNeighbour), 1);
        ExpectPoint(spline.m_fitPoints[1].Point(), 30, 30);
    }
    ASSERT_EQ(Step(spline, {30, 30}, {35, 40}), 1);
    ExpectPoint(spline.m_fitPoints[1].Point(), 35, 40);
    ExpectPoint(spline.m_fitPoints[2].Point(), 50, 10);
    // The frame is worked out again from the curve, which now passes through (35, 40).
    EXPECT_GT(spline.m_ptFrame[2].y, 39.9);
    // Just outside half a millimetre is taken.
    ASSERT_EQ(Step(spline, {35, 40}, {50.6, 10}), 1);
    ExpectPoint(spline.m_fitPoints[1].Point(), 50.6, 10);
}

TEST_F(KindDrag, ATextTakesItsHeightWidthAndAngleFromItsFrameAndKeepsItsSlant) {
    CTextObject& text = Select(MakeText("AB", {40, 40}, 10));
    text.m_dSlant = 15.0;
    // A copy, since the step below rewrites the frame and the target is worked out from the old
    // one.
    const std::array<CPointD, 4> before = text.m_ptFrame;
    const double dBoxWidth = before[1].x - before[0].x;
    const double dBoxHeight = before[3].y - before[0].y;
    ASSERT_GT(dBoxWidth, 1.0);
    text.m_nCornerMark[2] = 1;
    // The target doubles both sides of the box. The height has to follow exactly, the width to
    // within 5 percent of the old one.
    ASSERT_EQ(Step(text, before[2], {40 + 2 * dBoxWidth, 40 + 2 * dBoxHeight}), 1);
    EXPECT_NEAR(text.m_dHeight, 2 * dBoxHeight, 1e-9);
    EXPECT_NEAR(text.m_ptFrame[1].x - text.m_ptFrame[0].x, 2 * dBoxWidth, 0.05 * dBoxWidth);
    EXPECT_EQ(text.m_dSlant, 15.0);
    ExpectPoint(text.m_ptInsert, 40, 40);

    // A quarter turn by a corner in rotation mode turns the baseline.
    text.m_nCornerMark = {0, 0, 1, 0};
    text.m_bRotateHandles = true;
    // The text turns about the middle of its frame, so the target is the corner itself turned by
    // 90 degrees about that point.
    const CPointD centre = Midpoint(text.m_ptFrame[0], text.m_ptFrame[2]);
    ASSERT_EQ(Step(text, text.m_ptFrame[2], RotatePointAbout(90.0, centre, text.m_ptFrame[2])), 1);
    EXPECT_NEAR(text.m_dAngle, 90.0, 1e-9);
    EXPECT_NEAR(text.m_dRotation, 90.0, 1e-9);

    // An empty text keeps its scale.
    CTextObject& empty = *MakeText("", {0, 0}, 10).release();
    const std::unique_ptr<CTextObject> pEmpty(&empty);
    // The frame is set by hand, and the drag asks for twice the width and three times the height;
    // the width factor must stay at 1 all the same.
    empty.m_ptFrame = AxisFrame({0, 0}, {10, 10});
    empty.m_nCornerMark[2] = 1;
    Step(empty, {10, 10}, {20, 30});
    EXPECT_EQ(empty.m_dWidthFactor, 1.0);
}

TEST_F(KindDrag, ARoundedRectanglesRadiusHandleRoundsItsCornersUpToHalfASide) {
    CRoundRectObject& roundRect = Select(MakeRoundRect({0, 0}, 100, 40));
    roundRect.m_bRadiusMark = true;
    m_doc.m_jobSettings.m_grid.m_bSnapToGrid = 1;
    m_doc.m_jobSettings.m_grid.m_dSpacing = 7.0;
    const auto arcCentre = [&] {
        // Arc 0 rounds corner 2, and the middle of its frame is the centre of the rounding. At
        // (90, 30) it lies 10 in from (100, 40), so the radius is 10.
        return Midpoint(roundRect.m_arcs[0].m_ptFrame[0], roundRect.m_arcs[0].m_ptFrame[2]);
    };
    ExpectPoint(arcCentre(), 90, 30);
    // No grid while the radius follows the pointer.
    const CDevicePoint ptTo = m_pView->DragSelectionStep(0, Doc({90, 30}), Doc({81, 21}), false);
    EXPECT_EQ(ptTo.x, Doc({81, 21}).x);
    // The centre at (81, 21) lies 19 in from the corner, and the divisor is the short side over
    // the diameter, 40 / 38.
    EXPECT_NEAR(roundRect.m_dRoundDivX, 40.0 / 38.0, 1e-9);
    EXPECT_NEAR(arcCentre().x, 81, 1e-9);
    EXPECT_NEAR(arcCentre().y, 21, 1e-9);
    // Beyond half the short side it is refused.
    EXPECT_EQ(Step(roundRect, {81, 21}, {81, 18}), 0);
    EXPECT_NEAR(arcCentre().y, 21, 1e-9);

    // Its corner scales the outline, corners and arcs with it.
    roundRect.m_bRadiusMark = false;
    roundRect.m_nCornerMark[2] = 1;
    ASSERT_EQ(Step(roundRect, {100, 40}, {200, 40}), 1);
    ExpectPoint(roundRect.m_ptCorner[2], 200, 40);
    EXPECT_FALSE(roundRect.m_bMirrored);
    // The corner crosses the left side at x = 0, which turns the outline over.
    ASSERT_EQ(Step(roundRect, {200, 40}, {-50, 40}), 1);
    EXPECT_TRUE(roundRect.m_bMirrored);
}

TEST_F(KindDrag, AnImageScalesUprightEvenInRotationModeAndFlipsAcrossItsFixedCorner) {
    CImageObject& image = Select(MakeImageObject({20, 20}, 30, 20));
    image.m_bRotateHandles = true;
    image.m_nCornerMark[2] = 1;
    // The width goes from 30 to 80 - 20 = 60 and the height from 20 to 50 - 20 = 30. An image has
    // no free rotation, so the rotation flag is ignored.
    ASSERT_EQ(Step(image, {50, 40}, {80, 50}), 1);
    ExpectPoint(image.m_ptPosition, 20, 20);
    EXPECT_EQ(image.m_dWidth, 60);
    EXPECT_EQ(image.m_dHeight, 30);
    EXPECT_EQ(image.m_dRotation, 0.0);
    // The fixed corner is at x = 20, so a pointer at 0 gives 0 - 20 = -20; the negative width
    // stands for the flip.
    ASSERT_EQ(Step(image, {80, 50}, {0, 50}), 1);
    EXPECT_EQ(image.m_dWidth, -20);
}

TEST_F(KindDrag, ImagesTurnByQuarterTurnsWithTheirOutlineTwiceNinetyBeingOneHalfTurn) {
    auto& selected = m_doc.m_selection.m_objects;
    CImageObject& twice = Select(MakeImageObject({20, 20}, 30, 20));
    twice.m_pTraceResult = MakeRect({25, 25}, 10, 5);
    // Anything but a quarter turn is refused.
    EXPECT_EQ(m_pView->RotateSelectedImages(45), 0);
    ASSERT_EQ(m_pView->RotateSelectedImages(90), 1);
    // About the centre (35, 30), the lower left again at corner 0.
    ExpectFrameNear(twice.m_ptFrame, AxisFrame({25, 15}, {45, 45}), 1e-9);
    // The pixels themselves are turned, not just the frame, which is why the stored rotation can
    // stay 0 further down.
    EXPECT_EQ(twice.m_pImage->Width(), 20);
    const auto& outline = static_cast<const CRectObject&>(*twice.m_pTraceResult);
    const CPointD turned = RotatePointAbout(90.0, {35, 30}, {25, 25});
    ExpectPoint(outline.m_ptCorner[0], turned.x, turned.y);
    ASSERT_EQ(m_pView->RotateSelectedImages(90), 1);
    // Taken out of the selection so that the next call turns the second image alone, while this
    // one is kept for the comparison.
    const std::unique_ptr<CDrawObject> pTwice = std::move(selected.front());
    selected.clear();

    CImageObject& once = Select(MakeImageObject({20, 20}, 30, 20));
    ASSERT_EQ(m_pView->RotateSelectedImages(180), 1);
    ExpectFrameNear(pTwice->m_ptFrame, once.m_ptFrame, 1e-9);
    ExpectFrameNear(once.m_ptFrame, AxisFrame({20, 20}, {50, 40}), 1e-9);
    EXPECT_EQ(once.m_dRotation, 0.0);
    EXPECT_EQ(RowsOf(*once.m_pImage), RowsOf(*static_cast<CImageObject&>(*pTwice).m_pImage));
    selected.clear();

    // Pixels that cannot turn leave the frame and the outline as they were.
    CImageObject& stuck = Select(MakeImageObject({20, 20}, 30, 20, false));
    stuck.m_pTraceResult = MakeRect({25, 25}, 10, 5);
    m_host.m_prompter.QueueAnswer(IDOK);
    // The failure must leave nothing half done: the frame is compared without tolerance, and the
    // outline must still start at (25, 25).
    EXPECT_EQ(m_pView->RotateSelectedImages(270), 0);
    EXPECT_EQ(m_host.ShownIds(), std::vector<uint32_t>{1675});
    ExpectFrameNear(stuck.m_ptFrame, AxisFrame({20, 20}, {50, 40}), 0.0);
    ExpectPoint(static_cast<const CRectObject&>(*stuck.m_pTraceResult).m_ptCorner[0], 25, 25);
}

TEST_F(KindDrag, AMirroredPolylineTurnsItsBulgesAndAClosedSplineKeepsItsSeam) {
    CPolylineObject& polyline = Select(std::make_unique<CPolylineObject>());
    polyline.m_vertices = {{0, 0, 0.5}, {20, 0}, {20, 10}};
    // The vertices were set directly, so the frame has to be brought up to date before a side of
    // it can be dragged.
    polyline.RecalcFrame();
    polyline.m_nEdgeMark[1] = 1;
    ASSERT_EQ(Step(polyline, {20, 5}, {40, 5}), 1);
    EXPECT_EQ(polyline.m_vertices[0].bulge, 0.5);
    // Side 1 crosses the left side at x = 0. A mirrored arc bends the other way, so its bulge
    // changes sign; the plain stretch before it left the bulge alone.
    ASSERT_EQ(Step(polyline, {40, 5}, {-10, 5}), 1);
    EXPECT_EQ(polyline.m_vertices[0].bulge, -0.5);
    ExpectPoint(polyline.m_vertices[1].Point(), -10, 0);

    auto pClosed = MakeSpline({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    pClosed->m_nFlags |= 1;
    pClosed->Interpolate(true);
    // Marks the points between the two ends. The first and last point are the same place on the
    // closed curve, so both stay unmarked as the grabbed one and must move together.
    for (size_t k = 1; k + 1 < pClosed->m_fitPoints.size(); ++k)
        pClosed->m_fitPoints[k].nFirstMark = 1;
    ASSERT_EQ(Step(*pClosed, {0, 0}, {-5, -3}), 1);
    ExpectPoint(pClosed->m_fitPoints.front().Point(), -5, -3);
    ExpectPoint(pClosed->m_fitPoints.back().Point(), -5, -3);
    // Onto the neighbour at the other end of the seam: neither end moves.
    ASSERT_EQ(Step(*pClosed, {-5, -3}, {0.2, 19.8}), 1);
    ExpectPoint(pClosed->m_fitPoints.front().Point(), -5, -3);
    ExpectPoint(pClosed->m_fitPoints.back().Point(), -5, -3);
}

TEST_F(KindDrag, AnImagesClipOutlineTakesTheImagesScaleAndItsSnappedMove) {
    CImageObject& image = Select(MakeImageObject({20, 20}, 30, 20));
    image.m_pTraceResult = MakeRect({25, 25}, 10, 10);
    const auto& outline = static_cast<const CRectObject&>(*image.m_pTraceResult);
    image.m_nCornerMark[2] = 1;
    // Both sides double about (20, 20), so the outline's (25, 25) goes to (30, 30) and its (35,
    // 35) to (50, 50).
    ASSERT_EQ(Step(image, {50, 40}, {80, 60}, kKeyFlagShift), 1);
    ExpectPoint(image.m_ptFrame[2], 80, 60);
    ExpectPoint(outline.m_ptCorner[0], 30, 30);
    ExpectPoint(outline.m_ptCorner[2], 50, 50);
    image.m_nCornerMark = {};
    m_doc.m_jobSettings.m_grid.m_bSnapToGrid = 1;
    m_doc.m_jobSettings.m_grid.m_dSpacing = 5.0;
    // The position goes from (20, 20) to (23.1, 21.2), which the grid of 5 rounds to (25, 20). The
    // outline takes that snapped shift of (5, 0); with the pointer's own shift it would slide
    // against the image.
    ASSERT_EQ(Step(image, {30, 30}, {33.1, 31.2}), 1);
    ExpectPoint(image.m_ptPosition, 25, 20);
    ExpectPoint(outline.m_ptCorner[0], 35, 30);
}
