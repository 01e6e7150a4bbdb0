// The selection by click and band, and the Edit and View menus' commands of the editing view, as
// the user runs them: presses on the viewport and commands by id.
#include "dialogs/PropertiesPositionPage.h"
#include "dialogs/PropertiesSheet.h"
#include "dialogs/tests/ModalAnswer.h"
#include "document/ImagePlacement.h"
#include "model/DrawSelection.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/SplineObject.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/ControlId.h"
#include "raster/GrayImage.h"
#include "view/AttributeCommands.h"
#include "view/EditCommands.h"
#include "view/ImageTurnCommands.h"
#include "view/ToolCommands.h"
#include "view/tests/FakeViewHost.h"
#include "view/tests/ViewFixture.h"

#include <QLineEdit>
#include <QTest>
#include <vector>

namespace {

// The corners run from c0 along x and then along y, so m_ptFrame[0] is c0; several tests tell the
// shapes apart by it. The bounds are worked out last, from the finished points.
std::unique_ptr<CRectObject> Rect(const CPointD& c0, double w, double h) {
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {c0, CPointD{c0.x + w, c0.y}, CPointD{c0.x + w, c0.y + h}, CPointD{c0.x, c0.y + h}};
    pRect->m_ptFrame = pRect->m_ptCorner;
    pRect->RecalcBounds();
    return pRect;
}

// An open chain whose vertices tell a mirror from a move.
std::unique_ptr<CPolylineObject> Chain(const std::vector<CPointD>& points) {
    // The vertices go in first, since the frame and then the bounds are worked out from them.
    auto pChain = std::make_unique<CPolylineObject>();
    for (const CPointD& pt : points)
        pChain->m_vertices.push_back({pt.x, pt.y});
    pChain->RecalcFrame();
    pChain->RecalcBounds();
    return pChain;
}

// An even mid-grey square of nSide pixels. The ramp holds four bytes per grey level, the first
// three equal to the level and the fourth zero.
std::unique_ptr<CRasterImage> GreyImage(int32_t nSide) {
    auto pImage = std::make_unique<CGrayImage>();
    std::vector<uint8_t> ramp(256 * 4, 0);
    for (size_t i = 0; i < 256; ++i)
        ramp[i * 4] = ramp[i * 4 + 1] = ramp[i * 4 + 2] = static_cast<uint8_t>(i);
    // EXPECT and not ASSERT, which would need a function that returns void.
    EXPECT_EQ(pImage->Create(nSide, nSide, ramp.data(), 0, false, false, 0, false, 0), 1);
    const std::vector<uint8_t> row(static_cast<size_t>(nSide), 0x80);
    for (int32_t y = 0; y < nSide; ++y)
        pImage->AppendRows(row.data(), 1);
    pImage->EndPutRows(true);
    return pImage;
}

// Drives the view through its viewport and command ids. Shapes are placed in page coordinates and
// Pixel turns the same coordinates into pointer positions, so a test can name a point on a shape
// without knowing the zoom.
class SelectionCommands : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_pView->SetHost(&m_viewHost);
        m_doc.m_layers.AddDefaultLayerIfEmpty();
    }
    // Goes straight to the page's list, past the document's commands, so placing a shape leaves
    // nothing to undo; the undo test counts on that.
    void Place(std::unique_ptr<CDrawObject> pObject) { m_doc.m_page.m_objects.push_back(std::move(pObject)); }
    // Worked out anew at each call from the view's present mapping; a pixel kept from before a
    // zoom or scroll would point elsewhere.
    QPoint Pixel(const CPointD& pt) const {
        const CDevicePoint ptClient = m_pView->DocToClient(Doc(pt));
        return {ptClient.x, ptClient.y};
    }
    void ClickAt(const CPointD& pt, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, keys, Pixel(pt));
    }
    // A band from one client point to another, as the pointer drags it.
    void Band(QPoint from, QPoint to) {
        QWidget* pViewport = m_pView->viewport();
        QTest::mousePress(pViewport, Qt::LeftButton, {}, from);
        // A stop halfway gives the view a real drag with more than one move before the button goes
        // up.
        QTest::mouseMove(pViewport, (from + to) / 2);
        QTest::mouseMove(pViewport, to);
        QTest::mouseRelease(pViewport, Qt::LeftButton, {}, to);
    }
    // Also fails when the view does not know the command, so a greyed answer is not mistaken for a
    // missing handler.
    bool Enabled(uint32_t nID) {
        CCmdUI cmdUI(nID);
        EXPECT_TRUE(m_pView->OnUpdateCmdUI(cmdUI)) << nID;
        return cmdUI.m_bEnabled;
    }
    // Runs a command only if it is enabled, as a menu would. A failed ASSERT here leaves Run
    // alone; the calling test goes on.
    void Run(uint32_t nID) {
        ASSERT_TRUE(Enabled(nID)) << nID;
        ASSERT_TRUE(m_pView->OnCmdMsg(nID));
    }
    size_t Selected() const { return m_doc.m_selection.m_objects.size(); }

    CFakeViewHost m_viewHost;
};

} // namespace

