// The thumbnail browser inside the running program: a folder of designs the program saved, a
// drawing and image files; a click previews a design, a double click opens it as the program opens
// files, and the main frame keeps the folder; Ctrl+B opens the browser's window where it was left,
// with menus and keys of its own while it is active.

#include "app/tests/DesignProgramTest.h"
#include "app/tests/OpenBrowser.h"
#include "document/DocumentFile.h"
#include "document/ImagePlacement.h"
#include "model/ImageObject.h"
#include "model/RectObject.h"
#include "platform/tests/ToolRun.h"
#include "view/BrowseCommands.h"
#include "view/BrowseDoc.h"
#include "view/BrowseFileView.h"
#include "view/BrowseFolderHint.h"
#include "view/BrowsePreView.h"
#include "view/BrowseTreeView.h"
#include "view/EditCommands.h"
#include "view/tests/BrowseFixture.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>

namespace {

// Gives each test a designs folder of its own inside the test environment, with helpers to fill it
// by way of the running program's design or an outside image tool.
class BrowserProgram : public DesignProgramTest {
protected:
    void SetUp() override {
        DesignProgramTest::SetUp();
        m_folder = m_env.Path() / "designs";
        std::filesystem::create_directory(m_folder);
    }
    void Convert(std::vector<std::string> args, const std::string& strName) {
        // The tool's name goes in front and the output path at the end. The tool picks the image
        // format from the file name's extension.
        args.insert(args.begin(), "convert");
        args.push_back((m_folder / strName).string());
        ASSERT_EQ(RunTool(args).m_nExitCode, 0) << strName;
    }
    // The current design saved under the name, then emptied again.
    void SaveDesign(const std::string& strName) {
        ASSERT_TRUE(Design().OnSaveDocument((m_folder / strName).string()));
        Design().m_page.m_objects.clear();
        // Clearing the page directly leaves the modified flag as it was, so it is reset
        // separately.
        Design().SetModifiedFlag(false);
    }
    // The current design as the document writer stores it, then emptied again.
    void WriteDesign(const std::string& strName) {
        // Calls the writer itself and not the design's OnSaveDocument, so just the layers, page
        // and job settings take part.
        ASSERT_EQ(SaveDocument((m_folder / strName).string(), Design().m_layers, Design().m_page,
                               Design().m_jobSettings),
                  DocSaveResult::saved);
        Design().m_page.m_objects.clear();
    }
    void MakeImages() {
        // The density matters later: the tests expect a resolution of 200 and a placed size worked
        // out from it.
        Convert({"-size", "640x480", "gradient:red-blue", "-units", "PixelsPerInch", "-density", "200"},
                "photo.jpg");
        Convert({"-size", "300x200", "pattern:checkerboard", "-monochrome"}, "scan.tif");
        Convert({"-size", "64x64", "xc:orange"}, "logo.bmp");
    }
    std::vector<std::string> MenuTitles() const {
        std::vector<std::string> titles;
        // Hidden menus are skipped, so the list tells which window's menus are showing. Titles
        // keep their ampersands.
        for (const QAction* pAction : m_pFrame->menuBar()->actions())
            if (pAction->isVisible())
                titles.push_back(pAction->text().toStdString());
        return titles;
    }
    // The thumbnails in the cache and when each was written.
    std::map<std::filesystem::path, std::filesystem::file_time_type> CachedPictures() const {
        std::map<std::filesystem::path, std::filesystem::file_time_type> pictures;
        std::error_code ec;
        // With the error code, a cache folder that cannot be opened yields an empty map where the
        // plain constructor would throw.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_env.Path() / "cache", ec))
            if (entry.path().extension() == ".png")
                pictures[entry.path()] = entry.last_write_time();
        return pictures;
    }

    std::filesystem::path m_folder;
};

} // namespace

