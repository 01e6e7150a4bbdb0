/*
 * Checks which cursor belongs to a handle, to the body of a selection and to empty ground, and
 * which kind of drag follows from it. The HandleCursors tests set the marks on an object by hand
 * and ask the free functions. The HitTesting tests go through the view: HitTestSelection runs
 * first, and then ToolCursorId and GetDragKind, which take no position, are asked about that hit.
 */
#include "view/HandleCursors.h"

#include "model/CircleObject.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RotatePointAbout.h"
#include "view/ToolCursors.h"
#include "view/tests/ViewFixture.h"

#include <gtest/gtest.h>

namespace {

using HitTesting = ViewTest;

// A square, corner 0 at the lower left, turned about its centre.
template <class TObject>
std::unique_ptr<TObject> Square(double dDegrees, const CPointD& ptLowerLeft = {0, 0}, double dSide = 10.0) {
    auto pObject = std::make_unique<TObject>();
    // The turn is about the centre, so corner 0 is at ptLowerLeft only for an upright square. With
    // the default place and side, a turn of 90 degrees takes corner 0 from (0, 0) to (10, 0).
    const CPointD ptCentre{ptLowerLeft.x + dSide / 2, ptLowerLeft.y + dSide / 2};
    const std::array<CPointD, 4> upright{ptLowerLeft, CPointD{ptLowerLeft.x + dSide, ptLowerLeft.y},
                                         CPointD{ptLowerLeft.x + dSide, ptLowerLeft.y + dSide},
                                         CPointD{ptLowerLeft.x, ptLowerLeft.y + dSide}};
    for (size_t i = 0; i < 4; ++i)
        pObject->m_ptFrame[i] = RotatePointAbout(dDegrees, ptCentre, upright[i]);
    // The angle is stored beside the turned corners so that the two agree.
    pObject->m_dRotation = dDegrees;
    return pObject;
}

uint32_t CursorOfMark(CDrawObject& object, size_t i, bool bCorner) {
    // Both sets of marks are cleared first, so exactly one handle is marked whatever an earlier
    // call left behind.
    object.m_nCornerMark = {};
    object.m_nEdgeMark = {};
    (bCorner ? object.m_nCornerMark : object.m_nEdgeMark)[i] = 1;
    return ObjectHandleCursor(object);
}

} // namespace

TEST(HandleCursors, ResizeCursorsPointTheWayTheHandleMovesOnTheTurnedFrame) {
    struct CCase {
        double m_dDegrees;
        std::array<uint32_t, 4> m_corners;
        std::array<uint32_t, 4> m_sides;
    };
    // Opposite handles share a cursor, as they move along the same line. A quarter turn swaps
    // rising with falling and horizontal with vertical, because handle i stays with corner or side
    // i of the frame and does not go by its place on the screen.
    for (const CCase& row : {
             CCase{0.0,
                   {curSizeRising, curSizeFalling, curSizeRising, curSizeFalling},
                   {curSizeVertical, curSizeHorizontal, curSizeVertical, curSizeHorizontal}},
             CCase{90.0,
                   {curSizeFalling, curSizeRising, curSizeFalling, curSizeRising},
                   {curSizeHorizontal, curSizeVertical, curSizeHorizontal, curSizeVertical}},
         }) {
        auto pRect = Square<CRectObject>(row.m_dDegrees);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(CursorOfMark(*pRect, i, true), row.m_corners[i]) << row.m_dDegrees << " corner " << i;
            EXPECT_EQ(CursorOfMark(*pRect, i, false), row.m_sides[i]) << row.m_dDegrees << " side " << i;
        }
    }
    // At 45 degrees the sides run diagonally and the corners move along the axes; which corner
    // gets which axis hangs on the rounding of the vertical diagonal.
    auto pTurned = Square<CRectObject>(45.0);
    // Side 0 moves vertically on the upright square; turned by 45 degrees, that direction becomes
    // the falling diagonal.
    EXPECT_EQ(CursorOfMark(*pTurned, 0, false), curSizeFalling);
    EXPECT_EQ(CursorOfMark(*pTurned, 1, false), curSizeRising);
    const uint32_t nCorner0 = CursorOfMark(*pTurned, 0, true);
    const uint32_t nCorner1 = CursorOfMark(*pTurned, 1, true);
    EXPECT_TRUE(nCorner0 == curSizeHorizontal || nCorner0 == curSizeVertical) << nCorner0;
    // Neighbouring corners move at right angles to each other, so whichever axis corner 0 gets,
    // corner 1 must get the other one and corner 2 the same one.
    EXPECT_EQ(nCorner1, nCorner0 == curSizeHorizontal ? curSizeVertical : curSizeHorizontal);
    EXPECT_EQ(CursorOfMark(*pTurned, 2, true), nCorner0);
}