TEST_F(SelectionCommands, ClicksToggleAShapesRotationHandlesNeverAnImagesAndLeaveSeveralAsTheyAre) {
    Place(Rect({20, 200}, 40, 30));
    // The point lies on the rectangle's left side, x = 20, between its ends at y 200 and 230.
    ClickAt({20, 210});
    ASSERT_EQ(Selected(), 1u);
    ClickAt({20, 210});
    EXPECT_TRUE(m_doc.m_selection.m_objects[0]->m_bRotateHandles);
    ClickAt({20, 210});
    EXPECT_FALSE(m_doc.m_selection.m_objects[0]->m_bRotateHandles);

    // Shift adds the second; a click inside the frame round both changes nothing.
    Place(Rect({100, 200}, 40, 30));
    ClickAt({100, 210}, Qt::ShiftModifier);
    ASSERT_EQ(Selected(), 2u);
    // x = 80 is in the gap between the shapes, which end at 60 and start at 100, but inside their
    // common frame from 20 to 140.
    ClickAt({80, 215});
    EXPECT_EQ(Selected(), 2u);
    EXPECT_TRUE(m_pView->m_bSelectionActive);

    // An image keeps its handles however often it is clicked.
    m_pView->OnCmdMsg(ID_EDIT_DELETE);
    ASSERT_TRUE(m_doc.m_page.m_objects.empty());
    ASSERT_TRUE(PlaceImage(m_doc, GreyImage(40), 100, {50, 50}));
    // Placing leaves the image selected; without this the first click would not be a selecting
    // one.
    m_doc.DeselectAll();
    for (int i = 0; i < 3; ++i) {
        // 40 pixels at 100 per inch are about 10 mm, so the point is well inside the image.
        ClickAt({55, 55});
        ASSERT_EQ(Selected(), 1u);
        EXPECT_FALSE(m_doc.m_selection.m_objects[0]->m_bRotateHandles) << i;
    }
}

TEST_F(SelectionCommands, ABandSelectsWhatItMeetsAndOneUnder21PixelsIsAClickAtItsStart) {
    Place(Rect({20, 200}, 40, 30));
    Place(Rect({100, 200}, 40, 30));
    // Dragged from the upper left to the lower right, round both rectangles, which together cover
    // 20 to 140 by 200 to 230.
    Band(Pixel({10, 250}), Pixel({150, 190}));
    EXPECT_EQ(Selected(), 2u);
    EXPECT_TRUE(m_pView->m_bSelectionActive);

    // 20 x 40 pixels starting on the first rectangle's left side: a click there.
    QTest::keyClick(m_pView.get(), Qt::Key_Escape);
    ASSERT_EQ(Selected(), 0u);
    const QPoint ptStart = Pixel({20, 215});
    // One side under 21 pixels is enough to make it a click, though the other is 40.
    Band(ptStart, ptStart + QPoint(20, 40));
    ASSERT_EQ(Selected(), 1u);
    EXPECT_EQ(m_doc.m_selection.m_objects[0]->m_ptFrame[0].x, 20.0);
}