// Puts the grid and preview in a plain window on one document, with the main frame as the grid's
// host, and follows a design from its thumbnail to the opened document.
TEST_F(BrowserProgram, AClickPreviewsADesignAndADoubleClickOpensIt) {
    MakeImages();
    int32_t nDpi = 0;
    std::unique_ptr<CRasterImage> pImage = Design().LoadImageFile((m_folder / "photo.jpg").string(), &nDpi);
    ASSERT_TRUE(pImage);
    ASSERT_TRUE(PlaceImage(Design(), std::move(pImage), nDpi, {10, 10}));
    SaveDesign("photo.ZVD");
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {CPointD{20, 20}, CPointD{120, 20}, CPointD{120, 80}, CPointD{20, 80}};
    Design().m_page.m_objects.push_back(std::move(pRect));
    SaveDesign("a.ZVD");
    std::filesystem::copy_file(std::filesystem::path(VOLTARI_BROWSE_FIXTURES) / "wide.dxf",
                               m_folder / "wide.dxf");

    // Declared before the window, so the window and the views it owns are destroyed while the
    // document still exists.
    CBrowseDoc doc;
    QWidget window;
    auto* pLayout = new QHBoxLayout(&window);
    auto* pGrid = new CBrowseFileView;
    auto* pPreview = new CBrowsePreView;
    pLayout->addWidget(pGrid, 2);
    pLayout->addWidget(pPreview, 1);
    pGrid->AttachToDocument(doc);
    pPreview->AttachToDocument(doc);
    pGrid->SetHost(m_pFrame);
    window.resize(900, 500);
    window.show();

    const CBrowseFolderHint hint(m_folder);
    doc.UpdateAllViews(nullptr, &hint);
    // Items arrive while events are pumped, so nothing is counted until the document is idle.
    ASSERT_TRUE(PumpUntil([&] { return !doc.IsBusy(); }));
    // The folder also holds photo.jpg, scan.tif and logo.bmp, which are not listed. The three
    // designs come in name order, which the item numbers below depend on.
    ASSERT_EQ(doc.GetItemCount(), 3);
    EXPECT_EQ(doc.GetItem(0)->GetFileName(), "a.ZVD");
    EXPECT_EQ(doc.GetItem(1)->GetFileName(), "photo.ZVD");
    EXPECT_EQ(doc.GetItem(2)->GetFileName(), "wide.dxf");
    EXPECT_EQ(m_pFrame->m_settings.m_strBrowseFolder, m_folder.string());

    const CDeviceRect rcPhoto = doc.GetCellRect(1, pGrid->m_nColumns);
    // The middle of the cell, in the coordinates of the grid's viewport.
    const QPoint ptPhoto((rcPhoto.left + rcPhoto.right) / 2, (rcPhoto.top + rcPhoto.bottom) / 2);
    QTest::mouseClick(pGrid->viewport(), Qt::LeftButton, {}, ptPhoto);
    EXPECT_EQ(doc.m_nFocus, 1);
    // Waits for both: the preview has moved to item 1 and its loading is over.
    ASSERT_TRUE(PumpUntil([&] { return pPreview->m_nLastItem == 1 && !doc.IsBusy(); }));
    QCoreApplication::processEvents();
    const QImage shown = pPreview->viewport()->grab().toImage();
    int nColoured = 0;
    // Samples every fourth pixel each way and counts those whose channels differ. White, grey and
    // black do not count, so the total shows the red to blue photo and not an empty page.
    for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4) {
            const QColor c = shown.pixelColor(x, y);
            nColoured += c.red() != c.green() || c.green() != c.blue();
        }
    // Over 100 samples stand for roughly 1600 pixels, as each covers a 4 by 4 block.
    EXPECT_GT(nColoured, 100);

    QTest::mouseDClick(pGrid->viewport(), Qt::LeftButton, {}, ptPhoto);
    const auto& documents = m_pApp->m_pDesignTemplate->GetDocuments();
    // The fixture's own design and the one just opened, which is last in the list.
    ASSERT_EQ(documents.size(), 2u);
    const CKELMORNDoc& opened = static_cast<CDesignDocument&>(*documents.back()).GetDesign();
    EXPECT_EQ(std::filesystem::path(opened.GetPathName()), m_folder / "photo.ZVD");
    ASSERT_EQ(opened.m_page.m_objects.size(), 1u);
    const auto* pPhoto = dynamic_cast<const CImageObject*>(opened.m_page.m_objects.front().get());
    ASSERT_TRUE(pPhoto);
    ASSERT_TRUE(pPhoto->m_pImage);
    EXPECT_EQ(pPhoto->m_pImage->Width(), 640);
    EXPECT_EQ(pPhoto->m_pImage->Height(), 480);
    EXPECT_EQ(pPhoto->m_nResolution, 200);
}

