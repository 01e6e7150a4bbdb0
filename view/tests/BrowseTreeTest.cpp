// The browser's folder tree: its places from the test's own home, user folders and a volume, the
// folders listed under an item once, the walks by path and by item texts and what only their last
// selection loads, and the tree path that keeps any folder name.

#include "view/BrowseTreeItem.h"
#include "view/BrowseTreePath.h"
#include "view/BrowseTreeView.h"
#include "view/BrowseTreeView4Template.h"
#include "view/ThumbnailCache.h"
#include "view/tests/BrowseFixture.h"

#include <QMouseEvent>
#include <fstream>
#include <random>

namespace {

// Builds a small home and two volumes in the test's folder, and a tree and a grid on one document
// with a fake host. A test walks or clicks the tree, then reads the result from the rendered
// names, the document and what the host was told.
class BrowseTree : public BrowseTest {
protected:
    void SetUp() override {
        BrowseTest::SetUp();
        // Designs and designs side by side differ only in case, and a|b and c\d contain the two
        // characters that a tree path has to escape.
        for (const char* pszFolder :
             {"home/designs/cards", "home/work/Designs", "home/work/designs", "home/a|b/c\\d", "home/.dot",
              "home/Desk", "home/Docs", "home/Pics", "usb/x", "card"})
            std::filesystem::create_directories(m_dir.Path() / pszFolder);
        for (const char* pszDesign : {"designs/d.zvd", "designs/cards/c.zvd", "work/Designs/D.zvd",
                                      "work/designs/d.zvd", "a|b/c\\d/e.zvd", "file.zvd"})
            SaveLineDesign(Home() / pszDesign);
        SaveLineDesign(m_dir.Path() / "usb/x/x.zvd");
        // One link leads to a folder and is listed as one; the other leads nowhere and must not
        // appear.
        std::filesystem::create_directory_symlink(Home() / "designs", Home() / "link");
        std::filesystem::create_directory_symlink(Home() / "missing", Home() / "dangling");
        WriteUserDirs("Desk", "Docs", "Pics");

        auto pRenderer = std::make_unique<CCountingRenderer>();
        m_pRenderer = pRenderer.get();
        m_doc.SetRenderer(std::move(pRenderer));
        // Every scan renders, so that the counts tell which folders were scanned.
        m_doc.SetCache(nullptr);
        // The places come from the volumes below instead of the machine's own mounts. This has to
        // be set before the tree is filled.
        m_tree.m_fnPlaces = [this] { return BrowsePlaces(m_volumes); };
        m_tree.SetHost(&m_host);
        m_grid.SetHost(&m_host);
        m_tree.AttachToDocument(m_doc);
        m_tree.resize(300, 500);
        m_tree.show();
        m_tree.OnInitialUpdate();
    }

    std::filesystem::path Home() const { return m_dir.Path() / "home"; }
    // Opening the file for writing replaces what was there, so a later call changes the user
    // folders. An empty name yields $HOME/, which is the home itself.
    void WriteUserDirs(const char* pszDesktop, const char* pszDocuments, const char* pszPictures) {
        std::filesystem::create_directories(m_dir.Path() / "config");
        std::ofstream(m_dir.Path() / "config/user-dirs.dirs")
            << "XDG_DESKTOP_DIR=\"$HOME/" << pszDesktop << "\"\nXDG_DOCUMENTS_DIR=\"$HOME/" << pszDocuments
            << "\"\nXDG_PICTURES_DIR=\"$HOME/" << pszPictures << "\"\n";
    }
    std::vector<std::string> Texts(const std::vector<CBrowseTreeItem*>& items) const {
        std::vector<std::string> texts;
        for (const CBrowseTreeItem* pItem : items)
            texts.push_back(pItem->text(0).toStdString());
        return texts;
    }
    // The cast relies on the tree holding no top-level items of another type.
    std::vector<CBrowseTreeItem*> TopItems() const {
        std::vector<CBrowseTreeItem*> items;
        for (int i = 0; i < m_tree.topLevelItemCount(); ++i)
            items.push_back(static_cast<CBrowseTreeItem*>(m_tree.topLevelItem(i)));
        return items;
    }
    CBrowseTreeItem* Current() const { return static_cast<CBrowseTreeItem*>(m_tree.currentItem()); }
    // The files the walk's scans rendered, once they are done.
    std::vector<std::string> Rendered() {
        // Waiting comes first, because names taken during a scan would be incomplete. Taking them
        // also clears them for the next step.
        EXPECT_TRUE(ScanEnds());
        return m_pRenderer->TakeNames();
    }