TEST_F(SelectionCommands, MirrorsKeepTheFrameAndTurnTheContentAcrossIt) {
    Place(Chain({{10, 100}, {15, 130}, {40, 110}}));
    ClickAt({10, 100});
    ASSERT_EQ(Selected(), 1u);
    // The commit puts new objects on the page.
    const auto expectChain = [this](const std::vector<CPointD>& expected) {
        const auto& chain = static_cast<const CPolylineObject&>(*m_doc.m_page.m_objects.at(0));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(chain.m_vertices[i].x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(chain.m_vertices[i].y, expected[i].y, 1e-9) << i;
        }
    };
    Run(ID_EDIT_MIRROR_HORIZONTAL);
    // The frame spans 10 to 40, so x' = 50 - x: 10 becomes 40, 15 becomes 35 and 40 becomes 10,
    // while y stays.
    expectChain({{40, 100}, {35, 130}, {10, 110}});
    EXPECT_TRUE(m_doc.IsModified());
    Run(ID_EDIT_MIRROR_VERTICAL);
    // Here the frame spans 100 to 130, so y' = 230 - y: 100 becomes 130, 130 becomes 100 and 110
    // becomes 120.
    expectChain({{40, 130}, {35, 100}, {10, 120}});
    // One undo step each.
    Run(ID_EDIT_UNDO);
    // Only the vertical mirror is taken back; the horizontal one stays.
    expectChain({{40, 100}, {35, 130}, {10, 110}});
}

TEST_F(SelectionCommands, AMirrorOfSeveralTurnsEachAcrossTheirCommonFrame) {
    Place(Rect({10, 100}, 10, 10));
    Place(Rect({30, 120}, 10, 5));
    Band(Pixel({5, 130}), Pixel({45, 95}));
    ASSERT_EQ(Selected(), 2u);
    Run(ID_EDIT_MIRROR_HORIZONTAL);
    const auto& objects = m_doc.m_page.m_objects;
    ASSERT_EQ(objects.size(), 2u);
    // The frame spans 10..40: x' = 50 - x.
    std::vector<double> minX;
    // A mirror may change which corner comes first, so the least x is sought. Three corners of an
    // upright rectangle in turn cover both of its sides.
    for (const auto& pObject : objects)
        minX.push_back(std::min({pObject->m_ptFrame[0].x, pObject->m_ptFrame[1].x, pObject->m_ptFrame[2].x}));
    // The shape at 10 to 20 goes to 30 to 40 and the other the opposite way, so they change places
    // but keep their order on the page.
    EXPECT_NEAR(minX[0], 30.0, 1e-9);
    EXPECT_NEAR(minX[1], 10.0, 1e-9);
    EXPECT_NEAR(objects[1]->m_rcBounds.minY, 120.0, 1e-9);
    EXPECT_EQ(Selected(), 2u);
}

