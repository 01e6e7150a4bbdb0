/*
 * Drives the drawing tools through a real view and checks what they have in common. A press starts
 * a shape that is held in the selection while it is being created, moves redraw its inverting
 * feedback, and the shape ends up either committed to the page or dropped without trace. Some
 * tests send tool events directly, others use key and mouse input or commands, and the last one
 * mixes them at random.
 */
#include "common/UserAbort.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "platform/qt/CmdUI.h"
#include "view/ToolCommands.h"
#include "view/tests/RandomInput.h"
#include "view/tests/ViewFixture.h"

#include <QKeyEvent>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

namespace {

using ToolProtocol = ViewTest;

// What a drawing call put on the surface, as far as the inverting feedback goes.
using Figure = std::tuple<int, std::vector<std::pair<int32_t, int32_t>>, uint32_t>;

// Counts how often each distinct figure was drawn. Inverting feedback cancels itself in pairs, so
// an odd count means that something is left on the surface.
std::map<Figure, int> FigureCounts(const CRecordingDC& dc) {
    std::map<Figure, int> counts;
    for (const CRecordedCall& call : dc.Calls()) {
        // These calls change the state of the context and draw nothing, so their number says
        // nothing about what remains visible.
        if (call.m_op == CRecordedCall::Op::setPen || call.m_op == CRecordedCall::Op::setBrush ||
            call.m_op == CRecordedCall::Op::setRasterOp || call.m_op == CRecordedCall::Op::saveDC ||
            call.m_op == CRecordedCall::Op::restoreDC)
            continue;
        std::vector<std::pair<int32_t, int32_t>> points;
        for (const CDevicePoint& pt : call.m_points)
            points.emplace_back(pt.x, pt.y);
        // The rectangle joins the key as two more points, so that figures given by a rectangle and
        // not by points are told apart too.
        points.emplace_back(call.m_rect.left, call.m_rect.top);
        points.emplace_back(call.m_rect.right, call.m_rect.bottom);
        // The pen colour belongs to the key, because the same shape inverted in two colours does
        // not cancel out.
        ++counts[{static_cast<int>(call.m_op), points, call.m_state.m_pen.m_crColor}];
    }
    return counts;
}

bool IsFinite(const CPointD& pt) {
    return std::isfinite(pt.x) && std::isfinite(pt.y);
}

} // namespace

TEST_F(ToolProtocol, EveryFeedbackFigureIsTakenOffByTheCallsThatDrewIt) {
    CRecordingDC feedback;
    m_pView->SetFeedbackContext(&feedback);
    for (const int32_t nMode :
         {tmLine, tmPolyline, tmPolygon, tmRectangle, tmRoundRect, tmCircle, tmArc, tmEllipse}) {
        SCOPED_TRACE(nMode);
        // Each tool is counted alone, so that an odd count in one cannot be evened out by another.
        feedback.Clear();
        ASSERT_EQ(Begin(nMode, {30.0, 40.0}), 1);
        Send(teMove, {45.0, 48.0});
        Send(teMove, {60.0, 70.0}, kKeyFlagShift);
        // A point fixed on the way, where the press does not finish.
        if (nMode == tmPolyline || nMode == tmPolygon || nMode == tmArc)
            Send(tePress, {60.0, 70.0});
        Send(teMove, {20.0, 90.0});
        Send(teMove, {25.0, 10.0});
        // Tools with a point already fixed may only step back on Escape, so Abandon follows for
        // whatever is still being created. A tool that has finished skips both.
        if (m_pView->GetToolState() == ToolState::creating)
            Send(teEscape, {25.0, 10.0});
        if (m_pView->GetToolState() == ToolState::creating)
            Send(teAbandon, {25.0, 10.0});
        ASSERT_TRUE(m_doc.m_selection.m_objects.empty());
        const std::map<Figure, int> counts = FigureCounts(feedback);
        // An empty recording would pass the loop below without having tested anything.
        EXPECT_FALSE(counts.empty());
        for (const auto& [figure, nCount] : counts)
            EXPECT_EQ(nCount % 2, 0) << "op " << std::get<0>(figure) << " drawn " << nCount << " times";
    }
}