// Stops a scan of three files at the second, so that the progress display can be read at a known
// point, then lets it finish.
TEST_F(BrowserProgram, TheStatusBarShowsTheScanWithTheFilesDoneAndTheBusyCursor) {
    for (const char* pszName : {"a.zvd", "b.zvd", "c.zvd"})
        SaveLineDesign(m_folder / pszName);
    CBrowseDoc doc;
    auto pRenderer = std::make_unique<CHoldingRenderer>((m_folder / "b.zvd").string());
    // The reference stays usable after the move, since the document takes over the same renderer
    // object.
    CHoldingRenderer& renderer = *pRenderer;
    doc.SetRenderer(std::move(pRenderer));
    doc.OnOpenDocument(m_folder);
    // One item is done and b.zvd is being held, which gives the bar its value of 1 out of 3.
    ASSERT_TRUE(PumpUntil([&] { return doc.GetItemCount() == 1 && renderer.m_bHolding; }));
    QStatusBar& status = *m_pFrame->statusBar();
    EXPECT_EQ(status.currentMessage(), "Loading file designs (Press ESC key to cancel)");
    // The bar is looked up by its object name, which is also how its removal is checked after the
    // scan.
    const QProgressBar* pBar = status.findChild<QProgressBar*>("1");
    ASSERT_TRUE(pBar);
    EXPECT_EQ(pBar->maximum(), 3);
    EXPECT_EQ(pBar->value(), 1);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    // Until this is set the scan stays on b.zvd and the document remains busy.
    renderer.m_bReleased = true;
    ASSERT_TRUE(PumpUntil([&] { return !doc.IsBusy(); }));
    EXPECT_EQ(doc.GetItemCount(), 3);
    EXPECT_FALSE(status.findChild<QProgressBar*>("1"));
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

// Takes the real browser window through a whole session: listing, preview, opening a design,
// closing and reopening. The layout, pictures and cache state recorded before closing are compared
// afterwards.
TEST_F(BrowserProgram, CtrlBListsTheFoldersDesignsAndReopensTheBrowserWhereItWasLeft) {
    MakeImages();
    int32_t nDpi = 0;
    std::unique_ptr<CRasterImage> pImage = Design().LoadImageFile((m_folder / "photo.jpg").string(), &nDpi);
    ASSERT_TRUE(pImage);
    ASSERT_TRUE(PlaceImage(Design(), std::move(pImage), nDpi, {10, 10}));
    WriteDesign("photo.ZVD");
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {CPointD{20, 20}, CPointD{120, 20}, CPointD{120, 80}, CPointD{20, 80}};
    pRect->RecalcBounds();
    Design().m_page.m_objects.push_back(std::move(pRect));
    WriteDesign("a.ZVD");
    SaveLineDesign(m_folder / "marks.zvd", true);
    std::filesystem::copy_file(BrowseFixturePath("wide.dxf"), m_folder / "wide.dxf");
    // Set before the browser opens, as this is the folder it starts on.
    m_pFrame->m_settings.m_strBrowseFolder = m_folder.string();

    OpenBrowser(*m_pApp);
    CBrowseFrame& browser = *BrowserFrame(*m_pApp);
    CBrowseDoc& doc = *BrowserDocument(*m_pApp);
    CBrowseFileView& grid = *browser.GetFileView();
    EXPECT_EQ(doc.m_strFolder, m_folder.string());
    std::vector<std::string> names;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        names.push_back(doc.GetItem(i)->GetFileName());
    EXPECT_EQ(names, (std::vector<std::string>{"a.ZVD", "marks.zvd", "photo.ZVD", "wide.dxf"}));
    // The tree pane becomes 300 wide and 420 high. The width is read back from the profile, and
    // both figures from the tree's size after reopening.
    browser.m_wndSplitter->setSizes({300, 2000});
    browser.m_wndPaneSplitter->setSizes({420, 2000});
    QCoreApplication::processEvents();
    const QRect rcBrowser = browser.geometry();
    // Taken while item 0 is selected and kept for comparison with the reopened grid.
    const QImage gridShown = grid.viewport()->grab().toImage();
    // Item 0 is selected: its cell has the navy frame.
    const CDeviceRect rcFirst = doc.GetCellRect(0, grid.m_nColumns);
    // The frame lies outside the cell rectangle, so the sample is 3 pixels left of it at half
    // height.
    EXPECT_EQ(gridShown.pixelColor(rcFirst.left - 3, (rcFirst.top + rcFirst.bottom) / 2), QColor(0, 0, 128));

    CBrowsePreView& preview = *browser.GetPreView();
    // The first preview must be complete before it is grabbed, or the comparison after the click
    // would prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return preview.m_nLastItem == 0 && !doc.IsBusy(); }));
    QCoreApplication::processEvents();
    const QImage previewFirst = preview.viewport()->grab().toImage();
    const CDeviceRect rcPhoto = doc.GetCellRect(2, grid.m_nColumns);
    const QPoint ptPhoto((rcPhoto.left + rcPhoto.right) / 2, (rcPhoto.top + rcPhoto.bottom) / 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, ptPhoto);
    ASSERT_TRUE(PumpUntil([&] { return preview.m_nLastItem == 2 && !doc.IsBusy(); }));
    QCoreApplication::processEvents();
    // A different picture shows that the preview was redrawn for item 2, beyond its number having
    // changed.
    EXPECT_NE(preview.viewport()->grab().toImage(), previewFirst);

    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, ptPhoto);
    const auto& designs = m_pApp->m_pDesignTemplate->GetDocuments();
    ASSERT_EQ(designs.size(), 2u);
    const CKELMORNDoc& opened = static_cast<CDesignDocument&>(*designs.back()).GetDesign();
    EXPECT_EQ(std::filesystem::path(opened.GetPathName()), m_folder / "photo.ZVD");
    ASSERT_EQ(opened.m_page.m_objects.size(), 1u);
    const auto* pPhoto = dynamic_cast<const CImageObject*>(opened.m_page.m_objects.front().get());
    ASSERT_TRUE(pPhoto && pPhoto->m_pImage);
    EXPECT_EQ(pPhoto->m_pImage->Width(), 640);
    EXPECT_EQ(pPhoto->m_pImage->Height(), 480);
    EXPECT_EQ(pPhoto->m_nResolution, 200);
    // 640 pixels at 200 per inch are 3.2 inches, times 25.4 gives 81.28 mm; 480 pixels give 60.96
    // mm.
    EXPECT_NEAR(pPhoto->m_dWidth, 81.28, 1e-6);
    EXPECT_NEAR(pPhoto->m_dHeight, 60.96, 1e-6);

    const std::string strTreePath = m_pFrame->m_settings.m_strBrowseTree;
    // The setting follows the tree's current item. The copy is kept to compare with the profile
    // after closing.
    EXPECT_EQ(strTreePath, CBrowseTreeView::TreePathOf(*browser.GetTreeView()->currentItem()));
    const auto pictures = CachedPictures();
    // One cached thumbnail for each of the four listed designs.
    EXPECT_EQ(pictures.size(), 4u);
    // The profile is read after the browser has closed, when its place and pane sizes should be
    // stored.
    ASSERT_TRUE(CloseBrowser(*m_pApp));
    const CProfileStore& profile = m_pApp->Profile();
    // Just the presence of these values is checked; the numbers depend on the window layout.
    for (const char* pszKey : {"Left", "Top", "Right", "Bottom"})
        EXPECT_TRUE(profile.ReadValue(ProfileScope::user, "Browse\\Frame", pszKey)) << pszKey;
    for (const char* pszSection : {"Browse\\Tree", "Browse\\PreView", "Browse\\View"})
        for (const char* pszKey : {"Width", "Height"})
            EXPECT_TRUE(profile.ReadValue(ProfileScope::user, pszSection, pszKey)) << pszSection << pszKey;
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "Browse\\Tree", "Width", 0), 300);
    EXPECT_EQ(profile.GetString(ProfileScope::user, "Browse", "Browse Folder", ""), m_folder.string());
    EXPECT_EQ(profile.GetString(ProfileScope::user, "Browse", "Browse Tree", ""), strTreePath);

    // Reopened: the same place and panes on the same folder, its thumbnails from the cache.
    OpenBrowser(*m_pApp);
    CBrowseFrame& reopened = *BrowserFrame(*m_pApp);
    QCoreApplication::processEvents();
    EXPECT_EQ(reopened.geometry(), rcBrowser);
    EXPECT_EQ(reopened.GetTreeView()->size(), QSize(300, 420));
    EXPECT_EQ(BrowserDocument(*m_pApp)->m_strFolder, m_folder.string());
    // Paths and write times both match, so no thumbnail was written again.
    EXPECT_EQ(CachedPictures(), pictures);
    // The earlier picture had item 0 selected, so the reopened grid must select it again, although
    // item 2 was the last one clicked.
    EXPECT_EQ(reopened.GetFileView()->viewport()->grab().toImage(), gridShown);
}

