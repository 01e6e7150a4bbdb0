/*
 * Drives a drawing view with simulated Qt mouse and key events and checks what selecting,
 * dragging, nudging, turning and cancelling do to the objects. A click puts an object into the
 * document's selection, a single drag or nudge changes the selection's own copy, and the release
 * writes the result to the page as something one undo takes back. With several objects selected, a
 * drag changes a common frame first and the members at the release. Some tests skip the events and
 * call the view's TransformObject on an object directly. Two randomized tests look for drags that
 * do not end and for coordinates that stop being finite.
 */
#include "document/DrawObjectCopy.h"
#include "model/ArcObject.h"
#include "model/CircleObject.h"
#include "model/LineObject.h"
#include "model/MetafileObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RotatePointAbout.h"
#include "view/ToolCommands.h"
#include "view/tests/DragObjects.h"
#include "view/tests/ViewFixture.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

// Selected() and OnPage() are different objects: during a drag or nudge of a single object the
// first already shows the new place while the second keeps the old one until the commit. Comparing
// the two is how these tests tell a preview from a committed change.
class SelectionDrag : public ViewTest {
protected:
    // The object goes on the page and is selected by a click on it, as the user would.
    template <class TObject> void PlaceAndSelect(std::unique_ptr<TObject> pObject, const CPointD& ptOn) {
        // The callers fill in the geometry by hand, so the bounds are brought up to date before
        // the page takes ownership of the object.
        pObject->RecalcBounds();
        m_doc.m_page.m_objects.push_back(std::move(pObject));
        m_doc.m_layers.AddDefaultLayerIfEmpty();
        QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, {}, Pixel(ptOn));
        // A failed ASSERT inside a helper leaves only the helper, and the calling test goes on.
        // Selected() would then throw from at(0) if the selection were empty.
        ASSERT_TRUE(m_pView->m_bSelectionActive);
        // The count must be exactly one, so a plain click also has to drop whatever was selected
        // before.
        ASSERT_EQ(m_doc.m_selection.m_objects.size(), 1u);
    }
    // The result is a whole pixel, so going from a model point to the screen loses the fraction.
    // Tests that drag to a pixel therefore measure how far the object really went instead of
    // expecting the exact target.
    QPoint Pixel(const CPointD& pt) const {
        const CDevicePoint ptClient = m_pView->DocToClient(Doc(pt));
        return {ptClient.x, ptClient.y};
    }
    const CDrawObject& Selected() const { return *m_doc.m_selection.m_objects.at(0); }
    const CDrawObject& OnPage() const { return *m_doc.m_page.m_objects.at(0); }
};

// The comparison is exact on purpose. Undo and cancel have to bring back the stored values, and
// moving an object back by the opposite offset could leave a rounding error that this would catch.
void ExpectSameFrame(const CDrawObject& a, const CDrawObject& b) {
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.m_ptFrame[i].x, b.m_ptFrame[i].x) << i;
        EXPECT_EQ(a.m_ptFrame[i].y, b.m_ptFrame[i].y) << i;
    }
}

} // namespace

TEST_F(SelectionDrag, AClickWithoutMovingSelectsByClickAndADragOfOnePixelMovesWithOneUndoStep) {
    // On the left side, away from its handles.
    PlaceAndSelect(MakeRect({40, 100}, 100, 80), {40, 115});
    QWidget* pViewport = m_pView->viewport();
    const QPoint ptEdge = Pixel({40, 115});
    // A second click on the selected object turns its handles to rotation.
    QTest::mouseClick(pViewport, Qt::LeftButton, {}, ptEdge);
    // Press and release at the same spot must not leave a drag open.
    EXPECT_FALSE(m_pView->IsDragging());
    EXPECT_TRUE(Selected().m_bRotateHandles);

    // The copy is taken after both clicks, so it holds the state that the undo at the end has to
    // return to.
    const auto pBefore = CloneDrawObject(OnPage());
    QTest::mousePress(pViewport, Qt::LeftButton, {}, ptEdge);
    ASSERT_TRUE(m_pView->IsDragging());
    QTest::mouseMove(pViewport, ptEdge + QPoint(1, 0));
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, ptEdge + QPoint(1, 0));
    EXPECT_FALSE(m_pView->IsDragging());
    // The distance is read from the page, not from the selection, so it also proves that the
    // release committed the move.
    const double dPixel = OnPage().m_ptFrame[0].x - pBefore->m_ptFrame[0].x;
    EXPECT_GT(dPixel, 0.0);
    // PixelsToDoc gives document units, and the factor 0.001 brings them to the units of the
    // frame. The limit is two pixels' worth, which leaves room for rounding while still ruling out
    // a jump.
    EXPECT_LT(dPixel, 2 * m_pView->PixelsToDoc({1, 1}).x * 0.001 + 1e-9);
    // The pointer moved along x alone, so y must keep exactly its old value.
    EXPECT_EQ(OnPage().m_ptFrame[0].y, pBefore->m_ptFrame[0].y);
    EXPECT_TRUE(OnPage().m_bSelected);
    EXPECT_TRUE(m_doc.IsModified());
    // A single undo has to be enough for the whole press, move and release.
    ASSERT_TRUE(m_doc.Undo());
    ExpectSameFrame(OnPage(), *pBefore);
}