// Compares grabbed images of the viewport. The overlay has to look the same after each kind of
// repaint, and Escape has to restore the picture pixel for pixel.
TEST_F(ToolProtocol, TheOverlayShowsACreationOnceAndEscapeLeavesTheViewAsItWas) {
    QWidget* pViewport = m_pView->viewport();
    const QImage before = pViewport->grab().toImage();
    ASSERT_EQ(Begin(tmRectangle, {30.0, 200.0}), 1);
    Send(teMove, {120.0, 120.0});
    const QImage during = pViewport->grab().toImage();
    EXPECT_NE(during, before);
    // A repaint of the page, and a fresh overlay after a scroll and back, show it once still.
    m_pView->InvalidatePage();
    EXPECT_EQ(pViewport->grab().toImage(), during);
    m_pView->ClearFeedback();
    EXPECT_EQ(pViewport->grab().toImage(), during);
    // The corner's pixel is covered: a figure drawn twice would vanish.
    const CDevicePoint ptCorner = m_pView->DocToClient(Doc({120.0, 120.0}));
    EXPECT_NE(during.pixel(ptCorner.x, ptCorner.y), before.pixel(ptCorner.x, ptCorner.y));

    QTest::keyClick(m_pView.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_EQ(pViewport->grab().toImage(), before);
    // Escape drops the shape but leaves the rectangle tool chosen.
    EXPECT_EQ(m_doc.m_nToolMode, tmRectangle);
}

// What a second choice of the same command does depends on whether a shape is pending: with one,
// the shape is dropped and the tool stays; without one, the tool goes back to select.
TEST_F(ToolProtocol, AToolCommandDropsAPendingShapeAndTheSameCommandAgainPutsTheToolDown) {
    const auto state = [this](uint32_t nID) {
        CCmdUI cmdUI(nID);
        EXPECT_TRUE(m_pView->OnUpdateCmdUI(cmdUI));
        return std::pair{cmdUI.m_bEnabled, cmdUI.m_check.value_or(false)};
    };
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_DRAW_POLYLINE));
    EXPECT_EQ(m_doc.m_nToolMode, tmPolyline);
    EXPECT_EQ(state(ID_DRAW_POLYLINE), std::pair(true, true));
    EXPECT_EQ(state(ID_DRAW_LINE), std::pair(true, false));
    ASSERT_EQ(Begin(tmPolyline, {30.0, 40.0}), 1);
    Click({50.0, 40.0});
    // The pending polyline keeps the tool chosen again.
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_DRAW_POLYLINE));
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_EQ(m_doc.m_nToolMode, tmPolyline);
    ASSERT_EQ(Begin(tmPolyline, {30.0, 40.0}), 1);
    // Another tool's command drops the shape as well, but the mode changes to the new tool.
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_DRAW_ELLIPSE));
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_FALSE(m_doc.m_selection.m_bEditsPending);
    EXPECT_EQ(m_doc.m_nToolMode, tmEllipse);
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());

    // No shape is begun between these two commands, so the second one switches the line tool off.
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_DRAW_LINE));
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_DRAW_LINE));
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
    EXPECT_EQ(state(ID_DRAW_LINE), std::pair(true, false));
}

TEST_F(ToolProtocol, ANewShapeCommitsAndDeselectsTheFinishedOneAndOneUndoTakesItOff) {
    ASSERT_EQ(Begin(tmRectangle, {10.0, 10.0}), 1);
    Send(tePress, {30.0, 40.0});
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
    EXPECT_TRUE(m_pView->m_bSelectionActive);
    EXPECT_EQ(m_doc.m_page.m_objects[0]->m_nLayerIndex, 0);
    EXPECT_EQ(m_doc.m_layers.GetCount(), 1u);
    // Pressed in state Selected, the tool starts the next shape.
    QWidget* pViewport = m_pView->viewport();
    // The next shape is begun by a real mouse press, since it is the view that has to deselect the
    // finished shape before the tool starts.
    const CDevicePoint ptPress = m_pView->DocToClient(Doc({60.0, 60.0}));
    QTest::mousePress(pViewport, Qt::LeftButton, {}, QPoint(ptPress.x, ptPress.y));
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, QPoint(ptPress.x, ptPress.y));
    EXPECT_EQ(m_pView->GetToolState(), ToolState::creating);
    EXPECT_FALSE(m_doc.m_page.m_objects[0]->m_bSelected);
    ASSERT_TRUE(m_doc.Undo());
    // Undo may either remove the object or leave it on the page marked as deleted; both count as
    // taken off.
    EXPECT_TRUE(m_doc.m_page.m_objects.empty() || m_doc.m_page.m_objects[0]->m_bDeleted);
}