TEST(HandleCursors, DirectionClassesTakeTheAngleModuloHalfTurns) {
    // Each class is 45 degrees wide around a multiple of 45, with its lower bound included: 22.5
    // is already class 1, while 22.4 is still class 0. Angles are first reduced by half turns, so
    // 820 becomes 100 and falls in class 2, and -45 becomes 135 and falls in class 3.
    for (const auto& [dAngle, nClass] :
         {std::pair{22.5, 1}, std::pair{22.4, 0}, std::pair{157.5, 0}, std::pair{157.4, 3},
          std::pair{180.0, 0}, std::pair{-45.0, 3}, std::pair{247.5, 2}, std::pair{-22.5, 0},
          std::pair{720.0 + 100.0, 2}})
        EXPECT_EQ(DirectionClass(dAngle), nClass) << dAngle;
}

TEST(HandleCursors, RotationModeTurnsOnlyTheKindsThatCanTurn) {
    auto pRect = Square<CRectObject>(0.0);
    auto pCircle = Square<CCircleObject>(0.0);
    pRect->m_bRotateHandles = pCircle->m_bRotateHandles = true;
    EXPECT_EQ(CursorOfMark(*pRect, 2, true), curRotate);
    // A circle keeps its resize cursor even with the rotation flag set.
    EXPECT_EQ(CursorOfMark(*pCircle, 2, true), curSizeRising);
    // No marked handle on a frame: the point cursor.
    pRect->m_nCornerMark = {};
    EXPECT_EQ(FrameHandleCursor(*pRect, false), curPointMove);

    CLineObject line;
    line.m_bRotateHandles = true;
    line.m_nEndMark = 1;
    // The rotation flag makes no difference to the end of a line.
    EXPECT_EQ(ObjectHandleCursor(line), curPointMove);

    CPolylineObject polyline;
    polyline.m_vertices = {{0, 0}, {7, 5}, {20, 0}};
    EXPECT_EQ(ObjectHandleCursor(polyline), curPointMove);
    // With two of the three vertices marked the cursor changes from the point to the node one.
    polyline.m_vertices[0].nNodeMark = polyline.m_vertices[2].nNodeMark = 1;
    EXPECT_EQ(ObjectHandleCursor(polyline), curNodeMove);

    // The kind of drag is read off the cursor, so giving a handle another cursor can also change
    // what dragging it does.
    for (const uint32_t nCursor : {curPointMove, curSizeRising, curNodeMove, curReshape})
        EXPECT_EQ(DragKindOfCursor(nCursor), dkReshape);
    EXPECT_EQ(DragKindOfCursor(curRotate), dkRotate);
    EXPECT_EQ(DragKindOfCursor(curMove), dkMove);
}

TEST(HandleCursors, EveryCursorHasABlackPictureWithAWhiteRimOnAClearGround) {
    for (uint32_t nId = 3000; nId <= 3015; ++nId) {
        const QImage image = ToolCursorImage(nId);
        ASSERT_EQ(image.size(), QSize(32, 32));
        int nBlack = 0;
        int nWhite = 0;
        int nClear = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb rgb = image.pixel(x, y);
                // Adds one where the condition holds. A pixel that is half transparent or has
                // another colour counts in none of the three sums, which is why they need not add
                // up to 32 * 32 = 1024.
                nClear += qAlpha(rgb) == 0;
                nBlack += qAlpha(rgb) == 255 && (rgb & 0xFFFFFF) == 0;
                nWhite += qAlpha(rgb) == 255 && (rgb & 0xFFFFFF) == 0xFFFFFF;
            }
        EXPECT_GT(nBlack, 10) << nId;
        EXPECT_GT(nWhite, 10) << nId;
        EXPECT_GT(nClear, 400) << nId;
    }
}