TEST_F(SelectionDrag, EscapeAndALostReleaseRestoreTheObjectExactlyALineToo) {
    auto pLine = std::make_unique<CLineObject>();
    // Fractions such as 40.123 have no exact binary form, so adding an offset and taking it off
    // again may not give the same number. Restoring from saved values does.
    pLine->m_ptStart = {40.123, 100.456};
    pLine->m_ptEnd = {120.789, 160.5};
    // Corner 0 is the start and corner 2 the end; corners 1 and 3 combine the x of one with the y
    // of the other. The frame is filled in by hand because a line's ends and its frame are stored
    // separately.
    pLine->m_ptFrame = {pLine->m_ptStart, CPointD{120.789, 100.456}, pLine->m_ptEnd, CPointD{40.123, 160.5}};
    // The click goes to the middle of the line, (40.123 + 120.789) / 2 = 80.456 and (100.456 +
    // 160.5) / 2 = 130.478, away from both ends, so the press later takes the whole line.
    PlaceAndSelect(std::move(pLine), {80.456, 130.478});
    const auto pBefore = CloneDrawObject(Selected());
    QWidget* pViewport = m_pView->viewport();
    const QPoint ptOn = Pixel({80.456, 130.478});

    QTest::mousePress(pViewport, Qt::LeftButton, {}, ptOn);
    ASSERT_TRUE(m_pView->IsDragging());
    QTest::mouseMove(pViewport, ptOn + QPoint(30, 20));
    // The move must first have changed something, otherwise the restore checked below would prove
    // nothing.
    EXPECT_NE(Selected().m_ptFrame[0].x, pBefore->m_ptFrame[0].x);
    QTest::keyClick(m_pView.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_pView->IsDragging());
    // The line's own end points are checked as well as the frame, since a cancel that restored one
    // without the other would leave them apart.
    const auto& line = dynamic_cast<const CLineObject&>(Selected());
    EXPECT_EQ(line.m_ptStart.x, 40.123);
    EXPECT_EQ(line.m_ptEnd.y, 160.5);
    ExpectSameFrame(line, *pBefore);

    // The release was lost: the next move without the button ends the drag where it began.
    QTest::mousePress(pViewport, Qt::LeftButton, {}, ptOn);
    QTest::mouseMove(pViewport, ptOn + QPoint(-25, 5));
    // The event is built by hand to control its set of held buttons, the second Qt::NoButton. A
    // move that reports no button held tells the view that the release went elsewhere.
    QMouseEvent lost(QEvent::MouseMove, QPointF(ptOn + QPoint(-30, 5)), pViewport->mapToGlobal(QPointF(ptOn)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pViewport, &lost);
    EXPECT_FALSE(m_pView->IsDragging());
    ExpectSameFrame(Selected(), *pBefore);
    // A cancelled drag must not leave a change waiting to be committed later.
    EXPECT_FALSE(m_doc.m_selection.m_bEditsPending);
}

TEST_F(SelectionDrag, WithSnapOnABodyDragKeepsCornerZeroOnTheGrid) {
    PlaceAndSelect(MakeRect({21.3, 101.7}, 100, 80), {21.3, 116.7});
    // Snap goes on after the placing, so the rectangle starts off the grid at (21.3, 101.7).
    // Snapping the offset instead of the corner would keep it off: 21.3 + 5 is 26.3.
    m_doc.m_jobSettings.m_grid.m_bSnapToGrid = 1;
    m_doc.m_jobSettings.m_grid.m_dSpacing = 5.0;
    QWidget* pViewport = m_pView->viewport();
    const QPoint ptOn = Pixel({21.3, 116.7});
    QTest::mousePress(pViewport, Qt::LeftButton, {}, ptOn);
    // The offsets count from the press and not from each other, and the last two differ by one
    // pixel. The corner has to be on the grid after each move, not just at the release.
    for (const QPoint& step : {QPoint(3, 1), QPoint(17, -9), QPoint(40, 22), QPoint(41, 22)}) {
        QTest::mouseMove(pViewport, ptOn + step);
        const CPointD c0 = Selected().m_ptFrame[0];
        // std::remainder gives the signed distance to the nearest multiple, here between -2.5 and
        // 2.5. A value just under 20 thus gives nearly 0, where fmod would give nearly 5.
        EXPECT_NEAR(std::remainder(c0.x, 5.0), 0.0, 1e-9) << step.x();
        EXPECT_NEAR(std::remainder(c0.y, 5.0), 0.0, 1e-9) << step.x();
    }
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, ptOn + QPoint(41, 22));
    EXPECT_NEAR(std::remainder(OnPage().m_ptFrame[0].x, 5.0), 0.0, 1e-9);
    // The rectangle's own corners went with its frame.
    const auto& rect = dynamic_cast<const CRectObject&>(OnPage());
    EXPECT_EQ(rect.m_ptCorner[2].x, rect.m_ptFrame[2].x);
}

TEST_F(SelectionDrag, RectangleHandlesScaleAndTurnTheirFrame) {
    auto pRect = MakeRect({40, 100}, 40, 20);
    // Starting at 300 degrees makes the quarter turn below pass 360, so the wrap is tested too.
    pRect->m_dRotation = 300.0;
    // The object goes straight into the selection without being on the page, since TransformObject
    // is called directly and nothing is committed.
    m_doc.m_selection.m_objects.push_back(std::move(pRect));
    auto& rect = dynamic_cast<CRectObject&>(*m_doc.m_selection.m_objects[0]);
    // Corner 2 pulled out with the proportions kept.
    rect.m_nCornerMark[2] = 1;
    // The pointer asks for a width of 80 from 40, a factor of 2, and a height of 100 from 20, a
    // factor of 5. With Shift the smaller factor holds for both axes, giving 80 by 40 and corner 2
    // at (120, 140).
    ASSERT_EQ(m_pView->TransformObject(rect, kKeyFlagShift, {80, 120}, {120, 200}), 1);
    EXPECT_NEAR(rect.m_ptCorner[2].x, 120, 1e-9);
    EXPECT_NEAR(rect.m_ptCorner[2].y, 140, 1e-9);
    // The corner opposite the dragged one is the fixed point of the scaling.
    EXPECT_NEAR(rect.m_ptFrame[0].x, 40, 1e-9);
    // In rotation mode a quarter turn of the corner about the centre adds 90 degrees, wrapped.
    rect.m_bRotateHandles = true;
    const CPointD centre = Midpoint(rect.m_ptFrame[0], rect.m_ptFrame[2]);
    // The target is computed from the frame as scaled above, with its centre at (80, 120), so it
    // has to come after the first transform.
    const CPointD turned = RotatePointAbout(90.0, centre, rect.m_ptFrame[2]);
    ASSERT_EQ(m_pView->TransformObject(rect, 0, rect.m_ptFrame[2], turned), 1);
    // 300 + 90 is 390, which wraps to 30.
    EXPECT_NEAR(rect.m_dRotation, 30.0, 1e-9);
    EXPECT_NEAR(rect.m_ptCorner[2].x, turned.x, 1e-9);
    // A step between equal points does nothing.
    EXPECT_EQ(m_pView->TransformObject(rect, 0, turned, turned), 0);
}