TEST_F(SelectionCommands, PositionSettingsPutTheSelectionWhereTheSheetSays) {
    Place(Rect({20, 100}, 30, 10));
    ClickAt({20, 105});
    ASSERT_EQ(Selected(), 1u);
    // The sheet carries no resource id of its own; its page does.
    AnswerModalDialog(
        0,
        [](QDialog& sheet) {
            // Only X and the width are typed in; the other fields keep what the sheet filled in.
            FindControl<QLineEdit>(sheet, CPropertiesPositionPage::IDC_X)->setText(QStringLiteral("50.0"));
            FindControl<QLineEdit>(sheet, CPropertiesPositionPage::IDC_WIDTH)
                ->setText(QStringLiteral("60.0"));
        },
        true);
    // The answer has to be arranged before this call, as a modal sheet holds it until it is
    // closed.
    Run(ID_POSITION_SETTINGS);
    const CRectD& bounds = m_doc.m_page.m_objects.at(0)->m_rcBounds;
    EXPECT_NEAR(bounds.minX, 50.0, 1e-9);
    // Left edge 50 plus the new width 60. The lower edge stays at 100 since Y was not touched.
    EXPECT_NEAR(bounds.maxX, 110.0, 1e-9);
    EXPECT_NEAR(bounds.minY, 100.0, 1e-9);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(SelectionCommands, TabStepsThroughTheObjectsAndWrapsShiftTabGoesBack) {
    for (double x : {20.0, 80.0, 140.0})
        Place(Rect({x, 100}, 30, 30));
    const auto selectedX = [this] { return m_doc.m_selection.m_objects.at(0)->m_ptFrame[0].x; };
    ClickAt({20, 110});
    // The clicked object opens the list, so three Tabs make four entries and the last is the first
    // object again.
    std::vector<double> seen{selectedX()};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(m_pView.get(), Qt::Key_Tab);
        seen.push_back(selectedX());
    }
    EXPECT_EQ(seen, (std::vector<double>{20.0, 80.0, 140.0, 20.0}));
    QTest::keyClick(m_pView.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The wrap works backwards too, from the object at 20 to the last one.
    EXPECT_EQ(selectedX(), 140.0);
    EXPECT_TRUE(m_pView->m_bSelectionActive);
}

TEST_F(SelectionCommands, TheHandDragsThePageByThePointersMovementAndSelectsNothing) {
    // Zoomed in twice so that the page is larger than the window and has room to scroll.
    Run(ID_VIEW_ZOOM_IN);
    Run(ID_VIEW_ZOOM_IN);
    Place(Rect({20, 100}, 30, 30));
    Run(ID_VIEW_HAND);
    EXPECT_TRUE(m_pView->IsHandMode());
    const CDevicePoint before = m_pView->GetScrollPos();
    QWidget* pViewport = m_pView->viewport();
    // Pressed on the rectangle's left side, where the select tool would have picked it up.
    QTest::mousePress(pViewport, Qt::LeftButton, {}, Pixel({20, 110}));
    QTest::mouseMove(pViewport, Pixel({20, 110}) + QPoint(-30, -20));
    QTest::mouseRelease(pViewport, Qt::LeftButton, {}, Pixel({20, 110}) + QPoint(-30, -20));
    const CDeviceSize multiplier = m_pView->GetMultipliers();
    // Dragging left and up moves the scroll position right and down. It counts in units of the
    // multiplier, hence the whole-number division of the 30 and 20 pixels.
    EXPECT_EQ(m_pView->GetScrollPos().x - before.x, 30 / multiplier.cx);
    EXPECT_EQ(m_pView->GetScrollPos().y - before.y, 20 / multiplier.cy);
    EXPECT_EQ(Selected(), 0u);
    QTest::keyClick(m_pView.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_pView->IsHandMode());
}

TEST_F(SelectionCommands, ARightClickAsksForTheContextMenuAndARightBandZoomsInstead) {
    QWidget* pViewport = m_pView->viewport();
    QTest::mouseClick(pViewport, Qt::RightButton, {}, QPoint(200, 200));
    EXPECT_EQ(m_viewHost.m_nContextMenus, 1);
    const double dZoom = m_pView->GetZoom();
    QTest::mousePress(pViewport, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(pViewport, QPoint(200, 250));
    QTest::mouseRelease(pViewport, Qt::RightButton, {}, QPoint(200, 250));
    EXPECT_GT(m_pView->GetZoom(), dZoom);
    // Still the one menu from the first click: releasing the band must not ask for another.
    EXPECT_EQ(m_viewHost.m_nContextMenus, 1);
}

TEST_F(SelectionCommands, UndoAndRedoAlternateOnOneLevel) {
    Place(Rect({20, 100}, 30, 30));
    ClickAt({20, 110});
    // Selecting by a click is no undo step.
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    Run(ID_EDIT_DELETE);
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 1u);
    // With a single level, Undo is greyed once used and comes back only through Redo or a new
    // edit.
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    Run(ID_EDIT_REDO);
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 1u);
}