// Follows the menus, F5 and Ctrl+B as the active window changes between the browser and the
// design, then checks the status bar, tiling and exit commands.
TEST_F(BrowserProgram, WhileTheBrowserIsActiveItsMenusAndKeysServe) {
    SaveLineDesign(m_folder / "a.zvd");
    m_pFrame->m_settings.m_strBrowseFolder = m_folder.string();
    OpenBrowser(*m_pApp);
    CBrowseDoc& doc = *BrowserDocument(*m_pApp);
    CBrowseFrame& browser = *BrowserFrame(*m_pApp);
    EXPECT_EQ(m_pFrame->MdiArea()->currentSubWindow(), &browser);
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&View", "&Window", "&Help"}));
    // Refreshes the command states for the active window before Save is checked.
    m_pFrame->UpdateCommandUI();
    EXPECT_FALSE(m_pFrame->CommandAction(ID_FILE_SAVE)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), browser.GetFileView());
    uint64_t nScan = doc.GetScanNumber();
    PressKey(*m_pFrame, Qt::Key_F5);
    // A higher scan number shows that F5 started a new scan, even if it has already ended.
    EXPECT_GT(doc.GetScanNumber(), nScan);
    ASSERT_TRUE(PumpUntil([&] { return !doc.IsBusy(); }));
    // A click in the tree leaves the grid the view that commands go to.
    CBrowseTreeView& tree = *browser.GetTreeView();
    // Clicking the item that is already current moves the focus to the tree without choosing
    // another folder.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.currentItem()).center());
    EXPECT_EQ(QApplication::focusWidget(), &tree);
    nScan = doc.GetScanNumber();
    PressKey(*m_pFrame, Qt::Key_F5);
    EXPECT_GT(doc.GetScanNumber(), nScan);
    ASSERT_TRUE(PumpUntil([&] { return !doc.IsBusy(); }));

    // The design's window: its own menus, and F5 repaints it.
    int nRedraws = 0;
    // Counts how often the redraw command fires, to tell its F5 from the browser's.
    QObject::connect(m_pFrame->CommandAction(ID_VIEW_REDRAW), &QAction::triggered, [&] { ++nRedraws; });
    m_pFrame->MdiArea()->setActiveSubWindow(m_pView->GetParentFrame());
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Edit", "&View", "&Insert", "&Draw",
                                                      "&Output", "&Window", "&Help"}));
    nScan = doc.GetScanNumber();
    PressKey(*m_pFrame, Qt::Key_F5);
    EXPECT_EQ(nRedraws, 1);
    // An unchanged scan number shows that the key did not reach the browser as well.
    EXPECT_EQ(doc.GetScanNumber(), nScan);

    // Ctrl+B brings the one browser back.
    for (int i = 0; i < 2; ++i) {
        // The first press comes from the design's window, the second with the browser already
        // active. Neither may create a second document.
        PressKey(*m_pFrame, Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(m_pFrame->MdiArea()->currentSubWindow(), &browser);
        EXPECT_EQ(m_pApp->m_pBrowseTemplate->GetDocuments().size(), 1u);
    }

    // The command toggles: the first call hides the bar and the second shows it, with the check
    // mark following both times.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_VIEW_STATUS_BAR));
    EXPECT_TRUE(m_pFrame->statusBar()->isHidden());
    EXPECT_FALSE(IsChecked(ID_VIEW_STATUS_BAR));
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(m_pFrame->statusBar()->isHidden());
    EXPECT_TRUE(IsChecked(ID_VIEW_STATUS_BAR));

    // Side by side, each the area's height.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_WINDOW_TILE_VERT));
    const QRect rcDesign = m_pView->GetParentFrame()->geometry();
    EXPECT_EQ(browser.geometry().height(), m_pFrame->MdiArea()->viewport()->height());
    EXPECT_EQ(rcDesign.height(), browser.geometry().height());
    // Either window may be on the left; they just must not overlap.
    EXPECT_TRUE(rcDesign.right() < browser.geometry().left() || browser.geometry().right() < rcDesign.left());

    // Leaving through the command must close the main frame, seen here by its no longer being
    // visible.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_APP_EXIT));
    EXPECT_FALSE(m_pFrame->isVisible());
}