TEST_F(SelectionDrag, RandomDragsOverEveryDrawnKindLeaveFiniteShapes) {
    // One of each kind the tools make, drawn with the tools.
    const std::vector<std::pair<int32_t, std::vector<CPointD>>> shapes{
        {tmLine, {{20, 20}, {60, 40}}},        {tmRectangle, {{70, 20}, {110, 50}}},
        {tmRoundRect, {{120, 20}, {160, 60}}}, {tmCircle, {{40, 100}, {55, 100}}},
        {tmEllipse, {{100, 100}, {120, 110}}}, {tmArc, {{150, 100}, {165, 100}, {150, 115}}},
    };
    // The first point starts the tool and the others are clicks. The arc takes three points, the
    // other kinds here two.
    for (const auto& [nMode, points] : shapes) {
        ASSERT_EQ(Begin(nMode, points[0]), 1);
        for (size_t i = 1; i < points.size(); ++i)
            Click(points[i]);
        m_pView->EndMouseOperation();
    }
    // The polygon stands apart from the table because its number of points is open and it is
    // finished with an Enter event.
    ASSERT_TRUE(Begin(tmPolygon, {20, 150}));
    Click({60, 150});
    Click({40, 190});
    Send(teEnter, {30, 180});
    m_pView->EndMouseOperation();
    // The extra one is the polygon. If a tool failed to make its object, the random part would
    // silently cover fewer kinds.
    ASSERT_EQ(m_doc.m_page.m_objects.size(), shapes.size() + 1);
    m_doc.m_nToolMode = tmSelect;

    // The fixed seed repeats the same sequence on each run with the same standard library, so a
    // failing round can be reached again. The results of the distribution may differ between
    // libraries.
    std::mt19937 random(1219);
    // Gives a number from 0 to n - 1, so n must be at least 1.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    QWidget* pViewport = m_pView->viewport();
    // Picks a frame corner of a random object and shifts it by -3 to 3 pixels on each axis, so
    // presses land on handles, beside them or on nothing. The frame is read at each call because
    // earlier drags have moved the objects.
    const auto near = [&] {
        const CDrawObject& object =
            *m_doc.m_page
                 .m_objects[static_cast<size_t>(pick(static_cast<int>(m_doc.m_page.m_objects.size())))];
        const CPointD& pt = object.m_ptFrame[static_cast<size_t>(pick(4))];
        return Pixel(pt) + QPoint(pick(7) - 3, pick(7) - 3);
    };
    for (int nDrag = 0; nDrag < 300; ++nDrag) {
        const Qt::KeyboardModifiers mods = pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        const QPoint ptStart = near();
        QTest::mouseClick(pViewport, Qt::LeftButton, mods, ptStart);
        QTest::mousePress(pViewport, Qt::LeftButton, mods, ptStart);
        QPoint pt = ptStart;
        // There are 0 to 5 moves, so some presses are released without having moved at all.
        for (int i = pick(6); i > 0; --i) {
            pt += QPoint(pick(81) - 40, pick(81) - 40);
            QTest::mouseMove(pViewport, pt);
        }
        // A quarter of the rounds cancel with Escape, a quarter send a tool command during the
        // drag, and the other half release normally.
        switch (pick(4)) {
        case 0:
            QTest::keyClick(m_pView.get(), Qt::Key_Escape);
            // The button is still down after Escape, so its release reaches a view that is no
            // longer dragging and must do no harm.
            QTest::mouseRelease(pViewport, Qt::LeftButton, mods, pt);
            break;
        case 1:
            if (m_pView->IsDragging())
                m_pView->OnCmdMsg(ID_DRAW_RECTANGLE + static_cast<uint32_t>(pick(2)));
            QTest::mouseRelease(pViewport, Qt::LeftButton, mods, pt);
            // The command may have changed the tool, and the next round needs the selecting one
            // again.
            m_doc.m_nToolMode = tmSelect;
            break;
        default:
            QTest::mouseRelease(pViewport, Qt::LeftButton, mods, pt);
            break;
        }
        // However the round ended, no drag may be left open, or the next press would start in the
        // wrong state. The round's number is printed to find the failing one.
        ASSERT_FALSE(m_pView->IsDragging()) << nDrag;
    }
    for (const auto& pObject : m_doc.m_page.m_objects) {
        for (const CPointD& pt : pObject->m_ptFrame)
            EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y));
        EXPECT_TRUE(std::isfinite(pObject->m_rcBounds.minX) && std::isfinite(pObject->m_rcBounds.maxY));
    }
}