    // Members are made in order of declaration, so both variables point into the test's folder
    // before the tree exists.
    CScopedVariable m_home{"HOME", (m_dir.Path() / "home").c_str()};
    CScopedVariable m_config{"XDG_CONFIG_HOME", (m_dir.Path() / "config").c_str()};
    // Of these four only USB becomes a place under its own name. The card, the home and the root
    // are left out as volumes; the root is reached through File System.
    std::vector<CMountedVolume> m_volumes{
        {m_dir.Path() / "usb", "/dev/sdz1", "USB", true},
        {m_dir.Path() / "card", "/dev/sdy1", "Card", false},
        {m_dir.Path() / "home", "tmpfs", "Memory", true},
        {"/", "/dev/sda1", "Root", true},
    };
    CFakeBrowseHost m_host;
    CCountingRenderer* m_pRenderer = nullptr;
    CBrowseTreeView m_tree;
};

} // namespace

TEST_F(BrowseTree, ThePlacesComeInOrderEachWhenItsFolderExists) {
    // The labels are fixed and do not follow the folder names: Desk appears as Desktop, and Pics
    // as Pictures.
    EXPECT_EQ(Texts(TopItems()),
              (std::vector<std::string>{"Home", "Desktop", "Documents", "Pictures", "File System", "USB"}));
    const std::vector<std::filesystem::path> folders{
        Home(), Home() / "Desk", Home() / "Docs", Home() / "Pics", "/", m_dir.Path() / "usb"};
    for (size_t i = 0; i < folders.size(); ++i)
        EXPECT_EQ(TopItems()[i]->GetFolder(), folders[i]) << i;

    // A user folder that is the home itself, or that is not there, is left out.
    WriteUserDirs("", "Docs", "Gone");
    // Filling again reads the user folders anew and replaces the former items instead of adding to
    // them.
    m_tree.FillTree();
    EXPECT_EQ(Texts(TopItems()), (std::vector<std::string>{"Home", "Documents", "File System", "USB"}));
}

TEST_F(BrowseTree, AnItemListsItsFoldersOnceSortedWithoutFilesOrDotFolders) {
    CBrowseTreeItem& home = *TopItems().front();
    // Expanding is what makes an item read its folder.
    home.setExpanded(true);
    // The order ignores case: designs precedes Desk because i comes before k, where sorting by
    // bytes would put the capitals first. The dot folder, the file and the dangling link are
    // missing.
    EXPECT_EQ(Texts(home.Children()),
              (std::vector<std::string>{"a|b", "designs", "Desk", "Docs", "link", "Pics", "work"}));
    const CBrowseTreeItem& work = *home.Children().back();
    EXPECT_EQ(work.childCount(), 0);
    // An item not yet read has no children but still shows its button, as the user could not open
    // it otherwise.
    EXPECT_EQ(work.childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    std::filesystem::create_directory(Home() / "later");
    home.setExpanded(false);
    home.setExpanded(true);
    // The folder made after the first listing does not appear: closing and opening an item does
    // not read it again, so the count stays at 7.
    EXPECT_EQ(home.childCount(), 7);

    // A folder that cannot be read (here: gone since) lists nothing and loses its button.
    std::filesystem::remove_all(Home() / "work");
    home.Children().back()->setExpanded(true);
    EXPECT_EQ(work.childCount(), 0);
    EXPECT_EQ(work.childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// A walk makes each level on its way the current item, yet only the folder at its end may be
// scanned. Otherwise a deep path would start a scan for each level.
TEST_F(BrowseTree, AWalkSelectsEachLevelAndOnlyItsLastFolderLoads) {
    std::vector<std::string> selections;
    // The signal passes null when the selection is cleared, which is noted here as a dash.
    QObject::connect(&m_tree, &QTreeWidget::currentItemChanged, [&](QTreeWidgetItem* pItem) {
        selections.push_back(pItem ? pItem->text(0).toStdString() : "-");
    });
    m_tree.SelectFolder(Home() / "designs" / "cards");
    // The dash before the second cards is needed because Qt reports only a change of the current
    // item. Already being current, cards must be cleared before it can be announced again as the
    // selection that loads.
    EXPECT_EQ(selections, (std::vector<std::string>{"Home", "designs", "cards", "-", "cards"}));
    // d.zvd lies in designs, which the walk passed through; its absence shows that this level was
    // not loaded.
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"c.zvd"}));
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"c.zvd"}));
    EXPECT_EQ(m_doc.GetTitle(), "Thumbnails - " + (Home() / "designs/cards").string());
    EXPECT_EQ(m_host.m_strFolder, (Home() / "designs/cards").string());
    EXPECT_EQ(m_host.m_strTreePath, "Home|designs|cards");
    EXPECT_TRUE(m_tree.m_bReady);
    EXPECT_TRUE(Current()->parent()->isExpanded());

    // From now on a selection by the user loads too.
    m_tree.setCurrentItem(Current()->parent());
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"d.zvd"}));
    EXPECT_EQ(m_host.m_strTreePath, "Home|designs");
}