TEST_F(SelectionCommands, CopyAndPasteLandOnTheOriginalsAndInAnotherDocumentAtTenTen) {
    Place(Rect({20, 100}, 30, 30));
    Place(Rect({70, 150}, 10, 20));
    // The band takes in both shapes, which cover 20 to 80 by 100 to 170.
    Band(Pixel({10, 180}), Pixel({90, 90}));
    ASSERT_EQ(Selected(), 2u);
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    Run(ID_EDIT_COPY);

    // A second document's view on the same main window may paste at once.
    CFakeDocumentHost otherHost;
    CKELMORNDoc other{otherHost};
    CKELMORNView otherView(other);
    // The clipboard's state reaches the second view through the host that the two share.
    otherView.SetHost(&m_viewHost);
    otherView.resize(600, 800);
    otherView.ResetPageExtents();
    CCmdUI paste(ID_EDIT_PASTE);
    otherView.OnUpdateCmdUI(paste);
    EXPECT_TRUE(paste.m_bEnabled);

    Run(ID_EDIT_PASTE);
    // The copies are appended, so objects 2 and 3 are compared with originals 0 and 1.
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 4u);
    for (size_t i = 0; i < 2; ++i)
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(m_doc.m_page.m_objects[i + 2]->m_ptFrame[k].x,
                      m_doc.m_page.m_objects[i]->m_ptFrame[k].x);
            EXPECT_EQ(m_doc.m_page.m_objects[i + 2]->m_ptFrame[k].y,
                      m_doc.m_page.m_objects[i]->m_ptFrame[k].y);
        }
    // Two and not four: the originals do not stay selected beside their copies.
    EXPECT_EQ(Selected(), 2u);

    ASSERT_TRUE(otherView.OnCmdMsg(ID_EDIT_PASTE));
    ASSERT_EQ(other.m_page.m_objects.size(), 2u);
    const CRectD box = other.GetSelectionBox();
    // The objects' common box is moved, from a lower left of (20, 100), and not each object for
    // itself.
    EXPECT_DOUBLE_EQ(box.minX, 10.0);
    EXPECT_DOUBLE_EQ(box.minY, 10.0);
}

