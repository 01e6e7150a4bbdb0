/*
 * Checks that the folder tree and the Folder and Shape tables stay in step while folders are
 * added, renamed, removed, moved and dropped on. The commands work on the tree's current item, so
 * a test selects a node, queues the dialog names and prompt answers, and then clicks. Afterwards
 * it compares the tree's child texts with rows read by SQL, and the prompts shown with those
 * expected. The drag tests send Qt events to the tree or call the window's drop methods directly.
 */
#include "library-viewer/ViewerTexts.h"
#include "library-viewer/window/DragMimeTypes.h"
#include "library-viewer/window/tests/ViewerFixture.h"

#include <QDropEvent>
#include <QMimeData>

namespace {

// Lists the direct children only, in the order the tree shows them, so that it can be compared
// with a query sorted by SortOrder.
std::vector<std::string> ChildTexts(QTreeWidgetItem* pNode) {
    std::vector<std::string> texts;
    for (int i = 0; i < pNode->childCount(); ++i)
        texts.push_back(pNode->child(i)->text(0).toStdString());
    return texts;
}

} // namespace

TEST(VistrelFolders, AFirstStartStoresTheRootsAndListsEveryTemplate) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    // A ParentID of 0 marks a root. My Digital Designs gets FolderID 1, which the later queries
    // use as the parent of the user's folders.
    EXPECT_EQ(viewer.Query("SELECT * FROM Folder"), "1|0|My Digital Designs|1\n2|0|Search Results|4\n");
    EXPECT_EQ(viewer.Tree().currentItem(), viewer.Tree().MyDigitalDesigns());
    // The designs come from the template files; no Shape row is needed for this root.
    EXPECT_EQ(viewer.Panel(1), "5 images");
    EXPECT_EQ(viewer.Panel(0), "Version 3.05");
    EXPECT_TRUE(viewer.Control<QPushButton>("btnAddFolder")->isEnabled());
    // A root can take new folders but cannot be removed itself.
    EXPECT_FALSE(viewer.Control<QPushButton>("btnRemoveFolder")->isEnabled());
    EXPECT_TRUE(viewer.PromptTexts().empty());
}

TEST(VistrelFolders, NamesOfAnyKindAreAddedRenamedAndRemoved) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    // Names with a quote, a whole SQL statement and path separators have to be stored as plain
    // data.
    const std::vector<std::string> names{"O'Brien", "a; DROP TABLE Shape; --", "x/y\\z"};
    std::deque<std::optional<std::string>> answers;
    // One queue serves both rounds: the first three answers name the new folders, the next three
    // rename them in the same order.
    for (const std::string& strName : names)
        answers.push_back(strName);
    for (const std::string& strName : names)
        answers.push_back(strName + "!");
    viewer.AnswerFolderNames(answers);
    for (size_t i = 0; i < names.size(); ++i) {
        viewer.Select(kMyDigitalDesigns);
        viewer.Click("btnAddFolder");
    }
    EXPECT_EQ(ChildTexts(viewer.Tree().MyDigitalDesigns()), names);
    EXPECT_EQ(viewer.Query("SELECT FolderName, SortOrder FROM Folder WHERE ParentID = 1 ORDER BY SortOrder"),
              "O'Brien|1\na; DROP TABLE Shape; --|2\nx/y\\z|3\n");
    for (const std::string& strName : names) {
        viewer.Select(strName);
        viewer.Click("btnRenameFolder");
    }
    // The rename dialog opens with the present name, so the last one shown is the third folder's
    // name before its change.
    EXPECT_EQ(viewer.m_shownNames.back(), "x/y\\z");
    EXPECT_EQ(viewer.Query("SELECT FolderName FROM Folder WHERE ParentID = 1 ORDER BY SortOrder"),
              "O'Brien!\na; DROP TABLE Shape; --!\nx/y\\z!\n");
    for (const std::string& strName : names) {
        viewer.m_prompter.QueueAnswer(IDYES);
        viewer.Select(strName + "!");
        viewer.Click("btnRemoveFolder");
    }
    EXPECT_EQ(viewer.Tree().MyDigitalDesigns()->childCount(), 0);
    EXPECT_EQ(viewer.Query("SELECT COUNT(*) FROM Folder"), "2\n");
    // Also shows that the Shape table still exists after a folder name that spelled out its
    // removal.
    EXPECT_EQ(viewer.Query("SELECT COUNT(*) FROM Shape"), "0\n");
    EXPECT_EQ(viewer.PromptTexts(), std::vector<std::string>(3, kRemoveFolderQuestion));
}