TEST_F(BrowseTree, WalksEndOnTheDeepestFolderTheyFind) {
    struct CWalk {
        bool m_bByText;
        std::string m_strTarget; // below the test's folder, or a tree path
        std::string m_strSelected;
        std::vector<std::string> m_rendered;
        std::string m_strTreePath;
    };
    // A walk by path matches case exactly and takes the nearer place, so usb/x is found under USB
    // and not under File System. A walk by text accepts another case, yet finds Designs beside
    // designs. It stops at the first text it cannot find: after gone, cards is not looked for in
    // designs, although it is there.
    const CWalk walks[] = {
        {false, "home/designs/gone", "home/designs", {"d.zvd"}, "Home|designs"},
        {false, "home/work/Designs", "home/work/Designs", {"D.zvd"}, "Home|work|Designs"},
        {false, "home/work/designs/", "home/work/designs", {"d.zvd"}, "Home|work|designs"},
        {false, "usb/x", "usb/x", {"x.zvd"}, "USB|x"},
        {false, "home/a|b/c\\d", "home/a|b/c\\d", {"e.zvd"}, "Home|a\\|b|c\\\\d"},
        {true, "Home|a\\|b|c\\\\d", "home/a|b/c\\d", {"e.zvd"}, "Home|a\\|b|c\\\\d"},
        {true, "home|DESIGNS|cards", "home/designs/cards", {"c.zvd"}, "Home|designs|cards"},
        {true, "HOME|work|Designs", "home/work/Designs", {"D.zvd"}, "Home|work|Designs"},
        {true, "Home|designs|gone|cards", "home/designs", {"d.zvd"}, "Home|designs"},
    };
    for (const CWalk& walk : walks) {
        // Cleared for each row, so that a path left by the row before cannot pass for this one's.
        m_host.m_strTreePath.clear();
        if (walk.m_bByText)
            m_tree.SelectFolderByText(walk.m_strTarget);
        else
            m_tree.SelectFolder((m_dir.Path() / walk.m_strTarget).string());
        // A failed walk leaves no current item, so this has to end the test before the next line
        // uses it.
        ASSERT_TRUE(Current()) << walk.m_strTarget;
        EXPECT_EQ(Current()->GetFolder(), m_dir.Path() / walk.m_strSelected) << walk.m_strTarget;
        // The exact list also shows that no level on the way was scanned.
        EXPECT_EQ(Rendered(), walk.m_rendered) << walk.m_strTarget;
        EXPECT_EQ(m_host.m_strTreePath, walk.m_strTreePath) << walk.m_strTarget;
    }
}

TEST_F(BrowseTree, AnEmptyOrRelativePathSelectsNothingAndEmptiesTheGrid) {
    for (const char* pszPath : {"", "home/designs"}) {
        // Each round starts from a loaded folder, so that the empty grid afterwards comes from the
        // path under test.
        m_tree.SelectFolder(Home() / "designs");
        ASSERT_EQ(Rendered(), (std::vector<std::string>{"d.zvd"}));
        m_host.m_strTreePath.clear();
        m_tree.SelectFolder(pszPath);
        EXPECT_FALSE(Current()) << pszPath;
        EXPECT_EQ(m_doc.GetItemCount(), 0) << pszPath;
        EXPECT_TRUE(m_doc.m_strFolder.empty()) << pszPath;
        EXPECT_TRUE(Rendered().empty()) << pszPath;
        // A walk that selects nothing must not report a tree path to the host either.
        EXPECT_TRUE(m_host.m_strTreePath.empty()) << pszPath;
    }
    // No place matches the first text, so there is no deeper folder to end on, unlike a path that
    // fails further down.
    m_tree.SelectFolderByText("Nowhere|designs");
    EXPECT_FALSE(Current());
    EXPECT_EQ(m_doc.GetItemCount(), 0);
}