TEST_F(SelectionCommands, EnableRulesFollowTheSelectionTheZoomLimitsAndABusyDocument) {
    Place(Rect({20, 100}, 30, 30));
    ClickAt({20, 110});
    // A group needs more than the one object selected so far.
    EXPECT_FALSE(Enabled(ID_EDIT_GROUP));
    EXPECT_FALSE(Enabled(ID_EDIT_CLIP_IMAGE));
    // Only a single image turns.
    for (uint32_t nID : {ID_EDIT_ROTATE_CCW, ID_EDIT_ROTATE_180, ID_EDIT_ROTATE_CW})
        EXPECT_FALSE(Enabled(nID)) << nID;
    Place(Rect({80, 100}, 30, 30));
    ClickAt({80, 110}, Qt::ShiftModifier);
    ASSERT_EQ(Selected(), 2u);
    EXPECT_TRUE(Enabled(ID_EDIT_GROUP));
    EXPECT_FALSE(Enabled(ID_EDIT_UNGROUP));
    Run(ID_EDIT_GROUP);
    EXPECT_TRUE(Enabled(ID_EDIT_UNGROUP));
    EXPECT_TRUE(Enabled(ID_EDIT_CANCEL));

    // Set by hand to stand for a running job. The selection is a group of two, so the commands
    // below would otherwise have something to work on.
    m_doc.m_bBusy = true;
    for (uint32_t nID : {ID_EDIT_DELETE, ID_EDIT_CUT, ID_EDIT_UNGROUP, ID_EDIT_MIRROR_HORIZONTAL,
                         ID_EDIT_UNDO, ID_DRAW_RECTANGLE})
        EXPECT_FALSE(Enabled(nID)) << nID;
    // Presses start nothing either.
    ClickAt({150, 150});
    // The group's members are counted one by one, and the press on empty paper has not cleared
    // them.
    EXPECT_EQ(Selected(), 2u);
    m_doc.m_bBusy = false;

    // Ends only when the zoom arrives at the limit itself; steps that stopped short of it would
    // loop forever.
    while (m_pView->GetZoom() < CZoomView::kMaxZoom)
        m_pView->ZoomIn(std::nullopt, 2.0);
    EXPECT_FALSE(Enabled(ID_VIEW_ZOOM_IN));
    EXPECT_TRUE(Enabled(ID_VIEW_ZOOM_OUT));
    while (m_pView->GetZoom() > CZoomView::kMinZoom)
        m_pView->ZoomOut(std::nullopt, 2.0);
    EXPECT_FALSE(Enabled(ID_VIEW_ZOOM_OUT));
}

TEST_F(SelectionCommands, ToolChoicesFollowTheStateAndClipImageModeTakesOnlyClosedShapes) {
    Run(ID_DRAW_LINE);
    EXPECT_EQ(m_doc.m_nToolMode, tmLine);
    // Choosing the active tool again puts it down and returns to selecting.
    Run(ID_DRAW_LINE);
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
    Run(ID_DRAW_LINE);
    ASSERT_EQ(Begin(tmLine, {20, 20}), 1);
    // With a line already begun, the same choice keeps the tool.
    Run(ID_DRAW_LINE);
    EXPECT_EQ(m_doc.m_nToolMode, tmLine);
    Run(ID_DRAW_SELECT);
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);

    ASSERT_TRUE(PlaceImage(m_doc, GreyImage(40), 100, {50, 50}));
    // The image was placed by a call and not by a click, so the view has to be told that a
    // selection is active.
    m_pView->m_bSelectionActive = true;
    ASSERT_TRUE(m_doc.SetSelectedImageOutline(Rect({52, 52}, 5, 5)));
    Run(ID_EDIT_CLIP_IMAGE);
    EXPECT_TRUE(m_pView->IsClipImageMode());
    // These cannot enclose an area, so they are greyed as long as the mode lasts.
    for (uint32_t nID : {ID_DRAW_LINE, ID_DRAW_POLYLINE, ID_DRAW_ARC, ID_DRAW_SPLINE})
        EXPECT_FALSE(Enabled(nID)) << nID;
    Run(ID_DRAW_RECTANGLE);
    EXPECT_EQ(m_doc.m_nToolMode, tmRectangle);
    // Choosing a shape in this mode drops the outline that the image had.
    EXPECT_FALSE(m_doc.SelectedImageHasOutline());
    // The command is a switch: the second run leaves the mode and puts the rectangle tool down.
    Run(ID_EDIT_CLIP_IMAGE);
    EXPECT_FALSE(m_pView->IsClipImageMode());
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
}

