// The drawing tools as the user meets them in the program: the Draw menu's commands and presses
// on the editing view's window, in pixels the zoom gives.

#include "app/DesignDocument.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "app/tests/NewDesignProgram.h"
#include "common/SettingsContext.h"
#include "document/DocumentFile.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "platform/module/ModuleLibrary.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/KELMORNView.h"
#include "view/ToolCommands.h"
#include "view/WeldCommands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Sends Draw commands and mouse input to the editing view and checks the shapes that result. A
// command picks the tool, clicks at model points turned into pixels build the shape, and the
// finished object is read from the design's page. From there the tests follow it through undo and
// redo, a saved file, the selection and a weld. One test leaves the tools aside and checks how the
// zoom follows the size of the window.
class DrawingToolsProgram : public NewDesignProgram {};

// Corners are compared pairwise by index, so the starting corner and the direction round the
// rectangle must match as well as the positions.
void ExpectCorners(const std::array<CPointD, 4>& corners, const std::array<CPointD, 4>& expected) {
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-9) << i;
    }
}

// The order is the one the tool yields for a first click at 20, 20 and a second at 60, 50: along x
// first, then along y.
const std::array<CPointD, 4> kSnappedRect{CPointD{20, 20}, CPointD{60, 20}, CPointD{60, 50}, CPointD{20, 50}};

} // namespace

TEST_F(DrawingToolsProgram, TheRectangleToolDrawsOnTheGridAndTheShapeSurvivesUndoRedoAndTheFile) {
    Design().m_jobSettings.m_grid.m_bSnapToGrid = 1;
    Design().m_jobSettings.m_grid.m_dSpacing = 5.0;
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_RECTANGLE));
    EXPECT_TRUE(IsChecked(ID_DRAW_RECTANGLE));
    // The clicks pass an extra 3 and -3 to Pixel, yet exact corners are expected: 20, 50 and 60
    // are multiples of the spacing 5, so snapping has to bring them there.
    ClickAt(Pixel(20, 20, 3));
    ClickAt(Pixel(60, 50, -3));

    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);
    const auto* pRect = dynamic_cast<const CRectObject*>(Design().m_page.m_objects[0].get());
    ASSERT_TRUE(pRect);
    ExpectCorners(pRect->m_ptCorner, kSnappedRect);
    ExpectCorners(pRect->m_ptFrame, kSnappedRect);
    EXPECT_EQ(pRect->GetLineAttributes(), (CLineAttributes{0, 0, 1}));
    EXPECT_TRUE(pRect->m_bSelected);
    EXPECT_TRUE(m_pView->m_bSelectionActive);
    // Drawing a shape does not end the tool, so its command stays checked for the next one.
    EXPECT_TRUE(IsChecked(ID_DRAW_RECTANGLE));
    EXPECT_TRUE(Design().IsModified());

    ASSERT_TRUE(Design().Undo());
    EXPECT_TRUE(Design().m_page.m_objects.empty());
    ASSERT_TRUE(Design().Redo());
    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);
    // The object is looked up again, because undo emptied the page and pRect may no longer point
    // to a live rectangle.
    ExpectCorners(dynamic_cast<const CRectObject&>(*Design().m_page.m_objects[0]).m_ptCorner, kSnappedRect);

    const std::filesystem::path file = m_env.Path() / "drawn.ZVD";
    ASSERT_TRUE(Design().OnSaveDocument(file.string()));
    // Loading into fresh objects keeps the design in memory from lending anything to the result.
    CLayerList layers;
    CDrawPage page;
    CJobSettings settings;
    ASSERT_EQ(LoadDocument(file.string(), layers, page, settings, 0), DocLoadResult::loaded);
    ASSERT_EQ(page.m_objects.size(), 1u);
    const auto* pLoaded = dynamic_cast<const CRectObject*>(page.m_objects[0].get());
    ASSERT_TRUE(pLoaded);
    ExpectCorners(pLoaded->m_ptCorner, kSnappedRect);
    EXPECT_EQ(pLoaded->GetLineAttributes(), (CLineAttributes{0, 0, 1}));
}