TEST_F(SelectionDrag, ShiftArrowsMoveTenMillimetresOrToTheNextGridLineAndCommitOnceWhenUp) {
    PlaceAndSelect(MakeRect({21.3, 101.7}, 100, 80), {21.3, 116.7});
    const double x0 = OnPage().m_ptFrame[0].x;
    for (int i = 0; i < 3; ++i)
        QTest::keyPress(m_pView.get(), Qt::Key_Right, Qt::ShiftModifier);
    // A release with modifiers would let Shift go as well.
    QTest::keyRelease(m_pView.get(), Qt::Key_Right, Qt::NoModifier);
    // Shift is still down: the move goes on.
    EXPECT_EQ(OnPage().m_ptFrame[0].x, x0);
    // Letting go of Shift ends the move: three steps of 10 reach the page together, and one undo
    // takes back all 30.
    QTest::keyRelease(m_pView.get(), Qt::Key_Shift, Qt::NoModifier);
    EXPECT_NEAR(OnPage().m_ptFrame[0].x - x0, 30.0, 1e-9);
    EXPECT_EQ(OnPage().m_ptFrame[0].y, 101.7);
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(OnPage().m_ptFrame[0].x, x0);
    m_pView->EndMouseOperation();

    // This rectangle lies exactly over the first one. It is object 1 of the page, which is why the
    // check at the end uses at(1) and not OnPage().
    PlaceAndSelect(MakeRect({21.3, 101.7}, 100, 80), {21.3, 116.7});
    m_doc.m_jobSettings.m_grid.m_bSnapToGrid = 1;
    m_doc.m_jobSettings.m_grid.m_dSpacing = 5.0;
    std::vector<double> xs;
    for (int i = 0; i < 3; ++i) {
        QTest::keyPress(m_pView.get(), Qt::Key_Right, Qt::ShiftModifier);
        // The selection is read after each press, as the page does not change before the release.
        xs.push_back(Selected().m_ptFrame[0].x);
    }
    QTest::keyRelease(m_pView.get(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(xs.size(), 3u);
    // The first step takes the corner from 21.3 to a grid line. From there each further step is
    // one spacing of 5, not the 10 used without snap.
    EXPECT_NEAR(std::remainder(xs[0], 5.0), 0.0, 1e-9);
    EXPECT_NEAR(xs[1] - xs[0], 5.0, 1e-9);
    EXPECT_NEAR(xs[2] - xs[1], 5.0, 1e-9);
    EXPECT_NEAR(m_doc.m_page.m_objects.at(1)->m_ptFrame[0].x, xs[2], 1e-9);
}

TEST_F(SelectionDrag, AHeldArrowStepsAtEveryRepeatAndCommitsOnceAtTheRealRelease) {
    PlaceAndSelect(MakeRect({40.5, 100}, 100, 80), {40.5, 115});
    const double x0 = OnPage().m_ptFrame[0].x;
    // QTest's key functions offer no auto-repeat flag, so the event is built by hand with it as
    // the last argument.
    const auto send = [this](QEvent::Type type, bool bRepeat) {
        QKeyEvent event(type, Qt::Key_Left, Qt::NoModifier, QString(), bRepeat);
        QApplication::sendEvent(m_pView.get(), &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 4; ++i) {
        // Qt can report a held key as pairs of release and press marked as repeats. Such a release
        // must not commit, or each repeat would become an undo step of its own.
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    // One real press and four repeats make five steps of 1 to the left, so far in the selection
    // alone.
    EXPECT_NEAR(Selected().m_ptFrame[0].x, x0 - 5.0, 1e-9);
    EXPECT_EQ(OnPage().m_ptFrame[0].x, x0);
    send(QEvent::KeyRelease, false);
    EXPECT_NEAR(OnPage().m_ptFrame[0].x, x0 - 5.0, 1e-9);
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(OnPage().m_ptFrame[0].x, x0);
}

TEST_F(SelectionDrag, WithoutASelectionTheArrowsScrollALineOrAPage) {
    // The zoom makes the drawing larger than the window. Without a vertical bar there would be
    // nothing to scroll and the arrows could not be told apart.
    m_pView->ZoomIn(std::nullopt, 4.0);
    ASSERT_TRUE(m_pView->HasVertBar());
    const int32_t y0 = m_pView->GetScrollPos().y;
    QTest::keyClick(m_pView.get(), Qt::Key_Down);
    const int32_t yLine = m_pView->GetScrollPos().y;
    EXPECT_GT(yLine, y0);
    QTest::keyClick(m_pView.get(), Qt::Key_Down, Qt::ShiftModifier);
    // The second scroll is compared with the first instead of a fixed size, as both depend on the
    // window.
    EXPECT_GT(m_pView->GetScrollPos().y - yLine, yLine - y0);
}

TEST_F(SelectionDrag, SeveralSelectedMoveTogetherByTheirFrameWithOneUndoStep) {
    PlaceAndSelect(MakeRect({30, 100}, 40, 30), {30, 110});
    auto pPolyline = std::make_unique<CPolylineObject>();
    pPolyline->m_vertices = {{100, 150}, {140, 160}, {120, 190}};
    // The frame is derived from the vertices, so it has to be refreshed once they are set and
    // before the bounds.
    pPolyline->RecalcFrame();
    pPolyline->RecalcBounds();
    m_doc.m_page.m_objects.push_back(std::move(pPolyline));
    QWidget* pViewport = m_pView->viewport();
    // (100, 150) is the first vertex of the polyline. Shift adds it to the selection instead of
    // replacing the rectangle.
    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::ShiftModifier, Pixel({100, 150}));
    ASSERT_EQ(m_doc.m_selection.m_objects.size(), 2u);
    ASSERT_TRUE(m_doc.m_selection.m_pFrame);
    m_pView->m_bSelectionActive = true;
    std::vector<std::unique_ptr<CDrawObject>> before;
    for (const auto& pObject : m_doc.m_page.m_objects)
        before.push_back(CloneDrawObject(*pObject));

    // Inside the frame, on neither member: the frame's body.
    const QPoint ptBody = Pixel({90, 140});
    QTest::mousePress(pViewport, Qt::LeftButton, {}, ptBody);
    ASSERT_TRUE(m_pView->IsDragging());
    QTest::mouseMove(pViewport, ptBody + QPoint(15, 0));
    // Only the frame moves during the drag.
    EXPECT_EQ(m_doc.m_selection.m_objects[0]->m_ptFrame[0].x, before[0]->m_ptFrame[0].x);
    QTest::keyClick(m_pView.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_pView->IsDragging());
    // The frame's left side comes from the rectangle at x = 30, and Escape has to put it back
    // there.
    EXPECT_NEAR(m_doc.m_selection.m_pFrame->m_ptFrame[0].x, 30.0, 1e-9);

    QTest::mousePress(pViewport, Qt::LeftButton, {}, ptBody);
    QTest::mouseMove(pViewport, ptBody + QPoint(20, 10));
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, ptBody + QPoint(20, 10));
    // The offset is measured on one member because the scale from pixels to model units depends on
    // the view. The other member must then have moved by the same amount.
    const double dx = m_doc.m_page.m_objects[0]->m_ptFrame[0].x - before[0]->m_ptFrame[0].x;
    const double dy = m_doc.m_page.m_objects[0]->m_ptFrame[0].y - before[0]->m_ptFrame[0].y;
    EXPECT_GT(dx, 1.0);
    // The pointer went 10 pixels down and y became smaller: model y grows upwards while pixel y
    // grows downwards.
    EXPECT_LT(dy, -0.5);
    const auto& moved = dynamic_cast<const CPolylineObject&>(*m_doc.m_page.m_objects[1]);
    EXPECT_NEAR(moved.m_vertices[2].x, 120 + dx, 1e-9);
    EXPECT_NEAR(moved.m_vertices[2].y, 190 + dy, 1e-9);
    ASSERT_TRUE(m_doc.Undo());
    for (size_t i = 0; i < before.size(); ++i)
        ExpectSameFrame(*m_doc.m_page.m_objects[i], *before[i]);
}

TEST_F(SelectionDrag, ALineEndFollowsThePointerOnTheAxesAndDiagonalsWithShift) {
    CLineObject line;
    line.m_ptStart = {50, 50};
    line.m_ptEnd = {80, 60};
    // The mark selects which end the transform moves; the start stays where it is.
    line.m_nEndMark = 1;
    // Seen from the start at (50, 50) the targets lie near different directions. For example (71,
    // 69) is 21 across and 19 up, close to 45 degrees, and (52, 95) is 2 across and 45 up, close
    // to 90.
    for (const CPointD& target :
         {CPointD{90, 53}, CPointD{71, 69}, CPointD{52, 95}, CPointD{20, 10}, CPointD{10, 57}}) {
        // Each round starts from the end left by the previous one, so errors that build up over
        // steps would show.
        ASSERT_EQ(m_pView->TransformObject(line, kKeyFlagShift, line.m_ptEnd, target), 1);
        const double dDegrees = std::atan2(line.m_ptEnd.y - 50, line.m_ptEnd.x - 50) * 180 / std::acos(-1.0);
        EXPECT_NEAR(std::remainder(dDegrees, 45.0), 0.0, 1e-9) << target.x << "," << target.y;
        EXPECT_EQ(line.m_ptStart.x, 50);
        // Corner 1 of the frame takes x from the end and y from the start, so the frame must be
        // rebuilt with each step.
        ExpectPoint(line.m_ptFrame[1], line.m_ptEnd.x, 50);
    }
    // Without Shift the end goes exactly to the pointer.
    ASSERT_EQ(m_pView->TransformObject(line, 0, line.m_ptEnd, {91.5, 53.25}), 1);
    ExpectPoint(line.m_ptEnd, 91.5, 53.25);
}

TEST_F(SelectionDrag, APolylinesVerticesKeepTheirPlaceInItsScaledOrTurnedFrame) {
    CPolylineObject polyline;
    polyline.m_vertices = {{10, 10}, {30, 20}, {20, 30}};
    polyline.RecalcFrame();
    polyline.m_nCornerMark[2] = 1;
    // The frame runs from (10, 10) to (30, 30), and pulling corner 2 to (50, 70) scales x by 2 and
    // y by 3. Vertex (30, 20) becomes 10 + 20 * 2 = 50 and 10 + 10 * 3 = 40.
    ASSERT_EQ(m_pView->TransformObject(polyline, 0, {30, 30}, {50, 70}), 1);
    ExpectPoint(polyline.m_vertices[1].Point(), 50, 40);
    ExpectPoint(polyline.m_vertices[2].Point(), 30, 70);
    ExpectPoint(polyline.m_vertices[0].Point(), 10, 10);

    polyline.m_bRotateHandles = true;
    const CPointD centre = Midpoint(polyline.m_ptFrame[0], polyline.m_ptFrame[2]);
    const CPointD turned = RotatePointAbout(90.0, centre, polyline.m_ptFrame[2]);
    // The expected place is worked out before the transform, which overwrites the vertex it is
    // computed from.
    const CPointD expected = RotatePointAbout(90.0, centre, polyline.m_vertices[1].Point());
    ASSERT_EQ(m_pView->TransformObject(polyline, 0, polyline.m_ptFrame[2], turned), 1);
    ExpectPoint(polyline.m_vertices[1].Point(), expected.x, expected.y);
    EXPECT_NEAR(polyline.m_dRotation, 90.0, 1e-9);
}

TEST_F(SelectionDrag, InPointEditingTheGrabbedVertexAloneMovesAndTheFrameFollows) {
    CPolylineObject polyline;
    polyline.m_vertices = {{10, 10}, {30, 20}, {20, 30}};
    polyline.RecalcFrame();
    // The hit test marks every vertex but the grabbed one.
    polyline.m_vertices[0].nNodeMark = polyline.m_vertices[2].nNodeMark = 1;
    // A mark means that the vertex stays, so only the unmarked vertex 1 takes the offset (15,
    // 2.5).
    ASSERT_EQ(m_pView->TransformObject(polyline, 0, {30, 20}, {45, 22.5}), 1);
    ExpectPoint(polyline.m_vertices[1].Point(), 45, 22.5);
    ExpectPoint(polyline.m_vertices[0].Point(), 10, 10);
    ExpectPoint(polyline.m_vertices[2].Point(), 20, 30);
    // The moved vertex is now the rightmost one, so the frame has to widen to 45.
    EXPECT_NEAR(polyline.m_ptFrame[2].x, 45, 1e-9);
    // Without a mark the whole chain moves.
    for (CPolyVertex& v : polyline.m_vertices)
        v.nNodeMark = 0;
    // Only the difference between the two points counts, here (1, 2). Neither has to lie on the
    // shape.
    ASSERT_EQ(m_pView->TransformObject(polyline, 0, {0, 0}, {1, 2}), 1);
    ExpectPoint(polyline.m_vertices[0].Point(), 11, 12);
    ExpectPoint(polyline.m_vertices[1].Point(), 46, 24.5);
}

namespace {

// Where the point lies in the axis-parallel frame: 0 at corner 0, 1 at the far side of each axis.
CPointD PlaceInFrame(const std::array<CPointD, 4>& frame, const CPointD& pt) {
    const CPointD u{frame[1].x - frame[0].x, frame[1].y - frame[0].y};
    const CPointD v{frame[3].x - frame[0].x, frame[3].y - frame[0].y};
    const CPointD d{pt.x - frame[0].x, pt.y - frame[0].y};
    return {(d.x * u.x + d.y * u.y) / (u.x * u.x + u.y * u.y),
            (d.x * v.x + d.y * v.y) / (v.x * v.x + v.y * v.y)};
}

} // namespace

// Adds a fixed group to the fixture and keeps copies of its members from before the drag.
// SelectGroup() has to run first, since the other helpers use the selection frame, the copies and
// the fixed order of the page.
class GroupDrag : public SelectionDrag {
protected:
    // A rectangle, a polyline, a circle and an ellipse, selected together by clicks.
    void SelectGroup() {
        PlaceAndSelect(MakeRect({30, 100}, 40, 30), {30, 110});
        auto pPolyline = std::make_unique<CPolylineObject>();
        pPolyline->m_vertices = {{100, 150}, {140, 160}, {120, 190}};
        pPolyline->RecalcFrame();
        pPolyline->RecalcBounds();
        m_doc.m_page.m_objects.push_back(std::move(pPolyline));
        auto pCircle = std::make_unique<CCircleObject>();
        pCircle->m_ptCenter = {60, 170};
        pCircle->m_dRadius = 10;
        // The frame is the centre plus and minus the radius, and has to be kept in step with both
        // by hand.
        pCircle->m_ptFrame = {CPointD{50, 160}, CPointD{70, 160}, CPointD{70, 180}, CPointD{50, 180}};
        pCircle->RecalcBounds();
        m_doc.m_page.m_objects.push_back(std::move(pCircle));
        QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::ShiftModifier, Pixel({100, 150}));
        // The half axes are 15 and 6 over a full turn, which gives the ratio 0.4 that the tests
        // expect.
        m_doc.m_page.m_objects.push_back(MakeEllipse({110, 115}, 15, 6, 0, 2 * std::acos(-1.0)));
        QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::ShiftModifier, Pixel({60, 170}));
        QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::ShiftModifier, Pixel({110, 115}));
        ASSERT_EQ(m_doc.m_selection.m_objects.size(), 4u);
        ASSERT_TRUE(m_doc.m_selection.m_pFrame);
        m_pView->m_bSelectionActive = true;
        // The copies follow the order of the page, so m_before[i] belongs to page object i.
        for (const auto& pObject : m_doc.m_page.m_objects)
            m_before.push_back(CloneDrawObject(*pObject));
    }
    // Corner 2 of the selection frame dragged to the point.
    void DragFrameCorner(const CPointD& to) {
        QWidget* pViewport = m_pView->viewport();
        const QPoint ptCorner = Pixel(m_doc.m_selection.m_pFrame->m_ptFrame[2]);
        QTest::mousePress(pViewport, Qt::LeftButton, {}, ptCorner);
        ASSERT_TRUE(m_pView->IsDragging());
        // The press must have caught corner 2 itself. If it had caught the frame's body, the drag
        // would move the group instead of scaling or turning it.
        ASSERT_EQ(m_doc.m_selection.m_pFrame->m_nCornerMark[2], 1);
        QTest::mouseMove(pViewport, Pixel(to));
        // Only the frame changes until the release.
        ExpectSameFrame(*m_doc.m_selection.m_objects[0], *m_before[0]);
        QTest::mouseRelease(pViewport, Qt::LeftButton, {}, Pixel(to));
    }
    void ExpectUndoRestoresAll() {
        ASSERT_TRUE(m_doc.Undo());
        for (size_t i = 0; i < m_before.size(); ++i)
            ExpectSameFrame(*m_doc.m_page.m_objects[i], *m_before[i]);
    }
    // Relies on the order in which SelectGroup() fills the page: the circle is object 2 and the
    // ellipse object 3. With another order the reference cast throws std::bad_cast.
    const CCircleObject& Circle() const {
        return dynamic_cast<const CCircleObject&>(*m_doc.m_page.m_objects[2]);
    }
    const CEllipseObject& Ellipse() const {
        return dynamic_cast<const CEllipseObject&>(*m_doc.m_page.m_objects[3]);
    }

    std::vector<std::unique_ptr<CDrawObject>> m_before;
};