TEST(VistrelFolders, ATakenNameWarnsAndAsksAgain) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    // Used up in order: two adds, then "Hearts" refused and the dialog cancelled, then a rename
    // refused twice before "Moons" is taken.
    viewer.AnswerFolderNames({"Hearts", "Stars", "Hearts", std::nullopt, "Search Results", "Stars", "Moons"});
    viewer.Click("btnAddFolder");
    // The selection stays on the root after an add, so the second folder becomes a sibling of the
    // first, not its child.
    viewer.Click("btnAddFolder");
    for (int i = 0; i < 3; ++i) // the three warnings
        viewer.m_prompter.QueueAnswer(IDOK);
    viewer.Click("btnAddFolder"); // "Hearts" again, then Cancel
    // Four dialogs for three clicks, since the refused name brought up the dialog again, empty as
    // before.
    EXPECT_EQ(viewer.m_shownNames, (std::vector<std::string>{"", "", "", ""}));
    viewer.Select("Hearts");
    viewer.Click("btnRenameFolder"); // "Search Results", then "Stars", then "Moons"
    // After a refusal the dialog offers the folder's stored name again, not the text just refused.
    // "Search Results" is refused although it names a root and not a sibling.
    EXPECT_EQ(viewer.m_shownNames, (std::vector<std::string>{"", "", "", "", "Hearts", "Hearts", "Hearts"}));
    EXPECT_EQ(viewer.PromptTexts(), std::vector<std::string>(3, kNameTakenWarning));
    EXPECT_EQ(viewer.m_prompter.Shown().front().m_strCaption, "Warning");
    // Renaming keeps the place: Moons stands where Hearts stood.
    EXPECT_EQ(ChildTexts(viewer.Tree().MyDigitalDesigns()), (std::vector<std::string>{"Moons", "Stars"}));
    EXPECT_EQ(viewer.Query("SELECT FolderName FROM Folder WHERE ParentID = 1 ORDER BY SortOrder"),
              "Moons\nStars\n");
}

TEST(VistrelFolders, AFailedStatementLeavesTheTreeAsTheTablesAre) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    // Set up after the start, which has to insert the two roots itself. From here on every insert
    // into Folder fails with this message.
    RunTool(
        {"sqlite3", viewer.m_library.Database().string(),
         "CREATE TRIGGER refuse BEFORE INSERT ON Folder BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"});
    viewer.AnswerFolderNames({"Hearts"});
    viewer.m_prompter.QueueAnswer(IDOK);
    viewer.Click("btnAddFolder");
    // The node may appear only once its row is stored; otherwise the tree would show a folder that
    // the next start does not find.
    EXPECT_EQ(viewer.Tree().MyDigitalDesigns()->childCount(), 0);
    ASSERT_EQ(viewer.m_prompter.Shown().size(), 1u);
    const CShownPrompt& box = viewer.m_prompter.Shown().front();
    EXPECT_EQ(box.m_strCaption, "addFolder (Folders 103)");
    // The box gives the database's message and the statement with its placeholders, not the values
    // bound to them.
    EXPECT_EQ(box.m_strText,
              "disk is full\r\rINSERT INTO Folder (ParentID, FolderName, SortOrder) VALUES (?1, ?2, ?3)");
    EXPECT_EQ(box.m_icon, PromptIcon::stop);
}

TEST(VistrelFolders, RemovingTwoLevelsLeavesNoRowOfThem) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    viewer.AnswerFolderNames({"Top", "Middle", "Bottom"});
    viewer.Click("btnAddFolder");
    viewer.Select("Top");
    viewer.Click("btnAddFolder");
    viewer.Select("Middle");
    viewer.Click("btnAddFolder");
    // Files one design in each of the three nested folders, so that a level left out of the
    // removal would leave a row behind.
    RunTool({"sqlite3", viewer.m_library.Database().string(),
             "INSERT INTO Shape (FolderID, ShapeFile, ShapeName, ShapePath) SELECT FolderID, 'Star', 'Star', "
             "'/t' "
             "FROM Folder WHERE ParentID <> 0"});
    viewer.m_prompter.QueueAnswer(IDNO);
    viewer.Select("Top");
    viewer.Click("btnRemoveFolder");
    // Two roots and three folders: answering No has removed nothing, and Top is still selected for
    // the second click.
    EXPECT_EQ(viewer.Query("SELECT COUNT(*) FROM Folder"), "5\n");
    viewer.m_prompter.QueueAnswer(IDYES);
    viewer.Click("btnRemoveFolder");
    EXPECT_EQ(viewer.Query("SELECT COUNT(*) FROM Folder"), "2\n");
    EXPECT_EQ(viewer.Query("SELECT COUNT(*) FROM Shape"), "0\n");
    EXPECT_EQ(viewer.Tree().MyDigitalDesigns()->childCount(), 0);
}