// With no drawing tool chosen a click selects the object under it. The same Escape key then does
// two things during a load: it raises the abort flag and clears the selection.
TEST_F(ToolProtocol, APressNoToolTakesSelectsByClickAndEscapeWhileLoadingStopsTheLoad) {
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {CPointD{20, 20}, CPointD{80, 20}, CPointD{80, 60}, CPointD{20, 60}};
    pRect->m_ptFrame = pRect->m_ptCorner;
    pRect->RecalcBounds();
    m_doc.m_page.m_objects.push_back(std::move(pRect));
    QWidget* pViewport = m_pView->viewport();
    // Three pixels off the left edge, inside the click tolerance.
    const CDevicePoint ptEdge = m_pView->DocToClient(Doc({20.0, 40.0}));
    QTest::mouseClick(pViewport, Qt::LeftButton, {}, QPoint(ptEdge.x - 3, ptEdge.y));
    EXPECT_TRUE(m_pView->m_bSelectionActive);
    EXPECT_TRUE(m_doc.m_page.m_objects[0]->m_bSelected);
    EXPECT_EQ(m_pView->GetToolState(), ToolState::selected);

    // The flag is global, so it is cleared before the key press to prove the change and again
    // afterwards to keep it out of other tests.
    g_bUserAbort = 0;
    m_doc.m_bLoading = true;
    QTest::keyClick(m_pView.get(), Qt::Key_Escape);
    EXPECT_EQ(g_bUserAbort, 1);
    m_doc.m_bLoading = false;
    g_bUserAbort = 0;
    // Escape with the selection shown ends the mouse operation.
    EXPECT_FALSE(m_pView->m_bSelectionActive);
    EXPECT_FALSE(m_doc.m_page.m_objects[0]->m_bSelected);
}

// The checks are invariants and not results: no step may leave a pending polyline with fewer than
// two vertices, and no object on the page may have a frame or bounds that are not finite.
TEST_F(ToolProtocol, RandomEventsNeverBreakTheToolsOrTheirShapes) {
    // The fixed seed makes the same sequence come up on each run with the same library, so the
    // step number in a failure message can be reached again.
    std::mt19937 random(20261219);
    QWidget* pViewport = m_pView->viewport();
    // Yields 0 to n - 1, both included, so n must be at least 1.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto point = [&] {
        // Mostly on the page, now and then on a few fixed points, so that presses repeat.
        if (pick(4) == 0)
            return QPoint(100 + 40 * pick(3), 100 + 40 * pick(3));
        return QPoint(pick(pViewport->width()), pick(pViewport->height()));
    };
    // Only the spacing is set here; snapping itself is switched on and off at random in the loop.
    m_doc.m_jobSettings.m_grid.m_dSpacing = 5.0;
    for (int nStep = 0; nStep < 3000; ++nStep) {
        const Qt::KeyboardModifiers mods = pick(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        const int nKind = pick(10);
        // Kinds that this call does not take fall through to the branches below: 7 runs a random
        // tool command, 8 toggles the snapping, and what is left abandons a shape if one is
        // pending.
        if (SendRandomInput(*m_pView, nKind, mods, pick, point)) {
            // The user's own input.
        } else if (nKind == 7) {
            m_pView->OnCmdMsg(
                kToolCommands[static_cast<size_t>(pick(static_cast<int>(kToolCommands.size())))].m_nID);
        } else if (nKind == 8) {
            m_doc.m_jobSettings.m_grid.m_bSnapToGrid = !m_doc.m_jobSettings.m_grid.m_bSnapToGrid;
        } else if (m_pView->GetToolState() == ToolState::creating) {
            m_pView->AbandonPendingCreation();
        }
        if (m_pView->GetToolState() != ToolState::creating)
            continue;
        // While a shape is being created the selection holds it as its first object, which is why
        // index 0 is read only in that state. Other shapes give a null pointer and pass.
        const auto* pPolyline = dynamic_cast<const CPolylineObject*>(m_doc.m_selection.m_objects[0].get());
        ASSERT_TRUE(!pPolyline || pPolyline->m_vertices.size() >= 2) << "step " << nStep;
    }
    // Makes sure that the random input did commit something, as the loop below would otherwise
    // check nothing.
    EXPECT_FALSE(m_doc.m_page.m_objects.empty());
    for (const auto& pObject : m_doc.m_page.m_objects) {
        for (const CPointD& pt : pObject->m_ptFrame)
            EXPECT_TRUE(IsFinite(pt));
        EXPECT_TRUE(IsFinite({pObject->m_rcBounds.minX, pObject->m_rcBounds.minY}));
        EXPECT_TRUE(IsFinite({pObject->m_rcBounds.maxX, pObject->m_rcBounds.maxY}));
    }
}