TEST_F(GroupDrag, AScaleByTheFramesCornerKeepsEachPointsPlaceAndTheCirclesSizeInOneUndoStep) {
    SelectGroup();
    // The frame is copied, not referenced, because the drag changes the original.
    const std::array<CPointD, 4> frameBefore = m_doc.m_selection.m_pFrame->m_ptFrame;
    const CPointD c0 = frameBefore[0];
    const CPointD c2 = frameBefore[2];
    DragFrameCorner({c0.x + 1.5 * (c2.x - c0.x), c0.y + 1.5 * (c2.y - c0.y)});
    const std::array<CPointD, 4> frameAfter = m_doc.m_selection.m_pFrame->m_ptFrame;
    // The pointer aims at 1.5 times the size, but the target is rounded to a pixel, so the test
    // asks only for more than 1.4.
    EXPECT_GT(std::fabs(frameAfter[2].x - frameAfter[0].x), 1.4 * std::fabs(c2.x - c0.x));

    const auto& rect = dynamic_cast<const CRectObject&>(*m_doc.m_page.m_objects[0]);
    const auto& rectBefore = dynamic_cast<const CRectObject&>(*m_before[0]);
    for (size_t i = 0; i < 4; ++i) {
        // A point that scales with the frame keeps its relative place in it. This holds whatever
        // factor the drag really reached, so the tolerance can be tight.
        const CPointD was = PlaceInFrame(frameBefore, rectBefore.m_ptCorner[i]);
        const CPointD now = PlaceInFrame(frameAfter, rect.m_ptCorner[i]);
        EXPECT_NEAR(now.x, was.x, 1e-9) << i;
        EXPECT_NEAR(now.y, was.y, 1e-9) << i;
    }
    const auto& polyline = dynamic_cast<const CPolylineObject&>(*m_doc.m_page.m_objects[1]);
    const auto& polylineBefore = dynamic_cast<const CPolylineObject&>(*m_before[1]);
    for (size_t i = 0; i < polyline.m_vertices.size(); ++i) {
        const CPointD was = PlaceInFrame(frameBefore, polylineBefore.m_vertices[i].Point());
        const CPointD now = PlaceInFrame(frameAfter, polyline.m_vertices[i].Point());
        EXPECT_NEAR(now.x, was.x, 1e-9) << i;
        EXPECT_NEAR(now.y, was.y, 1e-9) << i;
    }
    EXPECT_EQ(Circle().m_dRadius, 10.0);
    // The circle takes no part in the scaling: its centre stays as well as its radius, so its
    // place relative to the frame changes.
    ExpectPoint(Circle().m_ptCenter, 60, 170);
    // The ellipse scales with its stored axes.
    const CPointD was = PlaceInFrame(frameBefore, {110, 115});
    const CPointD now = PlaceInFrame(frameAfter, Ellipse().m_ptCenter);
    EXPECT_NEAR(now.x, was.x, 1e-9);
    EXPECT_NEAR(now.y, was.y, 1e-9);
    // The factors come from the frame as it ended up and not from the intended 1.5, because of the
    // pixel rounding.
    const double dScaleX = (frameAfter[2].x - frameAfter[0].x) / (c2.x - c0.x);
    const double dScaleY = (frameAfter[2].y - frameAfter[0].y) / (c2.y - c0.y);
    EXPECT_NEAR(std::hypot(Ellipse().m_ptAxis.x, Ellipse().m_ptAxis.y), 15 * dScaleX, 1e-9);
    // The ratio is the second half axis over the first, 6 * dScaleY over 15 * dScaleX. It would
    // stay 0.4 only if both factors were equal.
    EXPECT_NEAR(Ellipse().m_dRatio, 6 * dScaleY / (15 * dScaleX), 1e-9);
    ExpectUndoRestoresAll();
}