TEST_F(DrawingToolsProgram, APolygonEndsWithADoubleClickAndTheNextShapeCommitsIt) {
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_POLYGON));
    ClickAt(Pixel(20, 20));
    ClickAt(Pixel(80, 20));
    ClickAt(Pixel(80, 70));
    QTest::mouseMove(m_pView->viewport(), Pixel(20, 70));
    QTest::mouseDClick(m_pView->viewport(), Qt::LeftButton, {}, Pixel(20, 70));
    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);
    const auto* pPolygon = dynamic_cast<const CPolylineObject*>(Design().m_page.m_objects[0].get());
    ASSERT_TRUE(pPolygon);
    // Three clicks and the double click make four vertices, so the second press of the double
    // click must not add a fifth.
    EXPECT_EQ(pPolygon->m_vertices.size(), 4u);
    EXPECT_TRUE(pPolygon->IsClosed());
    EXPECT_TRUE(pPolygon->m_bSelected);

    // The next press leaves it on the page, no longer selected, and begins another.
    ClickAt(Pixel(100, 100));
    // The new polygon is still being created and is not on the page yet, which is why the count
    // stays at one.
    EXPECT_EQ(m_pView->GetToolState(), ToolState::creating);
    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);
    EXPECT_FALSE(Design().m_page.m_objects[0]->m_bSelected);
    EXPECT_TRUE(IsChecked(ID_DRAW_POLYGON));

    // A minimised frame takes no tool command.
    m_pFrame->MdiArea()->subWindowList().front()->showMinimized();
    ASSERT_TRUE(PumpUntil([&] { return m_pFrame->MdiArea()->subWindowList().front()->isMinimized(); }));
    EXPECT_FALSE(m_pFrame->QueryCommand(ID_DRAW_LINE).m_bEnabled);
    EXPECT_FALSE(m_pFrame->DispatchCommand(ID_DRAW_LINE));
    // The refused command must also leave the tool as it was.
    EXPECT_EQ(Design().m_nToolMode, tmPolygon);
}