TEST_F(HitTesting, ThePickToleranceIsTenPixelsAtEveryZoom) {
    auto pRect = Square<CRectObject>(0.0, {50, 100}, 100.0);
    // Square fills in just the frame and the rotation, so the corners and the bounds are brought
    // into line with it here before the hit test.
    pRect->m_ptCorner = pRect->m_ptFrame;
    pRect->RecalcBounds();
    m_doc.m_selection.m_objects.push_back(std::move(pRect));
    m_pView->m_bSelectionActive = true;
    // The factor turns the result of PixelsToDoc, which is in thousandths, into the unit of the
    // coordinates. It is worked out anew at each call, so it follows the zoom.
    const auto tolerance = [this] { return m_pView->PixelsToDoc({10, 10}).x * 0.001; };
    // Right of the right side's handle at (150, 150), three quarters of the tolerance away.
    const double dOff = 0.75 * tolerance();
    ASSERT_GT(dOff, 0.1);
    const CDevicePoint pt = Doc({150.0 + dOff, 150.0});
    EXPECT_EQ(m_pView->HitTestSelection(pt.x, pt.y), 1);
    EXPECT_EQ(m_pView->ToolCursorId(false), curSizeHorizontal);
    EXPECT_EQ(m_pView->GetDragKind(), dkReshape);
    // The centre of the square is 50 away from the nearest handle, so this hits the body and
    // offers a move.
    const CDevicePoint ptInside = Doc({100.0, 150.0});
    EXPECT_EQ(m_pView->HitTestSelection(ptInside.x, ptInside.y), 1);
    EXPECT_EQ(m_pView->ToolCursorId(false), curMove);

    const double dTolerance = tolerance();
    m_pView->ZoomIn(std::nullopt, 2.0);
    EXPECT_NEAR(tolerance(), dTolerance / 2, 0.002);
    // The same device point as before the zoom, on purpose not computed again, now misses the
    // selection.
    EXPECT_EQ(m_pView->HitTestSelection(pt.x, pt.y), 0);
    EXPECT_FALSE(m_pView->IsOverSelection());
    EXPECT_EQ(m_pView->GetDragKind(), dkNone);
    EXPECT_EQ(m_pView->ToolCursorId(false), curSelect);
}

TEST_F(HitTesting, SeveralSelectedOfferOnlyTheFramesHandlesAndTheToolModeSetsTheCursorElsewhere) {
    // Two squares of side 10, from (50, 100) to (60, 110) and from (80, 130) to (90, 140); the
    // common frame set below spans both.
    for (const CPointD& ptCorner : {CPointD{50, 100}, CPointD{80, 130}}) {
        auto pRect = Square<CRectObject>(0.0, ptCorner);
        pRect->m_ptCorner = pRect->m_ptFrame;
        pRect->RecalcBounds();
        m_doc.m_selection.m_objects.push_back(std::move(pRect));
    }
    m_doc.m_selection.m_pFrame = Square<CRectObject>(0.0, {50, 100});
    m_doc.m_selection.m_pFrame->m_ptFrame = {CPointD{50, 100}, CPointD{90, 100}, CPointD{90, 140},
                                             CPointD{50, 140}};
    m_pView->m_bSelectionActive = true;
    // The first member's upper right corner lies inside the frame: the body, not a handle.
    const CDevicePoint ptMember = Doc({60.0, 110.0});
    ASSERT_EQ(m_pView->HitTestSelection(ptMember.x, ptMember.y), 1);
    EXPECT_EQ(m_pView->ToolCursorId(false), curMove);
    // Corner 2 of the common frame, which does offer its resize handle.
    const CDevicePoint ptFrame = Doc({90.0, 140.0});
    ASSERT_EQ(m_pView->HitTestSelection(ptFrame.x, ptFrame.y), 1);
    EXPECT_EQ(m_pView->ToolCursorId(false), curSizeRising);

    // Without a selection the point that was a handle hits nothing, and the cursor goes by the
    // tool mode alone.
    m_doc.m_selection.m_objects.clear();
    m_pView->m_bSelectionActive = false;
    EXPECT_EQ(m_pView->HitTestSelection(ptFrame.x, ptFrame.y), 0);
    for (const auto& [nMode, nCursor] : {std::pair{tmSelect, curSelect}, std::pair{tmEditPoint, curEditPoint},
                                         std::pair{tmRectangle, curCrosshair}}) {
        m_doc.m_nToolMode = nMode;
        EXPECT_EQ(m_pView->ToolCursorId(false), nCursor);
    }
}
