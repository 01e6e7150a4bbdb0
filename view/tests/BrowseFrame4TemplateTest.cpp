// The template picker's window: what Open, a double click, Cancel and the close box leave in the
// opener's string, Open waiting for the scan and a selection, the refused close while the folder is
// scanned, and the placement it keeps.
#include "view/BrowseFrame4Template.h"

#include "dialogs/BrowseBar.h"
#include "document/DocStringIds.h"
#include "platform/MemoryProfileStore.h"
#include "platform/qt/ControlId.h"
#include "view/BrowseFileView4Template.h"
#include "view/tests/BrowseFixture.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

namespace fs = std::filesystem;

namespace {

// One picker at a time, held by a QPointer that turns null once the window is destroyed. That is
// how the tests see a close, and why a reference returned by Open must not be used after Closes
// has succeeded.
class BrowseFrame4Template : public testing::Test {
protected:
    // A test may end with its picker still open, so the scan is stopped before the window is
    // deleted. g_bUserAbort is global and would otherwise carry over into the next test.
    void TearDown() override {
        if (m_pPicker) {
            m_pPicker->GetBrowseDoc().StopScan();
            delete m_pPicker;
        }
        g_bUserAbort = 0;
    }

    // The name may be nested, as in "program/Empty", since the missing parents are created too.
    fs::path Folder(const std::string& strName, std::initializer_list<const char*> files) {
        const fs::path folder = m_dir.Path() / strName;
        fs::create_directories(folder);
        for (const char* pszFile : files)
            SaveLineDesign(folder / pszFile);
        return folder;
    }
    // The picker over the folder, shown; its scan goes on.
    CBrowseFrame4Template& Open(const fs::path& folder, std::unique_ptr<CThumbnailRenderer> pRenderer = {}) {
        m_pPicker = new CBrowseFrame4Template(m_profile, nullptr, 117, {kIdsZvtExtension, kIdsYwsExtension});
        // The renderer has to be in place before SelectFolder starts the scan, or the first files
        // could be drawn without it.
        if (pRenderer)
            m_pPicker->GetBrowseDoc().SetRenderer(std::move(pRenderer));
        // The string belongs to the fixture and so outlives the picker, which TearDown deletes
        // before the members go.
        m_pPicker->m_pResult = &m_strResult;
        m_pPicker->SelectFolder(folder);
        m_pPicker->show();
        return *m_pPicker;
    }
    bool ScanEnds() {
        return PumpUntil([&] { return !m_pPicker->GetBrowseDoc().IsBusy(); });
    }
    QPushButton& Button(uint32_t nID) { return *FindControl<QPushButton>(*m_pPicker, static_cast<int>(nID)); }
    // Looks the item up by name, so a test need not know the list order. Call it after the scan,
    // as the rectangle depends on the current column count. An unlisted name fails the test and
    // gives (0, 0).
    QPoint CellCentre(const std::string& strName) {
        const CBrowseDoc& doc = m_pPicker->GetBrowseDoc();
        for (int i = 0; i < doc.GetItemCount(); ++i)
            if (doc.GetItem(i)->GetFileName() == strName) {
                const CDeviceRect rc = doc.GetCellRect(i, m_pPicker->GetFileView()->m_nColumns);
                return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            }
        ADD_FAILURE() << strName << " is not listed";
        return {};
    }
    // Waits for the window's destruction, not just for it to be hidden.
    bool Closes() {
        return PumpUntil([&] { return m_pPicker.isNull(); });
    }

    // The application comes first because widgets need one, and m_dir stands before m_cacheHome,
    // whose value is built from its path.
    QApplication& m_app = TestApp();
    CTempDir m_dir;
    // Keeps the thumbnails in the temporary folder, so that no test meets entries left by another
    // run.
    CScopedVariable m_cacheHome{"XDG_CACHE_HOME", (m_dir.Path() / "cache").c_str()};
    // Shared by the pickers of one test, which lets a second one find the placement the first one
    // stored.
    CMemoryProfileStore m_profile;
    QPointer<CBrowseFrame4Template> m_pPicker;
    // No file path and not empty, so a picker that writes nothing can be told from one that writes
    // an empty string.
    std::string m_strResult = "untouched";
};

} // namespace

