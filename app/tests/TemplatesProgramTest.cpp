// Templates and shapes in the running program: the picker that Templates opens over the shipped
// set with the rest of the program disabled, the chosen template placed with a press and
// kept by the saved design, and templates handed over or dropped while a design is open.
#include "app/tests/DesignProgramTest.h"
#include "common/SettingsContext.h"
#include "dialogs/BrowseBar.h"
#include "document/DocumentFile.h"
#include "document/ImagePlacement.h"
#include "model/LineObject.h"
#include "model/PlacementObject.h"
#include "model/tests/ImageFixtures.h"
#include "output/JobSettings.h"
#include "platform/ProgramFolders.h"
#include "platform/qt/ControlId.h"
#include "raster/GrayImage.h"
#include "view/BrowseFileView4Template.h"
#include "view/BrowseFrame4Template.h"
#include "view/EditCommands.h"
#include "view/TemplateCommands.h"
#include "view/tests/DropFiles.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Red sits in the low byte and blue in the third, so these are not the usual RRGGBB values.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

fs::path ShippedTemplate(const std::string& strName) {
    return DataFolderOf(GetSettingsContext().m_programFolder) / "Templates" / strName;
}

// Union of the bounds from index nFirst on. The box starts inside out, so the first object sets
// all four sides; with no object in range it is returned inside out, with minX at 1e300 and maxX
// at -1e300.
CRectD BoxOf(const std::vector<std::unique_ptr<CDrawObject>>& objects, size_t nFirst) {
    CRectD box{1e300, 1e300, -1e300, -1e300};
    for (size_t i = nFirst; i < objects.size(); ++i) {
        box.minX = std::min(box.minX, objects[i]->m_rcBounds.minX);
        box.minY = std::min(box.minY, objects[i]->m_rcBounds.minY);
        box.maxX = std::max(box.maxX, objects[i]->m_rcBounds.maxX);
        box.maxY = std::max(box.maxY, objects[i]->m_rcBounds.maxY);
    }
    return box;
}

// Drives the picker from inside the command that opens it. WithPicker deals with the modal flow,
// Pick builds on it to choose one file by name, and ClickItem turns an item index into a click in
// the grid.
class TemplatesProgram : public DesignProgramTest {
protected:
    void SetUp() override {
        DesignProgramTest::SetUp();
        // With snapping on, a press would move to a grid point and the checks that a placement
        // lies within half a millimetre of the press would no longer hold.
        Design().m_jobSettings.m_grid.m_bSnapToGrid = 0;
    }
    // Runs the command; the steps run on the picker once it is up. A picker that they leave open
    // is closed, so that the command returns.
    void WithPicker(uint32_t nID, const std::function<void(CBrowseFrame4Template&)>& steps) {
        bool bShown = false;
        // Queued before the command is dispatched, because DispatchCommand does not return while
        // the picker is open; the steps therefore run in the event loop that turns inside it.
        QTimer::singleShot(0, [&] {
            // A QPointer becomes null when its object is deleted. The steps may close the picker
            // themselves, so the pointer is tested again after them and not used blindly.
            QPointer<CBrowseFrame4Template> pPicker = m_pFrame->GetPicker();
            bShown = pPicker != nullptr;
            if (pPicker)
                steps(*pPicker);
            if (pPicker) {
                // The scan is stopped before closing, as the steps may have failed while it was
                // still running.
                pPicker->GetBrowseDoc().StopScan();
                pPicker->close();
            }
        });
        ASSERT_TRUE(m_pFrame->DispatchCommand(nID));
        // Catches a command that succeeds without bringing up a picker, in which case the steps,
        // and the checks in them, would have been skipped silently.
        EXPECT_TRUE(bShown);
    }
    // Picks the file in the picker that the command opens, once its scan is over.
    void Pick(uint32_t nID, const std::string& strName) {
        WithPicker(nID, [&](CBrowseFrame4Template& picker) {
            // A failed ASSERT leaves only this lambda, not the test; WithPicker then still closes
            // the picker. Waiting for the scan comes first because ClickItem looks only through
            // the items listed at that moment.
            ASSERT_TRUE(PumpUntil([&] { return !picker.GetBrowseDoc().IsBusy(); }));
            ClickItem(picker, strName);
            QTest::mouseClick(FindControl<QPushButton>(picker, CBrowseBar::ID_BROWSE_OPEN), Qt::LeftButton);
            EXPECT_TRUE(PumpUntil([&] { return !m_pFrame->GetPicker(); }));
        });
    }
    // A click in the grid on the item of the file, scrolled into sight.
    static void ClickItem(CBrowseFrame4Template& picker, const std::string& strName) {
        const CBrowseDoc& doc = picker.GetBrowseDoc();
        CBrowseFileView4Template& grid = *picker.GetFileView();
        for (int i = 0; i < doc.GetItemCount(); ++i)
            if (doc.GetItem(i)->GetFileName() == strName) {
                // The cell rectangle is in the coordinates of the whole grid, not of its visible
                // part, and depends on the current number of columns.
                const CDeviceRect rc = doc.GetCellRect(i, grid.m_nColumns);
                grid.verticalScrollBar()->setValue(rc.top - doc.m_nMarginY);
                // The scroll bar's actual value is subtracted, not the one asked for, since
                // setValue limits it to the bar's range. A cell from 500 to 600 with a margin of
                // 10 asks for 490; if the bar ends at 300, the click goes to 550 - 300 = 250.
                const QPoint pt((rc.left + rc.right) / 2,
                                (rc.top + rc.bottom) / 2 - grid.verticalScrollBar()->value());
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, pt);
                return;
            }
        ADD_FAILURE() << strName << " is not listed";
    }
    // Puts two lines on the page, from (0, 0) to (10, 5) and from (20, 0) to (30, 5), both with
    // group id 0, so that a template placed later has an existing group to stay apart from.
    void AddGroupOfLines() {
        for (double x : {0.0, 20.0}) {
            auto pLine = std::make_unique<CLineObject>();
            pLine->m_ptStart = {x, 0};
            pLine->m_ptEnd = {x + 10, 5};
            pLine->m_nGroupId = 0;
            // The end points are set directly, so the bounds have to be worked out before anything
            // reads them.
            pLine->RecalcBounds();
            Design().m_page.m_objects.push_back(std::move(pLine));
        }
        // The group list is derived from the ids on the objects and has to be rebuilt after
        // objects are added behind its back.
        Design().m_groups.RebuildGroups(Design().m_page);
    }
};

} // namespace