TEST_F(GroupDrag, ATurnByTheFramesCornerTakesEveryMemberRoundTheFramesCentre) {
    SelectGroup();
    // The flag has to be set before the press, as it makes the corner turn the frame instead of
    // scaling it.
    m_doc.m_selection.m_pFrame->m_bRotateHandles = true;
    const std::array<CPointD, 4> frameBefore = m_doc.m_selection.m_pFrame->m_ptFrame;
    const CPointD centre = Midpoint(frameBefore[0], frameBefore[2]);
    DragFrameCorner(RotatePointAbout(90.0, centre, frameBefore[2]));
    const double dTurn = m_doc.m_selection.m_pFrame->m_dRotation;
    // Rounding to pixels keeps the turn from being exactly 90 degrees. The checks below use the
    // angle really reached, so they can be strict.
    EXPECT_NEAR(dTurn, 90.0, 1.0);
    const auto& rect = dynamic_cast<const CRectObject&>(*m_doc.m_page.m_objects[0]);
    const auto& rectBefore = dynamic_cast<const CRectObject&>(*m_before[0]);
    const CPointD turned = RotatePointAbout(dTurn, centre, rectBefore.m_ptCorner[0]);
    ExpectPoint(rect.m_ptCorner[0], turned.x, turned.y);
    EXPECT_NEAR(rect.m_dRotation, dTurn, 1e-9);
    const CPointD circleCentre = RotatePointAbout(dTurn, centre, {60, 170});
    ExpectPoint(Circle().m_ptCenter, circleCentre.x, circleCentre.y);
    EXPECT_EQ(Circle().m_dRadius, 10.0);
    // The axis is stored as a vector from the ellipse's centre, so it turns about the origin and
    // not about the centre of the frame.
    const CPointD axis = RotatePointAbout(dTurn, {0, 0}, {15, 0});
    ExpectPoint(Ellipse().m_ptAxis, axis.x, axis.y);
    EXPECT_NEAR(Ellipse().m_dRatio, 0.4, 1e-9);
    ExpectUndoRestoresAll();
}

