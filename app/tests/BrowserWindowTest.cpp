// The thumbnail browser's window in the running program without a design: where it opens and how
// large its panes are for the profile it finds, its refusal to close while it scans, the scan that
// Preferences stops, and random profiles that always give a browser.

#include "app/DesignDocument.h"
#include "app/SplashWnd.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/OpenBrowser.h"
#include "common/SettingsContext.h"
#include "dialogs/OptGenericDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "platform/qt/CommandIds.h"
#include "view/BrowseCommands.h"
#include "view/BrowseFileView.h"
#include "view/BrowsePlaces.h"
#include "view/BrowsePreView.h"
#include "view/BrowseTreeView.h"
#include "view/tests/BrowseFixture.h"

#include <QMdiArea>
#include <QSplitter>
#include <gtest/gtest.h>
#include <random>

namespace {

// Fixture that starts the program without a design and drives its browser through the main frame's
// commands. The tests write the profile or the settings first and open the browser afterwards,
// because placement and folder are read from there.
class BrowserWindow : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        m_pApp = std::make_unique<CMainApp>(std::vector<std::string>{}, "VOLTARI",
                                            std::make_unique<CDesignFactory>());
        ASSERT_TRUE(m_pApp->InitInstance());
        m_pFrame = m_pApp->MainFrame();
        ASSERT_TRUE(PumpUntil([&] { return m_pFrame->isVisible(); }));
        if (CSplashWnd::Current())
            QTest::keyClick(m_pFrame, Qt::Key_Escape);
        // Room for the panes' default sizes.
        m_pFrame->resize(1400, 1200);
        // The resize reaches the MDI area through the event loop, so the new height has to be
        // waited for. The default tree is already 500 high, and the preview below it needs room
        // too.
        ASSERT_TRUE(PumpUntil([&] { return Area().height() > 900; }));
    }
    // The flag is global and outlives the fixture, so a stop left by one test would still be set
    // in the next.
    void TearDown() override { g_bUserAbort = 0; }

    QSize Area() const { return m_pFrame->MdiArea()->viewport()->size(); }
    CProfileStore& Profile() const { return m_pApp->Profile(); }
    // The profile keeps the four edges of the frame, not its size: 20, 30, 820, 730 stands for a
    // frame of 800 by 700 at (20, 30).
    void WriteFrame(int nLeft, int nTop, int nRight, int nBottom) {
        for (const auto& [pszKey, nValue] : {std::pair{"Left", nLeft}, std::pair{"Top", nTop},
                                             std::pair{"Right", nRight}, std::pair{"Bottom", nBottom}})
            Profile().WriteInt("Browse\\Frame", pszKey, nValue);
    }
    void WritePanes(QSize tree, QSize preview, QSize grid) {
        for (const auto& [pszSection, size] :
             {std::pair{"Browse\\Tree", tree}, std::pair{"Browse\\PreView", preview},
              std::pair{"Browse\\View", grid}}) {
            Profile().WriteInt(pszSection, "Width", size.width());
            Profile().WriteInt(pszSection, "Height", size.height());
        }
    }
    // Dereferences what BrowserFrame finds, so a browser must be open when this is called.
    CBrowseFrame& Browser() const { return *BrowserFrame(*m_pApp); }
    // A browser on a folder of three designs, scanning it again with the second held.
    CHoldingRenderer& HoldScan() {
        const std::filesystem::path folder = m_env.Path() / "designs";
        std::filesystem::create_directory(folder);
        for (const char* pszName : {"a.zvd", "b.zvd", "c.zvd"})
            SaveLineDesign(folder / pszName);
        m_pFrame->m_settings.m_strBrowseFolder = folder.string();
        OpenBrowser(*m_pApp);
        CBrowseDoc& doc = *BrowserDocument(*m_pApp);
        auto pRenderer = std::make_unique<CHoldingRenderer>((folder / "b.zvd").string());
        // Taken before the pointer moves into the document. The reference holds only as long as
        // the document keeps this renderer, so tests read it before they close the browser.
        CHoldingRenderer& renderer = *pRenderer;
        doc.SetRenderer(std::move(pRenderer));
        // Changed, so that F5 draws it again.
        Touch(folder / "b.zvd");
        // EXPECT and not ASSERT here, because a fatal assertion can return only from a void
        // function and this one returns a reference.
        EXPECT_TRUE(m_pFrame->DispatchCommand(ID_THUMBNAIL_CHANGE));
        EXPECT_TRUE(PumpUntil([&] { return renderer.m_bHolding.load(); }));
        return renderer;
    }
    // The frame on screen, with its panes laid out.
    void ExpectPlacement(const QRect& rcFrame, const QSize& tree, const std::string& strRow) {
        CBrowseFrame& browser = Browser();
        // Pane sizes mean nothing until the splitters have been laid out; the extra round of
        // events after this lets pending layout work finish.
        ASSERT_TRUE(PumpUntil([&] { return browser.isVisible() && browser.GetTreeView()->isVisible(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(browser.geometry(), rcFrame) << strRow;
        EXPECT_EQ(browser.GetTreeView()->size(), tree) << strRow;
        EXPECT_EQ(browser.GetPreView()->width(), tree.width()) << strRow;
        // The outer splitter's handle width also serves for the inner one, so the sums below need
        // both handles to be equally wide. With a tree 400 high and a handle of 5, the preview
        // would start at 405.
        const int nHandle = browser.m_wndSplitter->handleWidth();
        // The preview and the grid take the rest.
        EXPECT_EQ(browser.GetPreView()->y(), tree.height() + nHandle) << strRow;
        EXPECT_EQ(browser.GetPreView()->height(),
                  browser.m_wndPaneSplitter->height() - tree.height() - nHandle)
            << strRow;
        EXPECT_EQ(browser.GetFileView()->width(), browser.m_wndSplitter->width() - tree.width() - nHandle)
            << strRow;
    }

    CAppTestEnvironment m_env;
    // Initialised from m_env, which must therefore stay declared before it. Members go in reverse
    // order, so the program is destroyed while its folder and HOME are still in place.
    CScopedVariable m_home{"HOME", (m_env.Path() / "home").c_str()};
    std::unique_ptr<CMainApp> m_pApp;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(BrowserWindow, ItOpensWhereTheProfileLeftItWhileThatLiesInTheArea) {
    // The first run: the whole area, the default panes, the program folder.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_THUMBNAIL_BROWSER));
    ExpectPlacement(QRect(QPoint(0, 0), Area()), {240, 500}, "no profile");
    const std::string strProgramFolder = NormalFolderPath(GetSettingsContext().m_programFolder).string();
    EXPECT_EQ(BrowserDocument(*m_pApp)->m_strFolder, strProgramFolder);
    EXPECT_EQ(Browser().windowTitle().toStdString(), "Thumbnails - " + strProgramFolder);
    // The browser has to be closed before the rows below, so that the next command opens a new one
    // from the profile.
    ASSERT_TRUE(CloseBrowser(*m_pApp));

    const QSize area = Area();
    // m_frame holds left, top, right and bottom as the profile does, while m_rcPlaced is built
    // from position and size.
    struct CRow {
        const char* m_pszName;
        std::array<int, 4> m_frame;
        QRect m_rcPlaced;
        QSize m_tree;
    };
    const QRect rcDefault(QPoint(0, 0), area);
    // A left, top or right edge outside the area discards the stored frame and the stored panes
    // together. A bottom edge may lie outside: top 10 and bottom height + 50 give a frame of
    // height + 40.
    const CRow rows[] = {
        {"right beyond the area", {0, 0, area.width() + 1, 400}, rcDefault, {240, 500}},
        {"left of the area", {-1, 0, 600, 400}, rcDefault, {240, 500}},
        {"above the area", {0, -5, 600, 400}, rcDefault, {240, 500}},
        {"top not set", {20, -9999, 600, 400}, rcDefault, {240, 500}},
        {"inside", {20, 30, 820, 730}, {20, 30, 800, 700}, {300, 400}},
        {"bottom beyond the area",
         {0, 10, area.width(), area.height() + 50},
         {0, 10, area.width(), area.height() + 40},
         {300, 400}},
    };
    for (const CRow& row : rows) {
        WriteFrame(row.m_frame[0], row.m_frame[1], row.m_frame[2], row.m_frame[3]);
        // The preview and grid sizes written here do not fit the frame on purpose of the check
        // below: only the tree's size is expected back, and the other two panes fill what is left.
        WritePanes({300, 400}, {300, 200}, {500, 700});
        ASSERT_TRUE(m_pFrame->DispatchCommand(ID_THUMBNAIL_BROWSER));
        // The tree's width tells the two outcomes apart: 300 comes from the profile, 240 is the
        // default.
        EXPECT_EQ(Browser().m_bPlacementRestored != 0, row.m_tree.width() == 300) << row.m_pszName;
        ExpectPlacement(row.m_rcPlaced, row.m_tree, row.m_pszName);
        ASSERT_TRUE(CloseBrowser(*m_pApp));
        // Its own placement and panes, as it closed.
        EXPECT_EQ(Profile().GetInt(ProfileScope::user, "Browse\\Frame", "Left", 0), row.m_rcPlaced.left());
        // QRect::right() would be one too small, since Qt counts the last pixel inside. For the
        // row "inside" the profile must hold 20 + 800 = 820, not 819.
        EXPECT_EQ(Profile().GetInt(ProfileScope::user, "Browse\\Frame", "Right", 0),
                  row.m_rcPlaced.left() + row.m_rcPlaced.width());
        // In the rows that fell back to the defaults this shows that closing replaces the stored
        // 300 by 400 with 240 by 500.
        EXPECT_EQ(Profile().GetInt(ProfileScope::user, "Browse\\Tree", "Width", 0), row.m_tree.width());
        EXPECT_EQ(Profile().GetInt(ProfileScope::user, "Browse\\Tree", "Height", 0), row.m_tree.height());
    }
}

TEST_F(BrowserWindow, WhileItScansNeitherItNorTheProgramCloses) {
    CHoldingRenderer& renderer = HoldScan();
    CBrowseDoc& doc = *BrowserDocument(*m_pApp);

    EXPECT_FALSE(Browser().close());
    // The main frame must refuse as well, since closing the program would take the scanning
    // browser with it.
    EXPECT_FALSE(m_pFrame->close());
    EXPECT_TRUE(Browser().isVisible());
    EXPECT_TRUE(m_pFrame->isVisible());

    // Escape in the tree stops the scan.
    QTest::keyClick(Browser().GetTreeView(), Qt::Key_Escape);
    // The key press only asks for the stop; the scan ends later, while events are being handled.
    ASSERT_TRUE(PumpUntil([&] { return !doc.IsBusy(); }));
    EXPECT_TRUE(renderer.m_bSawStop);
    EXPECT_TRUE(CloseBrowser(*m_pApp));
    // The same call was refused above, so the refusal hung on the scan alone.
    EXPECT_TRUE(m_pFrame->close());
}

TEST_F(BrowserWindow, PreferencesStopsARunningScanBeforeItTakesItsValues) {
    CHoldingRenderer& renderer = HoldScan();
    const CBrowseDoc& doc = *BrowserDocument(*m_pApp);
    // The last argument false cancels the dialog. The answer is set up before the command because
    // the command does not return until the modal dialog is closed.
    AnswerModalDialog(
        COptGenericDlg::kDialogId, [](QDialog&) {}, false);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_PREFERENCES));
    // A cancelled dialog leaves the scan running, which also keeps it available for the second
    // half.
    EXPECT_TRUE(doc.IsScanning());
    // No control is changed here either, so OK by itself is enough to stop the scan.
    AnswerModalDialog(
        COptGenericDlg::kDialogId, [](QDialog&) {}, true);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_PREFERENCES));
    // Checked without pumping events first: the scan must be over by the time the command returns.
    EXPECT_FALSE(doc.IsScanning());
    EXPECT_TRUE(renderer.m_bSawStop);
}