TEST_F(TemplatesProgram, TemplatesPicksTargetWithTheRestDisabledAndAPressPlacesItInANewGroupThatSavingKeeps) {
    AddGroupOfLines();
    // Kept to show that choosing a template leaves the file browser's own remembered folder alone,
    // although both browse for files.
    const std::string strBrowseFolder = m_pFrame->m_settings.m_strBrowseFolder;
    WithPicker(ID_INSERT_TEMPLATE, [&](CBrowseFrame4Template& picker) {
        EXPECT_EQ(picker.objectName(), "117");
        EXPECT_EQ(picker.windowTitle(), "Templates");
        EXPECT_FALSE(m_pFrame->isEnabled());
        EXPECT_TRUE(picker.isEnabled()) << "no child of the disabled main window";
        ASSERT_TRUE(PumpUntil([&] { return !picker.GetBrowseDoc().IsBusy(); }));
        auto* pOpen = FindControl<QPushButton>(picker, CBrowseBar::ID_BROWSE_OPEN);
        ASSERT_TRUE(pOpen);
        EXPECT_TRUE(PumpUntil([&] { return pOpen->isEnabled(); }));
        // Only the templates, not the shapes.
        for (int i = 0; i < picker.GetBrowseDoc().GetItemCount(); ++i)
            EXPECT_EQ(fs::path(picker.GetBrowseDoc().GetItem(i)->m_strPath).extension(), ".zvt");
        ClickItem(picker, "Target.zvt");
        QTest::mouseClick(pOpen, Qt::LeftButton);
        EXPECT_TRUE(PumpUntil([&] { return !m_pFrame->GetPicker(); }));
    });
    EXPECT_FALSE(m_pFrame->GetPicker());
    EXPECT_TRUE(m_pFrame->isEnabled());
    EXPECT_EQ(m_pFrame->m_settings.m_strBrowseFolder, strBrowseFolder) << "the browser's folder stays";
    EXPECT_TRUE(m_pFrame->m_settings.m_strBrowseTree.empty());
    // Closing the picker places nothing yet; the design only waits for the press that follows.
    ASSERT_EQ(Design().m_nToolMode, tmTemplate);

    CLayerList layers;
    CDrawPage target;
    CJobSettings settings;
    // The same file is read separately as a reference, so the placed copies are compared with what
    // the file holds and not with numbers written here.
    ASSERT_EQ(LoadDocument(ShippedTemplate("Target.zvt").string(), layers, target, settings, 0),
              DocLoadResult::loaded);
    const CRectD source = BoxOf(target.m_objects, 0);
    ClickAt(Pixel(40, 60));
    EXPECT_EQ(Design().m_nToolMode, tmSelect);
    const auto& objects = Design().m_page.m_objects;
    // The two lines stay at indices 0 and 1 and the copies follow in file order, which is why
    // object 2 + i is compared with the template's object i below.
    ASSERT_EQ(objects.size(), 2 + target.m_objects.size());
    EXPECT_EQ(Design().m_selection.m_objects.size(), target.m_objects.size());
    // Every copy moved alike, by the press point (within its pixel) less the box's corner.
    const double dx = objects[2]->m_rcBounds.minX - target.m_objects[0]->m_rcBounds.minX;
    const double dy = objects[2]->m_rcBounds.minY - target.m_objects[0]->m_rcBounds.minY;
    // The lower left corner of the template's box goes to the press. If that corner were at (10,
    // 10), a press at (40, 60) would move everything by (30, 50).
    EXPECT_NEAR(dx, 40 - source.minX, 0.5);
    EXPECT_NEAR(dy, 60 - source.minY, 0.5);
    // One side is taken from the minimum and one from the maximum, so a copy that was scaled or
    // shifted on its own would show up against the common move.
    for (size_t i = 0; i < target.m_objects.size(); ++i) {
        EXPECT_NEAR(objects[2 + i]->m_rcBounds.minX - target.m_objects[i]->m_rcBounds.minX, dx, 1e-6) << i;
        EXPECT_NEAR(objects[2 + i]->m_rcBounds.maxY - target.m_objects[i]->m_rcBounds.maxY, dy, 1e-6) << i;
    }
    // Run twice, before saving and after reopening. It asks Design() anew each time, so the second
    // run looks at the reopened document. The indices 2 to 4 expect the template to bring three
    // objects, all in one new group.
    const auto expectGroups = [&] {
        ASSERT_EQ(Design().m_groups.GetCount(), 2u);
        EXPECT_EQ(Design().m_groups.GetAt(0).GetIndices(), (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(Design().m_groups.GetAt(1).GetIndices(), (std::vector<int32_t>{2, 3, 4}));
    };
    expectGroups();
    // Collects the colours of the cut settings, where both of the template's colours must have a
    // row after the placement.
    std::vector<uint32_t> rows;
    for (const auto& row : Design().m_jobSettings.m_cutLines.m_colorRows)
        rows.push_back(row.m_crColor);
    EXPECT_NE(std::ranges::find(rows, kRed), rows.end());
    EXPECT_NE(std::ranges::find(rows, kBlue), rows.end());

    const fs::path file = m_env.Path() / "target.ZVD";
    ASSERT_TRUE(Design().OnSaveDocument(file.string()));
    // The boxes are copied out because closing the document ends the life of the objects that the
    // reference above leads to.
    std::vector<CRectD> boxes;
    for (const auto& pObject : objects)
        boxes.push_back(pObject->m_rcBounds);
    m_pView->GetDocument()->OnCloseDocument();
    // Closing is completed by the event loop; reopening waits until the list of documents is
    // empty, so that front() below can only be the reopened one.
    ASSERT_TRUE(PumpUntil([&] { return m_pApp->m_pDesignTemplate->GetDocuments().empty(); }));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(file));
    // The fixture's view belonged to the closed document. It must point to the new view before
    // Design() or any helper is used again.
    m_pView =
        dynamic_cast<CKELMORNView*>(m_pApp->m_pDesignTemplate->GetDocuments().front()->GetViews().front());
    ASSERT_TRUE(m_pView);
    const auto& reopened = Design().m_page.m_objects;
    ASSERT_EQ(reopened.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(reopened[i]->m_rcBounds.minX, boxes[i].minX, 1e-3) << i;
        EXPECT_NEAR(reopened[i]->m_rcBounds.maxY, boxes[i].maxY, 1e-3) << i;
    }
    expectGroups();
}

TEST_F(TemplatesProgram, ShapesListsTheShippedOutlinesAndCancelPlacesNothing) {
    WithPicker(ID_INSERT_SHAPES, [&](CBrowseFrame4Template& picker) {
        EXPECT_EQ(picker.windowTitle(), "Shapes");
        ASSERT_TRUE(PumpUntil([&] { return !picker.GetBrowseDoc().IsBusy(); }));
        // A lower bound, so that adding outlines to the shipped set does not break the test.
        EXPECT_GE(picker.GetBrowseDoc().GetItemCount(), 12);
        for (int i = 0; i < picker.GetBrowseDoc().GetItemCount(); ++i)
            EXPECT_EQ(fs::path(picker.GetBrowseDoc().GetItem(i)->m_strPath).extension(), ".con");
        // The main window, activated, hands over to the picker.
        m_pFrame->activateWindow();
        // Activation is reported by the window system through events, so it is waited for and not
        // read at once.
        EXPECT_TRUE(PumpUntil([&] { return picker.isActiveWindow(); }));
        QTest::mouseClick(FindControl<QPushButton>(picker, CBrowseBar::ID_BROWSE_CANCEL), Qt::LeftButton);
        EXPECT_TRUE(PumpUntil([&] { return !m_pFrame->GetPicker(); }));
    });
    EXPECT_TRUE(m_pFrame->isEnabled());
    EXPECT_EQ(Design().m_nToolMode, tmSelect);
    // A press in the empty page is the proof that no shape is still waiting to be put down after
    // Cancel.
    ClickAt(Pixel(40, 60));
    EXPECT_TRUE(Design().m_page.m_objects.empty());
}

TEST_F(TemplatesProgram, ATemplateHandedOverOrDroppedOnTheOpenDesignIsPlacedAtOnce) {
    for (const bool bDrop : {false, true}) {
        SCOPED_TRACE(bDrop ? "dropped" : "handed over");
        // Both rounds work on the same design, so the second starts with the object that the first
        // placed, and only the increase is checked.
        const size_t nBefore = Design().m_page.m_objects.size();
        const std::string strPath = ShippedTemplate("Star 5.zvt").string();
        if (bDrop) {
            ASSERT_TRUE(DropFiles(*m_pView->viewport(), {strPath}));
        } else {
            // As Open Design of the shape library viewer hands it to the running program.
            ASSERT_TRUE(m_pApp->OpenCommandLineFile(strPath));
        }
        // Neither way of handing over is expected to have the template ready on return; events are
        // processed until the tool mode shows it waiting for a press.
        ASSERT_TRUE(PumpUntil([&] { return Design().m_nToolMode == tmTemplate; }));
        EXPECT_EQ(m_pApp->m_pDesignTemplate->GetDocuments().size(), 1u) << "into the open design";
        // The flag counts as 0 or 1, giving presses at x = 50 and x = 170, which keeps the second
        // star's press away from the first star.
        ClickAt(Pixel(50 + 120.0 * bDrop, 60));
        EXPECT_EQ(Design().m_nToolMode, tmSelect);
        EXPECT_EQ(Design().m_page.m_objects.size(), nBefore + 1);
        m_pView->EndMouseOperation();
    }
}

TEST_F(TemplatesProgram, InClipImageModeTheShippedOvalIsFittedIntoThePictureAndPutDownWithItsBoxAtThePress) {
    // 1000 x 1000 pixels at 254 dpi: 100 x 100 mm at (20, 30).
    ASSERT_TRUE(PlaceImage(Design(),
                           MakeImage(std::make_unique<CGrayImage>(), 1000, 1000, Palette(0).data(),
                                     [](int32_t, int32_t) { return uint8_t{0x80}; }),
                           254, {20, 30}));
    m_pView->m_bSelectionActive = true;
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_EDIT_CLIP_IMAGE));
    // The mode has to be on before the shape is picked, since here the shape becomes the outline
    // of the picture and not an object of its own.
    ASSERT_TRUE(m_pView->IsClipImageMode());
    // Oval.con lies from (40, 40) to (140, 90) in its file.
    Pick(ID_INSERT_SHAPES, "Oval.con");
    // Here the pick leads to tmShape, where the templates placed on the page in the other tests
    // lead to tmTemplate.
    ASSERT_EQ(Design().m_nToolMode, tmShape);
    const auto* pFrame = dynamic_cast<const CPlacementObject*>(Design().GetSelectedImage(true));
    ASSERT_TRUE(pFrame);
    // The oval is 140 - 40 = 100 wide and 90 - 40 = 50 high, which just fits the picture's 100 x
    // 100, so its size stays as in the file.
    EXPECT_NEAR(pFrame->m_dBoxWidth, 100, 1e-9);
    EXPECT_NEAR(pFrame->m_dBoxHeight, 50, 1e-9);

    ClickAt(Pixel(45, 55));
    EXPECT_EQ(Design().m_nToolMode, tmSelect);
    const CDrawObject* pOutline = Design().GetImageOutline(0);
    ASSERT_TRUE(pOutline);
    // Expected from about (45, 55) to (145, 105): the press sets the corner, and the size is
    // unchanged from the box shown before the press.
    const CRectD box = pOutline->m_rcBounds;
    EXPECT_NEAR(box.maxX - box.minX, 100, 1e-6);
    EXPECT_NEAR(box.maxY - box.minY, 50, 1e-6);
    EXPECT_NEAR(box.minX, 45, 0.5) << "the lower left at the press, within its pixel";
    EXPECT_NEAR(box.minY, 55, 0.5);
    EXPECT_EQ(Design().m_page.m_objects.size(), 1u) << "the outline hangs on the picture";
}