TEST_F(SelectionDrag, ShiftDuringADragStartsItAgainFromThePress) {
    PlaceAndSelect(MakeRect({40, 100}, 100, 80), {40, 115});
    const auto pBefore = CloneDrawObject(OnPage());
    QWidget* pViewport = m_pView->viewport();
    const QPoint ptOn = Pixel({40, 115});
    QTest::mousePress(pViewport, Qt::LeftButton, {}, ptOn);
    QTest::mouseMove(pViewport, ptOn + QPoint(30, 20));
    const double dMoved = Selected().m_ptFrame[0].x - pBefore->m_ptFrame[0].x;
    ASSERT_GT(dMoved, 1.0);
    QTest::keyPress(m_pView.get(), Qt::Key_Shift);
    ASSERT_TRUE(m_pView->IsDragging());
    // Pressing Shift puts the object back at once, while the drag itself stays open.
    ExpectSameFrame(Selected(), *pBefore);
    // The next step runs from the press, not from where the pointer was.
    QMouseEvent move(QEvent::MouseMove, QPointF(ptOn + QPoint(31, 20)), pViewport->mapToGlobal(QPointF(ptOn)),
                     Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(pViewport, &move);
    // The pointer is now 31 pixels from the press, so the object must have gone further than at
    // 30. Counted from the last pointer position it would have moved by a single pixel.
    EXPECT_GT(Selected().m_ptFrame[0].x - pBefore->m_ptFrame[0].x, dMoved);
    QTest::keyRelease(m_pView.get(), Qt::Key_Shift);
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, ptOn + QPoint(31, 20));
    ASSERT_TRUE(m_doc.Undo());
    ExpectSameFrame(OnPage(), *pBefore);
}

TEST_F(SelectionDrag, RandomInputOverEveryKindAndDegenerateShapesKeepsEveryCoordinateFinite) {
    m_doc.m_layers.AddDefaultLayerIfEmpty();
    // This refers to the page's own vector, so later reads see the objects as the drags have left
    // them.
    auto& page = m_doc.m_page.m_objects;
    // Builds a circle or an arc through the same base type. The cast to the arc is valid because
    // bArc also chose which of the two was created.
    const auto circle = [](const CPointD& c, double r, bool bArc) {
        std::unique_ptr<CCircleObject> pCircle =
            bArc ? std::make_unique<CArcObject>() : std::make_unique<CCircleObject>();
        pCircle->m_ptCenter = c;
        pCircle->m_dRadius = r;
        pCircle->m_ptFrame = AxisFrame({c.x - r, c.y - r}, {c.x + r, c.y + r});
        if (bArc)
            static_cast<CArcObject&>(*pCircle).m_dEndAngle = 120;
        return pCircle;
    };
    auto pLine = std::make_unique<CLineObject>();
    pLine->m_ptStart = {20, 20};
    pLine->m_ptEnd = {60, 40};
    pLine->m_ptFrame = AxisFrame(pLine->m_ptStart, pLine->m_ptEnd);
    page.push_back(std::move(pLine));
    auto pPolyline = std::make_unique<CPolylineObject>();
    pPolyline->m_vertices = {{70, 20, 0.4}, {90, 30}, {80, 50}};
    pPolyline->RecalcFrame();
    page.push_back(std::move(pPolyline));
    auto pPoint = std::make_unique<CPolylineObject>();
    // A single vertex gives a frame without width or height, where scaling by the size of a side
    // would divide by zero. The empty rectangle and the circle of radius 0 below test the same.
    pPoint->m_vertices = {{95, 60}};
    pPoint->RecalcFrame();
    page.push_back(std::move(pPoint));
    page.push_back(MakeRect({110, 20}, 30, 20));
    page.push_back(MakeRect({150, 20}, 0, 0));
    page.push_back(circle({30, 80}, 8, false));
    page.push_back(circle({60, 80}, 0, false));
    page.push_back(circle({90, 80}, 10, true));
    page.push_back(MakeEllipse({130, 80}, 15, 6, 0, 2 * std::acos(-1.0)));
    page.push_back(MakeEllipse({170, 80}, 10, 10, 0.5, 2.0));
    page.push_back(MakeSpline({{20, 120}, {40, 140}, {60, 115}, {80, 135}}));
    page.push_back(MakeText("Ab", {100, 120}, 10));
    page.push_back(MakeText("", {150, 120}, 10));
    page.push_back(MakeRoundRect({20, 160}, 40, 25));
    auto pImage = MakeImageObject({80, 160}, 30, 20);
    // The image owns a second object, which has to stay usable while the image is moved or turned.
    pImage->m_pTraceResult = MakeRect({85, 165}, 10, 10);
    page.push_back(std::move(pImage));
    page.push_back(MakeImageObject({130, 160}, 20, 20, false));
    auto pPicture = std::make_unique<CMetafileObject>();
    pPicture->m_ptPosition = {160, 160};
    pPicture->m_size = {20, 15};
    pPicture->m_ptFrame = AxisFrame({160, 160}, {180, 175});
    page.push_back(std::move(pPicture));
    for (const auto& pObject : page)
        pObject->RecalcBounds();
    // Images without pixels refuse to turn, with a message each time.
    for (int i = 0; i < 500; ++i)
        m_host.m_prompter.QueueAnswer(IDOK);

    std::mt19937 random(2812);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    QWidget* pViewport = m_pView->viewport();
    const auto near = [&] {
        const CDrawObject& object = *page[static_cast<size_t>(pick(static_cast<int>(page.size())))];
        const std::array<CPointD, 4>& frame = object.m_ptFrame;
        const size_t i = static_cast<size_t>(pick(4));
        // A corner, the middle of a side, or the middle of the frame.
        const size_t j = pick(2) == 0 ? i : (i + 1) % 4;
        const CPointD pt = pick(3) == 0 ? Midpoint(frame[0], frame[2]) : Midpoint(frame[i], frame[j]);
        return Pixel(pt) + QPoint(pick(5) - 2, pick(5) - 2);
    };
    constexpr std::array<Qt::Key, 4> kArrows{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    for (int nRound = 0; nRound < 400; ++nRound) {
        const Qt::KeyboardModifiers mods = pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        const QPoint ptStart = near();
        // Values 3 to 5 fall to the default, so about half of the rounds are drags.
        switch (pick(6)) {
        case 0:
            QTest::mouseClick(pViewport, Qt::LeftButton, mods, ptStart);
            break;
        case 1: {
            const Qt::Key nKey = kArrows[static_cast<size_t>(pick(4))];
            // The loop includes 0, so there are 1 to 4 presses.
            for (int i = pick(4); i >= 0; --i)
                QTest::keyPress(m_pView.get(), nKey, mods);
            QTest::keyRelease(m_pView.get(), nKey, Qt::NoModifier);
            // Shift is let go on its own because a nudge made with Shift is not committed while it
            // is down.
            QTest::keyRelease(m_pView.get(), Qt::Key_Shift, Qt::NoModifier);
            break;
        }
        case 2:
            // Takes one of three neighbouring commands; 40407 is the quarter turn tested at the
            // end. A round sends at most one, so at one message each the 500 queued answers last
            // for all 400 rounds.
            m_pView->OnCmdMsg(40407 + static_cast<uint32_t>(pick(3)));
            break;
        default: {
            // Mostly on what a click has just selected.
            if (pick(3) != 0)
                QTest::mouseClick(pViewport, Qt::LeftButton, Qt::NoModifier, ptStart);
            QTest::mousePress(pViewport, Qt::LeftButton, mods, ptStart);
            QPoint pt = ptStart;
            for (int i = pick(6); i > 0; --i) {
                pt += QPoint(pick(61) - 30, pick(61) - 30);
                // Shift pressed in the middle of a drag sets the object back and starts again from
                // the press, so this mixes restarts with ordinary moves.
                if (pick(5) == 0)
                    QTest::keyPress(m_pView.get(), Qt::Key_Shift);
                QTest::mouseMove(pViewport, pt);
            }
            if (pick(5) == 0)
                QTest::keyClick(m_pView.get(), Qt::Key_Escape);
            QTest::mouseRelease(pViewport, Qt::LeftButton, mods, pt);
            // Shift may have gone down during the moves, so it is released in any case and does
            // not carry over into the next round.
            QTest::keyRelease(m_pView.get(), Qt::Key_Shift, Qt::NoModifier);
            break;
        }
        }
        ASSERT_FALSE(m_pView->IsDragging()) << nRound;
    }
    const auto expectFinite = [](const CDrawObject& object) {
        for (const CPointD& pt : object.m_ptFrame)
            EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y)) << object.GetType();
        EXPECT_TRUE(std::isfinite(object.m_rcBounds.minX) && std::isfinite(object.m_rcBounds.maxY))
            << object.GetType();
        EXPECT_TRUE(std::isfinite(object.m_dRotation)) << object.GetType();
    };
    for (const auto& pObject : page)
        expectFinite(*pObject);
    // The selection holds its own copies, which may differ from the page, so they are checked as
    // well.
    for (const auto& pObject : m_doc.m_selection.m_objects)
        expectFinite(*pObject);
}