TEST_F(BrowserWindow, RandomTreePathsAndPlacementsAlwaysOpenABrowser) {
    // The fixed seed repeats the same raw numbers on each run, though the distribution may turn
    // them into other values with another standard library.
    std::mt19937 random(58);
    std::filesystem::create_directories(m_env.Path() / "home/designs");
    // Real folder names mixed with separators, an empty piece, a parent step and a byte that is
    // not valid UTF-8.
    const std::vector<std::string> pieces{"File System", "Home", "designs", "|",   "\\", "",
                                          "..",          "/",    "x",       "\xff"};
    const auto pick = [&random](int nLow, int nHigh) {
        return std::uniform_int_distribution<int>(nLow, nHigh)(random);
    };
    // One edge in five is -9999, one in five is drawn from the whole int range, and the rest lie
    // between -50 and 1500. Two edges from the whole range can be further apart than an int can
    // hold.
    const auto side = [&]() {
        switch (pick(0, 4)) {
        case 0:
            return -9999;
        case 1:
            return pick(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        default:
            return pick(-50, 1500);
        }
    };
    for (int nRound = 0; nRound < 30; ++nRound) {
        std::string strTree;
        for (int n = pick(0, 6); n > 0; --n)
            strTree += pieces[static_cast<size_t>(pick(0, static_cast<int>(pieces.size()) - 1))];
        m_pFrame->m_settings.m_strBrowseTree = strTree;
        // C++ leaves the order of evaluating arguments open, so which edge gets which number may
        // differ between compilers.
        WriteFrame(side(), side(), side(), side());
        WritePanes({side(), side()}, {side(), side()}, {side(), side()});
        ASSERT_TRUE(m_pFrame->DispatchCommand(ID_THUMBNAIL_BROWSER)) << strTree;
        ASSERT_TRUE(BrowserFrame(*m_pApp)) << strTree;
        EXPECT_TRUE(Browser().isVisible()) << strTree;
        // The browser refuses to close while it scans, so CloseBrowser has to wait for this.
        ASSERT_TRUE(PumpUntil([&] { return !BrowserDocument(*m_pApp)->IsBusy(); }));
        ASSERT_TRUE(CloseBrowser(*m_pApp)) << strTree;
    }
}