TEST(VistrelFolders, DroppingTheThirdChildOnTheFirstPutsItFirst) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    viewer.AnswerFolderNames({"One", "Two", "Three"});
    for (int i = 0; i < 3; ++i) {
        viewer.Select(kMyDigitalDesigns);
        viewer.Click("btnAddFolder");
    }
    // The selected folder is the one that moves; DropFolder is told only the target.
    viewer.Select("Three");
    viewer.m_pWindow->DropFolder(viewer.Node("One"));
    // The moved folder lands before the target, and the siblings are numbered anew from 1 without
    // gaps.
    EXPECT_EQ(ChildTexts(viewer.Tree().MyDigitalDesigns()),
              (std::vector<std::string>{"Three", "One", "Two"}));
    EXPECT_EQ(viewer.Query("SELECT FolderName, SortOrder FROM Folder WHERE ParentID = 1 ORDER BY SortOrder"),
              "Three|1\nOne|2\nTwo|3\n");
    // A drop on another level's folder moves nothing.
    viewer.Select("Two");
    viewer.m_pWindow->DropFolder(viewer.Tree().SearchResults());
    EXPECT_EQ(ChildTexts(viewer.Tree().MyDigitalDesigns()),
              (std::vector<std::string>{"Three", "One", "Two"}));
}

namespace {

// Sends a drag of that kind over the node, and drops it there when asked; whether the tree took it.
bool DragOver(CFolderTree& tree, QTreeWidgetItem* pNode, const char* pszKind, bool bDrop) {
    QMimeData data;
    // The data is empty: the format alone tells designs from a folder, and what is dragged follows
    // from the viewer's current selection.
    data.setData(pszKind, QByteArray());
    const QPointF point = tree.visualItemRect(pNode).center();
    // Drag events go to the viewport, and an enter event comes before the first move, as in a real
    // drag.
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(tree.viewport(), &enter);
    QDragMoveEvent move(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(tree.viewport(), &move);
    // Qt delivers a drop only where the last move was accepted, so a refused drag ends here as
    // well.
    if (move.isAccepted() && bDrop) {
        QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(tree.viewport(), &drop);
    }
    return move.isAccepted();
}

} // namespace

TEST(VistrelFolders, TheTreeTakesDesignsOnFoldersAndFoldersOnlyAmongTheirSiblings) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    viewer.AnswerFolderNames({"One", "Two", "Inner"});
    viewer.Click("btnAddFolder");
    viewer.Select(kMyDigitalDesigns);
    viewer.Click("btnAddFolder");
    viewer.Select("One");
    viewer.Click("btnAddFolder");
    // Closed on purpose, so that only the drag itself can have opened it.
    viewer.Node("One")->setExpanded(false);
    CFolderTree& tree = viewer.Tree();

    viewer.Select(kMyDigitalDesigns);
    viewer.ClickCell(viewer.Cell("Heart"));
    EXPECT_TRUE(DragOver(tree, viewer.Node("One"), kDesignsMimeType, true));
    EXPECT_TRUE(viewer.Node("One")->isExpanded()); // opened on the way
    EXPECT_EQ(viewer.Query("SELECT ShapeFile FROM Shape"), "Heart\n");
    EXPECT_EQ(viewer.Panel(2), "1 images copied");

    viewer.Select("Two");
    // Inner can be pointed at because the first drag left One open. It is refused as a child of
    // One, while the dragged Two lies directly under the root.
    EXPECT_FALSE(DragOver(tree, viewer.Node("Inner"), kFolderMimeType, false));
    EXPECT_FALSE(DragOver(tree, viewer.Tree().SearchResults(), kFolderMimeType, false));
    EXPECT_TRUE(DragOver(tree, viewer.Node("One"), kFolderMimeType, true));
    EXPECT_EQ(ChildTexts(viewer.Tree().MyDigitalDesigns()), (std::vector<std::string>{"Two", "One"}));
    EXPECT_EQ(viewer.Query("SELECT FolderName, SortOrder FROM Folder WHERE ParentID = 1 ORDER BY SortOrder"),
              "Two|1\nOne|2\n");
}

TEST(VistrelFolders, TheDialogTakesAtMostTwentyFiveCharacters) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    viewer.AnswerFolderNames({std::string(30, 'n')});
    viewer.Click("btnAddFolder");
    // Thirty characters are offered and twenty-five reach the table.
    EXPECT_EQ(viewer.Query("SELECT FolderName FROM Folder WHERE ParentID = 1"), std::string(25, 'n') + "\n");
}