TEST_F(SelectionCommands, TheBarsShowTheSelectionsAttributesAndCommonOnesBecomeCurrent) {
    auto pRed = Rect({20, 100}, 30, 30);
    pRed->SetLineAttributes({0x0000FF, 2, 5});
    auto pAlsoRed = Rect({80, 100}, 30, 30);
    pAlsoRed->SetLineAttributes({0x0000FF, 2, 5});
    CFillRecord fill;
    fill.m_nFillType = 1;
    // Only the second rectangle gets a fill, so the two agree in their line but not in their fill.
    pAlsoRed->SetFillRecord(fill);
    Place(std::move(pRed));
    Place(std::move(pAlsoRed));
    Band(Pixel({10, 140}), Pixel({120, 90}));
    ASSERT_EQ(Selected(), 2u);
    // What all selected objects share becomes the view's current setting; a fill that differs
    // leaves the current one alone.
    EXPECT_EQ(m_pView->m_lineCurrent, (CLineAttributes{0x0000FF, 2, 5}));
    EXPECT_EQ(m_pView->m_fillCurrent.m_nFillType, 0) << "the fills differ";
    // back() on an empty list would be undefined, so the test stops here.
    ASSERT_FALSE(m_viewHost.m_fills.empty());
    EXPECT_EQ(m_viewHost.m_fills.back().m_nFillType, 1) << "the last selected object's fill";
}

TEST_F(SelectionCommands, InClipImageModeTwoClicksOfRectangleGiveTheImageANewClipOutlineAsOneUndoStep) {
    ASSERT_TRUE(PlaceImage(m_doc, GreyImage(200), 100, {50, 50}));
    m_pView->m_bSelectionActive = true;
    ASSERT_TRUE(m_doc.SetSelectedImageOutline(Rect({52, 52}, 5, 5)));
    // Marks the outline as an edit still to be written, so that the commit puts it on the page and
    // the later undo has an old outline to return to.
    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.CommitSelectionEdits(false));
    // Conspicuous settings that a normal new shape would take over; the outline must not show
    // them.
    m_pView->m_lineCurrent = {0x0000FF, 2, 7};
    m_pView->m_fillCurrent.m_nFillType = 1;
    Run(ID_EDIT_CLIP_IMAGE);
    Run(ID_DRAW_RECTANGLE);
    ClickAt({60, 60});
    EXPECT_EQ(m_pView->GetToolState(), ToolState::creating);
    // The half-drawn rectangle already hangs on the selected image, before the second click.
    ASSERT_TRUE(m_doc.SelectedImageHasOutline());
    QTest::mouseMove(m_pView->viewport(), Pixel({80, 75}));
    ClickAt({80, 75});

    // The rectangle has become part of the image and not a second object.
    ASSERT_EQ(m_doc.m_page.m_objects.size(), 1u);
    const auto* pOutline = dynamic_cast<const CRectObject*>(m_doc.GetImageOutline(0));
    ASSERT_NE(pOutline, nullptr) << "the image's new clip outline";
    // Clicks fall on whole pixels, so the corner is only near the millimetre asked for.
    EXPECT_NEAR(pOutline->m_ptFrame[0].x, 60, 0.6);
    EXPECT_NEAR(pOutline->m_ptFrame[2].x, 80, 0.6);
    // The height comes from two points, each off by up to 0.6, hence twice the tolerance; fabs
    // allows for either order of the corners.
    EXPECT_NEAR(std::fabs(pOutline->m_ptFrame[2].y - pOutline->m_ptFrame[0].y), 15, 1.2);
    EXPECT_EQ(pOutline->GetLineAttributes(), (CLineAttributes{0, CDrawObject::lsNull, 1}));
    EXPECT_EQ(pOutline->GetFillRecord(), CFillRecord{});
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect) << "a finished outline puts the tool down";
    EXPECT_EQ(m_pView->GetToolState(), ToolState::selected);
    EXPECT_TRUE(m_pView->IsClipImageMode());

    Run(ID_EDIT_UNDO);
    const CDrawObject* pBefore = m_doc.GetImageOutline(0);
    ASSERT_NE(pBefore, nullptr);
    EXPECT_NEAR(pBefore->m_ptFrame[0].x, 52, 1e-9) << "one undo step gives the old outline back";
}