TEST_F(BrowseFrame4Template, OpenAndADoubleClickLeaveTheFullPathCancelAndTheCloseBoxLeaveItEmpty) {
    // "Bag.YWS" shows that the extension's case does not matter. "design.zvd" has neither of the
    // picker's extensions, which leaves three items of the four files.
    const fs::path folder = Folder("Templates", {"Heart.zvt", "Star.zvt", "Bag.YWS", "design.zvd"});
    enum How { open, doubleClick, cancel, closeBox };
    const struct {
        How how;
        std::string strResult;
    } cases[] = {{open, (folder / "Star.zvt").string()},
                 {doubleClick, (folder / "Star.zvt").string()},
                 {cancel, ""},
                 {closeBox, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The case before may have left a path here, and closing the window does not overwrite the
        // string, as the next test shows with "untouched".
        m_strResult.clear();
        CBrowseFrame4Template& picker = Open(folder);
        EXPECT_EQ(picker.objectName(), "117");
        EXPECT_EQ(picker.windowTitle(), "Templates");
        EXPECT_EQ(picker.windowModality(), Qt::ApplicationModal);
        ASSERT_TRUE(ScanEnds());
        ASSERT_EQ(picker.GetBrowseDoc().GetItemCount(), 3) << "the designs are not listed";
        QWidget* pGrid = picker.GetFileView()->viewport();
        QTest::mouseClick(pGrid, Qt::LeftButton, {}, CellCentre("Star.zvt"));
        // m_nSelected is the number of selected items, not an index.
        EXPECT_EQ(picker.GetBrowseDoc().m_nSelected, 1);
        switch (c.how) {
        case open:
            QTest::mouseClick(&Button(CBrowseBar::ID_BROWSE_OPEN), Qt::LeftButton);
            break;
        case doubleClick:
            QTest::mouseDClick(pGrid, Qt::LeftButton, {}, CellCentre("Star.zvt"));
            break;
        case cancel:
            QTest::mouseClick(&Button(CBrowseBar::ID_BROWSE_CANCEL), Qt::LeftButton);
            break;
        case closeBox:
            EXPECT_TRUE(picker.close());
            break;
        }
        // An assertion, because the next round would otherwise replace the pointer to a picker
        // that is still alive. From here on the reference is dangling.
        ASSERT_TRUE(Closes()) << "the picker is destroyed, which ends its opener's wait";
        EXPECT_EQ(m_strResult, c.strResult);
    }
}

TEST_F(BrowseFrame4Template, OpenWaitsForTheScanAndAnItemAndTheWindowStaysWhileTheScanRuns) {
    const fs::path folder = Folder("Templates", {"a.zvt", "b.zvt", "c.zvt"});
    auto pRenderer = std::make_unique<CHoldingRenderer>((folder / "b.zvt").string());
    // Taken before the move, since the document owns the renderer afterwards.
    CHoldingRenderer& renderer = *pRenderer;
    CBrowseFrame4Template& picker = Open(folder, std::move(pRenderer));
    // Once the renderer holds at b.zvt the scan cannot finish by itself, so the checks below do
    // not race with its end.
    ASSERT_TRUE(PumpUntil([&] { return renderer.m_bHolding.load(); }));
    EXPECT_FALSE(picker.IsOpenEnabled());
    EXPECT_FALSE(Button(CBrowseBar::ID_BROWSE_OPEN).isEnabled());
    EXPECT_TRUE(Button(CBrowseBar::ID_BROWSE_CANCEL).isEnabled());
    EXPECT_FALSE(picker.close());
    QTest::mouseClick(&Button(CBrowseBar::ID_BROWSE_CANCEL), Qt::LeftButton);
    // Gives a deletion that was merely queued the time to happen before the pointer is checked.
    QTest::qWait(20);
    ASSERT_FALSE(m_pPicker.isNull()) << "neither Cancel nor the close box ends a scan";

    // Escape stops the scan; the first item stays selected.
    QTest::keyClick(picker.GetFileView(), Qt::Key_Escape);
    ASSERT_TRUE(ScanEnds());
    EXPECT_TRUE(renderer.m_bSawStop);
    // Polled, as the button may be updated a little after the scan has ended.
    EXPECT_TRUE(PumpUntil([&] { return Button(CBrowseBar::ID_BROWSE_OPEN).isEnabled(); }));
    EXPECT_TRUE(picker.close());
    EXPECT_TRUE(Closes());
    // Open was enabled but not pressed, so the close has written nothing.
    EXPECT_EQ(m_strResult, "untouched");
}

TEST_F(BrowseFrame4Template, AnEmptyFolderLeavesOpenDisabledAndAMissingOneListsItsParent) {
    const fs::path parent = Folder("program", {"Loose.zvt"});
    // The folder exists but holds no file the picker lists. It stays empty and does not fall back
    // to its parent, where Loose.zvt lies.
    const fs::path empty = Folder("program/Empty", {"design.zvd"});
    CBrowseFrame4Template& picker = Open(empty);
    ASSERT_TRUE(ScanEnds());
    EXPECT_EQ(picker.GetBrowseDoc().GetItemCount(), 0);
    EXPECT_FALSE(Button(CBrowseBar::ID_BROWSE_OPEN).isEnabled());
    EXPECT_TRUE(Button(CBrowseBar::ID_BROWSE_CANCEL).isEnabled());
    QTest::mouseClick(&Button(CBrowseBar::ID_BROWSE_CANCEL), Qt::LeftButton);
    ASSERT_TRUE(Closes());

    // "Templates" was not created below program, so program itself is listed, with its one
    // template.
    CBrowseFrame4Template& missing = Open(parent / "Templates");
    ASSERT_TRUE(ScanEnds());
    ASSERT_EQ(missing.GetBrowseDoc().GetItemCount(), 1);
    EXPECT_EQ(missing.GetBrowseDoc().GetItem(0)->m_strPath, (parent / "Loose.zvt").string());
    // Enabled without a click, because the first item is selected when the scan ends.
    EXPECT_TRUE(Button(CBrowseBar::ID_BROWSE_OPEN).isEnabled());
}

TEST_F(BrowseFrame4Template, ItOpensThreeCellsByTwoIsNeverBelow260AndReopensWhereItWasLeft) {
    const fs::path folder = Folder("Templates", {"a.zvt"});
    CBrowseFrame4Template& picker = Open(folder);
    const CBrowseDoc& doc = picker.GetBrowseDoc();
    EXPECT_EQ(picker.width(),
              picker.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 3 * doc.m_nCellWidth + 26);
    EXPECT_EQ(picker.GetFileView()->height(), 2 * doc.m_nCellHeight + 16);
    // One pixel too small both ways, so the window's minimum must bring it back to 260 by 260.
    picker.resize(259, 259);
    EXPECT_EQ(picker.size(), QSize(260, 260));

    // The stored right and bottom edges are exclusive: 130 + 500 = 630 and 90 + 420 = 510, one
    // more than QRect::right() and bottom() would give.
    const QRect rcLeft(130, 90, 500, 420);
    picker.setGeometry(rcLeft);
    // The close would be refused while the scan runs, and the placement is looked up after the
    // close.
    ASSERT_TRUE(ScanEnds());
    picker.close();
    ASSERT_TRUE(Closes());
    EXPECT_EQ(m_profile.GetInt(ProfileScope::user, "Browse\\FrameTemplate", "Right", 0), 630);
    EXPECT_EQ(m_profile.GetInt(ProfileScope::user, "Browse\\FrameTemplate", "Bottom", 0), 510);
    CBrowseFrame4Template& reopened = Open(folder);
    EXPECT_EQ(reopened.geometry(), rcLeft);
}