TEST_F(BrowseTree, ARightClickChangesNothing) {
    m_tree.SelectFolder(Home());
    ASSERT_TRUE(ScanEnds());
    // Drops the names rendered for the home, so that the check after the clicks sees only what the
    // clicks caused.
    m_pRenderer->TakeNames();
    const std::string strTitle = m_doc.GetTitle();
    Current()->setExpanded(true);
    // Index 1 follows from the sorted listing, where a|b comes first; the next line guards that
    // assumption.
    CBrowseTreeItem* pDesigns = Current()->Children()[1];
    ASSERT_EQ(pDesigns->text(0), "designs");
    // visualItemRect is in viewport coordinates, so the clicks go to the viewport and not to the
    // tree widget.
    const QPoint pt = m_tree.visualItemRect(pDesigns).center();
    QTest::mouseClick(m_tree.viewport(), Qt::RightButton, {}, pt);
    // The double click is tried as well, since with the left button it would open the item and so
    // read its folder.
    QTest::mouseDClick(m_tree.viewport(), Qt::RightButton, {}, pt);
    QCoreApplication::processEvents();
    EXPECT_EQ(Current()->GetFolder(), Home());
    EXPECT_EQ(m_doc.GetTitle(), strTitle);
    EXPECT_EQ(m_doc.m_strFolder, Home().string());
    EXPECT_FALSE(pDesigns->IsListed());
    EXPECT_TRUE(Rendered().empty());

    // A left click is the user's selection.
    QTest::mouseClick(m_tree.viewport(), Qt::LeftButton, {}, pt);
    EXPECT_EQ(Current(), pDesigns);
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"d.zvd"}));
}

// The picker's tree drives the same document as the main one. It loads and reports the folder to
// the host, but must leave the title and the kept tree path alone.
TEST_F(BrowseTree, ThePickersTreeLoadsButNeitherTitlesNorKeepsItsWay) {
    CBrowseTreeView4Template picker;
    picker.m_fnPlaces = m_tree.m_fnPlaces;
    picker.SetHost(&m_host);
    picker.AttachToDocument(m_doc);
    picker.OnInitialUpdate();
    // Set before the walk, so that a tree that titles the document would overwrite it.
    m_doc.SetTitle("Templates");
    picker.SelectFolder(Home() / "designs");
    EXPECT_EQ(Rendered(), (std::vector<std::string>{"d.zvd"}));
    EXPECT_EQ(m_host.m_strFolder, (Home() / "designs").string());
    EXPECT_EQ(m_doc.GetTitle(), "Templates");
    EXPECT_TRUE(m_host.m_strTreePath.empty());
}

TEST(BrowseTreePath, TextsWithBarsAndBackslashesComeBackAsTheyWere) {
    struct CCase {
        std::vector<QString> m_texts;
        std::string m_strPath;
    };
    // A bar inside a text becomes \| and a backslash is doubled, which leaves a bare bar as the
    // separator. A single empty text joins to an empty path, and that path splits back into one
    // empty text, not into none.
    for (const CCase& row : {CCase{{"Home", "designs"}, "Home|designs"}, CCase{{"a|b"}, "a\\|b"},
                             CCase{{"c\\d", "e"}, "c\\\\d|e"}, CCase{{"end\\"}, "end\\\\"},
                             CCase{{"", "x"}, "|x"}, CCase{{""}, ""}}) {
        EXPECT_EQ(JoinTreePath(row.m_texts), row.m_strPath);
        EXPECT_EQ(SplitTreePath(row.m_strPath), row.m_texts) << row.m_strPath;
    }
    // A backslash at the very end stands for itself.
    EXPECT_EQ(SplitTreePath("a|b\\"), (std::vector<QString>{"a", "b\\"}));

    // The fixed seed repeats the same 500 rounds on each run, so a failure can be reproduced.
    std::mt19937 random(58);
    // Six characters, two of them special, make bars and backslashes meet often, also at the ends
    // of texts. The last one takes two bytes in UTF-8.
    const QString strAlphabet = QStringLiteral("ab|\\ \u00e9");
    for (int nRound = 0; nRound < 500; ++nRound) {
        // One to four texts of up to five characters each. There is at least one because an empty
        // path comes back as one empty text.
        std::vector<QString> texts(1 + random() % 4);
        for (QString& strText : texts)
            for (unsigned n = random() % 6; n > 0; --n)
                strText += strAlphabet[static_cast<qsizetype>(random() % strAlphabet.size())];
        EXPECT_EQ(SplitTreePath(JoinTreePath(texts)), texts) << JoinTreePath(texts);
    }
}