TEST_F(SelectionCommands, InClipImageModeAClosedSplineBecomesTheImagesClipOutline) {
    ASSERT_TRUE(PlaceImage(m_doc, GreyImage(200), 100, {50, 50}));
    m_pView->m_bSelectionActive = true;
    m_pView->m_lineCurrent = {0x0000FF, 2, 7};
    m_pView->m_fillCurrent.m_nFillType = 1;
    Run(ID_EDIT_CLIP_IMAGE);
    // An open spline has no inside to clip to; the closed one is offered instead.
    EXPECT_FALSE(Enabled(ID_DRAW_SPLINE));
    ASSERT_TRUE(Enabled(ID_DRAW_CLOSED_SPLINE));
    Run(ID_DRAW_CLOSED_SPLINE);
    for (const CPointD& pt : {CPointD{60, 60}, CPointD{90, 62}, CPointD{85, 90}, CPointD{62, 85}}) {
        QTest::mouseMove(m_pView->viewport(), Pixel(pt));
        ClickAt(pt);
    }
    // Ends the spline on the last point without adding another one there.
    QTest::mouseDClick(m_pView->viewport(), Qt::LeftButton, {}, Pixel({62, 85}));

    const auto* pOutline = dynamic_cast<const CSplineObject*>(m_doc.GetImageOutline(0));
    ASSERT_NE(pOutline, nullptr) << "the image's new clip outline";
    EXPECT_TRUE(pOutline->IsClosed());
    // Four clicked points and the first one repeated at the end to close the curve.
    ASSERT_EQ(pOutline->m_fitPoints.size(), 5u);
    EXPECT_TRUE(SamePoint(pOutline->m_fitPoints.front().Point(), pOutline->m_fitPoints.back().Point()));
    EXPECT_EQ(pOutline->GetLineAttributes(), (CLineAttributes{0, CDrawObject::lsNull, 1}));
    EXPECT_EQ(pOutline->GetFillRecord(), CFillRecord{});
    EXPECT_EQ(m_doc.m_page.m_objects.size(), 1u) << "no object of its own";
    EXPECT_TRUE(m_pView->IsClipImageMode());
}

TEST_F(SelectionCommands, InClipImageModeOnlyTheClosedShapesBeginOnTheImageAndAbandonDropsTheOutline) {
    ASSERT_TRUE(PlaceImage(m_doc, GreyImage(200), 100, {50, 50}));
    m_pView->m_bSelectionActive = true;
    Run(ID_EDIT_CLIP_IMAGE);
    const struct {
        ToolMode nMode;
        // What Begin must answer: 1 when the tool starts an outline on the image, 0 when it
        // refuses.
        int nBegun;
    } cases[] = {{tmPolyline, 1}, {tmRectangle, 1},    {tmPolygon, 1},   {tmCircle, 1},
                 {tmArc, 1},      {tmEllipse, 1},      {tmRoundRect, 1}, {tmLine, 0},
                 {tmImage, 0},    {tmClosedSpline, 1}, {tmSpline, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode);
        ASSERT_EQ(Begin(c.nMode, {60, 60}), c.nBegun);
        EXPECT_EQ(m_doc.SelectedImageHasOutline(), c.nBegun == 1);
        EXPECT_EQ(Selected(), 1u) << "the outline hangs on the image, not in the selection";
        // Each case must leave the image bare, or the next one would find an outline that it did
        // not make.
        m_pView->AbandonPendingCreation();
        EXPECT_FALSE(m_doc.SelectedImageHasOutline());
        EXPECT_FALSE(m_doc.ImageHasOutline(0)) << "nothing reached the page";
        EXPECT_EQ(m_pView->GetToolState(), ToolState::selected);
    }
    ASSERT_EQ(Begin(tmRectangle, {60, 60}), 1);
    // Ending the mouse operation between the two clicks counts as giving up.
    m_pView->EndMouseOperation();
    EXPECT_FALSE(m_doc.ImageHasOutline(0)) << "a half-drawn outline is dropped, not committed";
}