TEST_F(DrawingToolsProgram, AMaximisedFrameFitsThePageUntilTheUserZooms) {
    // The page fits when it is no larger than the client area and fills it to within one pixel of
    // rounding on at least one axis. For a client of 800 by 600, a page of 424 by 600 fits, while
    // one of 400 by 560 leaves room on both axes and does not.
    const auto fits = [&] {
        const CDeviceSize client = m_pView->GetClientSize();
        const CDeviceSize logical = m_pView->GetLogicalExtents();
        return logical.cx <= client.cx && logical.cy <= client.cy &&
               (client.cx - logical.cx <= 1 || client.cy - logical.cy <= 1);
    };
    EXPECT_TRUE(fits()) << m_pView->GetClientSize().cx << "x" << m_pView->GetClientSize().cy;
    const double dFitted = m_pView->GetZoom();

    // Dragging a frame with the right button zooms in, and this is what ends the automatic fit.
    QTest::mousePress(m_pView->viewport(), Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(m_pView->viewport(), QPoint(200, 200));
    QTest::mouseRelease(m_pView->viewport(), Qt::RightButton, {}, QPoint(200, 200));
    const double dZoom = m_pView->GetZoom();
    ASSERT_GT(dZoom, dFitted);
    const int nWidth = m_pView->viewport()->width();
    m_pFrame->resize(m_pFrame->width() - 80, m_pFrame->height() - 60);
    // The new size must have reached the viewport first, or the zoom would be compared before the
    // view had any reason to change it.
    ASSERT_TRUE(PumpUntil([&] { return m_pView->viewport()->width() != nWidth; }));
    // Compared exactly, since the zoom must be left alone and not merely worked out again to
    // nearly the same value.
    EXPECT_EQ(m_pView->GetZoom(), dZoom);
}

TEST_F(DrawingToolsProgram, TwoDrawnRectanglesWeldIntoOneOutline) {
    GetSettingsContext().m_programFolder = FolderOfCodeAt(reinterpret_cast<const void*>(&ExpectCorners));
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_RECTANGLE));
    ClickAt(Pixel(20, 20, 3));
    ClickAt(Pixel(60, 50, -3));
    // A single shape has nothing to be welded to, so the command stays disabled until two are
    // selected.
    EXPECT_FALSE(m_pFrame->QueryCommand(ID_EDIT_WELD_SHAPES).m_bEnabled);
    // Offset Shapes waits for its dialog.
    EXPECT_FALSE(m_pFrame->QueryCommand(ID_EDIT_OFFSET_SHAPES).m_bEnabled);
    // Begun outside the first, which a press inside would drag.
    ClickAt(Pixel(80, 70, -3));
    ClickAt(Pixel(40, 30, 3));
    ASSERT_EQ(Design().m_page.m_objects.size(), 2u);
    // The union's area from the corners the tool made: both boxes less their overlap.
    std::array<CRectD, 2> boxes;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto& corners = dynamic_cast<const CRectObject&>(*Design().m_page.m_objects[i]).m_ptCorner;
        // The second rectangle is drawn backwards, from 80, 70 to 40, 30, so the opposite corners
        // 0 and 2 are sorted instead of trusting their order.
        boxes[i] = {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
                    std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
    }
    // A negative side counts as 0. Otherwise boxes apart on both axes would give two negative
    // sides whose product looks like a real overlap.
    const auto area = [](const CRectD& r) {
        return std::max(0.0, r.maxX - r.minX) * std::max(0.0, r.maxY - r.minY);
    };
    // The overlap runs from the larger minimum to the smaller maximum, here nominally 40 to 60 and
    // 30 to 50.
    const CRectD overlap{std::max(boxes[0].minX, boxes[1].minX), std::max(boxes[0].minY, boxes[1].minY),
                         std::min(boxes[0].maxX, boxes[1].maxX), std::min(boxes[0].maxY, boxes[1].maxY)};
    ASSERT_GT(area(overlap), 0.0);
    // Sending the command of the active tool again switches it off and returns to selecting, which
    // the next click needs.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_RECTANGLE));
    ASSERT_EQ(Design().m_nToolMode, tmSelect);
    // Shift adds the first rectangle, clicked on its left edge.
    QTest::mouseMove(m_pView->viewport(), Pixel(20, 35));
    // At x 20 the click is clear of the second rectangle, which begins near 40. That one is still
    // selected from being drawn, so adding the first makes two.
    QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::ShiftModifier, Pixel(20, 35));
    ASSERT_EQ(Design().m_selection.m_objects.size(), 2u);
    ASSERT_TRUE(m_pFrame->QueryCommand(ID_EDIT_WELD_SHAPES).m_bEnabled);

    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_EDIT_WELD_SHAPES));
    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);
    const auto* pOutline = dynamic_cast<const CPolylineObject*>(Design().m_page.m_objects[0].get());
    ASSERT_TRUE(pOutline);
    EXPECT_TRUE(pOutline->IsClosed());
    EXPECT_TRUE(pOutline->m_bSelected);
    ASSERT_EQ(pOutline->m_vertices.size(), 9u);
    // The shoelace sum gives twice the area, with a sign that depends on the direction, hence the
    // abs and the halving. The modulo joins the last vertex to the first, and a repeated point
    // adds 0.
    double dTwiceArea = 0.0;
    for (size_t k = 0; k < pOutline->m_vertices.size(); ++k) {
        const CPolyVertex& a = pOutline->m_vertices[k];
        const CPolyVertex& b = pOutline->m_vertices[(k + 1) % pOutline->m_vertices.size()];
        dTwiceArea += a.x * b.y - b.x * a.y;
    }
    // With the nominal sizes this is 1200 + 1600 - 400 = 2400; the tolerance is tight because the
    // boxes come from the drawn corners.
    EXPECT_NEAR(std::abs(dTwiceArea) / 2.0, area(boxes[0]) + area(boxes[1]) - area(overlap), 1e-9);
    EXPECT_EQ(pOutline->GetLineAttributes(), m_pView->m_lineCurrent);
    EXPECT_EQ(pOutline->m_nFillMode, CDrawObject::fmTransparent);
    EXPECT_EQ(Design().m_groups.GetCount(), 1u);
}