TEST_F(SelectionDrag, WithSnapOnTheFirstStepOfAVertexDragPutsItOnTheGridPointUnderThePointer) {
    auto pPolyline = std::make_unique<CPolylineObject>();
    pPolyline->m_vertices = {{101.3, 151.2}, {140, 160}, {120, 190}};
    pPolyline->RecalcFrame();
    // The click goes to the middle of the first side, (101.3 + 140) / 2 = 120.65 and (151.2 + 160)
    // / 2 = 155.6, so no vertex is hit while selecting.
    PlaceAndSelect(std::move(pPolyline), {120.65, 155.6});
    // Both the object's flag and the tool are set by hand before the press, so that the press
    // takes a vertex and not the whole polyline.
    m_doc.m_selection.m_objects[0]->m_bNodeEdit = true;
    m_doc.m_nToolMode = tmEditPoint;
    m_doc.m_jobSettings.m_grid.m_bSnapToGrid = 1;
    m_doc.m_jobSettings.m_grid.m_dSpacing = 5.0;
    QWidget* pViewport = m_pView->viewport();
    const QPoint ptVertex = Pixel({101.3, 151.2});
    QTest::mousePress(pViewport, Qt::LeftButton, {}, ptVertex);
    ASSERT_TRUE(m_pView->IsDragging());
    const auto vertex = [&] {
        return dynamic_cast<const CPolylineObject&>(Selected()).m_vertices[0].Point();
    };
    QTest::mouseMove(pViewport, ptVertex + QPoint(2, 0));
    // The vertex must jump from (101.3, 151.2) to the grid point itself. Adding a snapped offset
    // to the old place would keep its fraction.
    ExpectPoint(vertex(), 100, 150);
    QTest::mouseMove(pViewport, ptVertex + QPoint(37, -23));
    EXPECT_NEAR(std::remainder(vertex().x, 5.0), 0.0, 1e-9);
    EXPECT_NEAR(std::remainder(vertex().y, 5.0), 0.0, 1e-9);
    EXPECT_GT(vertex().x, 100);
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, ptVertex + QPoint(37, -23));
    const auto& committed = dynamic_cast<const CPolylineObject&>(OnPage());
    // The neighbouring vertex must come through the commit without having been snapped or moved.
    ExpectPoint(committed.m_vertices[1].Point(), 140, 160);
    EXPECT_NEAR(std::remainder(committed.m_vertices[0].x, 5.0), 0.0, 1e-9);
}

TEST_F(GroupDrag, ArrowsNudgeSeveralWithTheirFrameAndCommitOnce) {
    SelectGroup();
    const double dFrameX = m_doc.m_selection.m_pFrame->m_ptFrame[0].x;
    for (int i = 0; i < 3; ++i)
        QTest::keyPress(m_pView.get(), Qt::Key_Right);
    QTest::keyRelease(m_pView.get(), Qt::Key_Right);
    // Three steps of 1 move the frame by 3, and the members must arrive at the same offset on the
    // page.
    EXPECT_NEAR(m_doc.m_selection.m_pFrame->m_ptFrame[0].x - dFrameX, 3.0, 1e-9);
    for (size_t i = 0; i < m_before.size(); ++i) {
        EXPECT_NEAR(m_doc.m_page.m_objects[i]->m_ptFrame[0].x - m_before[i]->m_ptFrame[0].x, 3.0, 1e-9) << i;
        EXPECT_EQ(m_doc.m_page.m_objects[i]->m_ptFrame[0].y, m_before[i]->m_ptFrame[0].y) << i;
    }
    ExpectUndoRestoresAll();
}

TEST_F(SelectionDrag, RotateNinetyTurnsTheSelectedImageOnThePageInOneUndoStep) {
    PlaceAndSelect(MakeImageObject({40, 100}, 30, 20), {55, 110});
    const auto pBefore = CloneDrawObject(OnPage());
    m_pView->OnCmdMsg(40407);
    const auto& image = dynamic_cast<const CImageObject&>(OnPage());
    // The turn keeps the centre at (55, 110). The size changes from 30 by 20 to 20 by 30, so the
    // position becomes 55 - 10 = 45 and 110 - 15 = 95.
    ExpectPoint(image.m_ptPosition, 45, 95);
    EXPECT_EQ(image.m_dWidth, 20);
    EXPECT_EQ(image.m_dHeight, 30);
    // The pixels themselves are turned too, not just the size at which they are drawn.
    EXPECT_EQ(image.m_pImage->Height(), 30);
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.Undo());
    ExpectSameFrame(OnPage(), *pBefore);
}
