/*
 * Runs the folder and design commands of the shape library against a real SQLite file. The
 * fixture's constructor opens a database of its own for each test. A test then changes it through
 * m_pLibrary and reads the resulting rows with plain SQL through Query, so a wrong row shows even
 * when the command's return value is right. Damaged data and failing statements are made from
 * outside, by running the sqlite3 tool on the same file while the library has it open.
 */
#include "library-viewer/ShapeLibrary.h"

#include "library-viewer/DatabaseError.h"
#include "library-viewer/tests/LibraryFixture.h"

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order: the library first, then the database it works on, and
// the fixture last. Keep the declarations in this order.
class ShapeLibrary : public testing::Test {
protected:
    ShapeLibrary() {
        // SQLite can create a database file but not the directory above it, so the directory has
        // to exist before Open.
        std::filesystem::create_directories(m_fixture.Database().parent_path());
        m_pDb = CShapeDatabase::Open(m_fixture.Database(), CShapeDatabase::Access::readWrite);
        m_pLibrary = std::make_unique<CShapeLibrary>(*m_pDb);
        // The returned folders are dropped here. The viewer passes the same true when its library
        // is not read-only.
        m_pLibrary->LoadUserFolders(true);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the name is printed
    // to show which folder was missing from then on.
    void Add(const std::string& strParent, const std::string& strName, int nSortOrder) {
        ASSERT_EQ(m_pLibrary->AddFolder(strParent, strName, nSortOrder), CShapeLibrary::NameCheck::done)
            << strName;
    }
    std::string Query(const std::string& strSql) const { return m_fixture.Query(strSql); }

    CLibraryFixture m_fixture;
    std::unique_ptr<CShapeDatabase> m_pDb;
    std::unique_ptr<CShapeLibrary> m_pLibrary;
};

} // namespace

TEST_F(ShapeLibrary, NamesThatLookLikeStatementsOrPathsAreStoredFoundRenamedAndRemoved) {
    // The names hold a quote, a complete SQL statement and both kinds of slash. Each pass renames
    // its folder, as from O'Brien to O'Brien'2, and removes it under the new name, so the checks
    // after the loop expect a library without user folders.
    for (const std::string strName : {"O'Brien", "a; DROP TABLE Shape; --", "x/y\\z"}) {
        Add(kMyDigitalDesigns, strName, 1);
        ASSERT_EQ(m_pLibrary->FileDesigns(strName, {"Star"}, "/install/Templates"), 1);
        EXPECT_EQ(m_pLibrary->FolderDesigns(strName), std::vector<std::string>{"Star"});
        ASSERT_EQ(m_pLibrary->RenameFolder(strName, strName + "'2"), CShapeLibrary::NameCheck::done);
        EXPECT_EQ(m_pLibrary->FolderDesigns(strName + "'2"), std::vector<std::string>{"Star"});
        m_pLibrary->RemoveFolder(strName + "'2");
    }
    // Both tables still being there shows that the DROP TABLE inside a name was stored as text and
    // not run.
    EXPECT_EQ(Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('Folder', 'Shape') "
                    "ORDER BY name"),
              "Folder\nShape\n");
    EXPECT_EQ(Query("SELECT FolderName FROM Folder ORDER BY FolderID"),
              "My Digital Designs\nSearch Results\n");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM Shape"), "0\n");
}

TEST_F(ShapeLibrary, ANameThatAnyFolderHasIsRefused) {
    Add(kMyDigitalDesigns, "Hearts", 1);
    Add("Hearts", "Red", 1);
    // The four names cover a folder on the top level, one a level deeper and both roots, so names
    // are unique over the whole library and not just among siblings. Renaming Red to Red is
    // refused too, because a folder's own name counts as taken.
    for (const char* pszTaken : {"Hearts", "Red", kMyDigitalDesigns, kSearchResults}) {
        EXPECT_EQ(m_pLibrary->AddFolder(kMyDigitalDesigns, pszTaken, 2), CShapeLibrary::NameCheck::nameTaken);
        EXPECT_EQ(m_pLibrary->RenameFolder("Red", pszTaken), CShapeLibrary::NameCheck::nameTaken);
    }
    // The two roots and the two added folders; none of the refused calls left a row.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM Folder"), "4\n");
}

TEST_F(ShapeLibrary, UserFoldersLoadBelowTheRootFoundByNameInSortOrder) {
    // The root is not the first row: a library whose first rows were removed by hand.
    RunTool({"sqlite3", m_fixture.Database().string(),
             "UPDATE Folder SET FolderID = 10 WHERE FolderID = 1; INSERT INTO Folder VALUES (1, 0, 'Stray', "
             "9);"});
    // B goes in before A but with the higher sort number, so a load in order of insertion would
    // return them the wrong way round.
    Add(kMyDigitalDesigns, "B", 2);
    Add(kMyDigitalDesigns, "A", 1);
    Add("A", "A1", 1);
    const std::vector<CFolderNode> folders = m_pLibrary->LoadUserFolders(true);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].m_strName, "A");
    ASSERT_EQ(folders[0].m_children.size(), 1u);
    EXPECT_EQ(folders[0].m_children[0].m_strName, "A1");
    EXPECT_EQ(folders[1].m_strName, "B");
}

TEST_F(ShapeLibrary, RemovingTwoLevelsLeavesNoRowOfThemAndNoTemplateIsTouched) {
    Add(kMyDigitalDesigns, "Top", 1);
    Add("Top", "Middle", 1);
    Add("Middle", "Bottom", 1);
    Add(kMyDigitalDesigns, "Other", 2);
    // Four folders with two designs each make eight rows in Shape. Removing Top also takes Middle
    // and Bottom and their six rows, which leaves the two of Other.
    for (const char* pszFolder : {"Top", "Middle", "Bottom", "Other"})
        m_pLibrary->FileDesigns(pszFolder, {"Star", "Heart"}, "/t");
    m_pLibrary->RemoveFolder("Top");
    // The roots have ParentID 0, so this condition keeps them out of the result.
    EXPECT_EQ(Query("SELECT FolderName FROM Folder WHERE ParentID <> 0"), "Other\n");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM Shape WHERE FolderID NOT IN (SELECT FolderID FROM Folder)"), "0\n");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM Shape"), "2\n");
    // Filing and removing work on rows only; the template file itself has to survive.
    EXPECT_TRUE(std::filesystem::exists(m_fixture.Templates() / "Star.zvt"));
}

TEST_F(ShapeLibrary, ReorderingNumbersTheSiblingsFromOne) {
    // All three start with the same sort number, so the 1, 2, 3 read back can come only from the
    // order of the list given to ReorderFolders.
    for (const char* pszName : {"First", "Second", "Third"})
        Add(kMyDigitalDesigns, pszName, 1);
    m_pLibrary->ReorderFolders({"Third", "First", "Second"});
    EXPECT_EQ(Query("SELECT FolderName, SortOrder FROM Folder WHERE ParentID <> 0 ORDER BY SortOrder"),
              "Third|1\nFirst|2\nSecond|3\n");
}

TEST_F(ShapeLibrary, FilingAddsOnlyWhatTheFolderDoesNotHoldAndUnfilingRemovesIt) {
    Add(kMyDigitalDesigns, "Mine", 1);
    ASSERT_EQ(m_pLibrary->FileDesigns("Mine", {"Star"}, "/install/Templates"), 1);
    // Star is already in the folder, so three names add two rows, and the return value counts the
    // added ones.
    EXPECT_EQ(m_pLibrary->FileDesigns("Mine", {"Heart.Big", "Star", "LuckyStar"}, "/install/Templates"), 2);
    // The same text goes into ShapeFile and ShapeName, and the dot in Heart.Big is kept as part of
    // the name.
    EXPECT_EQ(Query("SELECT ShapeFile, ShapeName, ShapePath FROM Shape ORDER BY ShapeName"),
              "Heart.Big|Heart.Big|/install/Templates\nLuckyStar|LuckyStar|/install/Templates\n"
              "Star|Star|/install/Templates\n");
    EXPECT_EQ(m_pLibrary->FolderDesigns("Mine"),
              (std::vector<std::string>{"Heart.Big", "LuckyStar", "Star"}));
    m_pLibrary->UnfileDesigns("Mine", {"Star", "Heart.Big"});
    EXPECT_EQ(m_pLibrary->FolderDesigns("Mine"), std::vector<std::string>{"LuckyStar"});
}

TEST_F(ShapeLibrary, AFailedStatementTakesTheWholeCommandBackAndNamesItsRoutine) {
    Add(kMyDigitalDesigns, "Mine", 1);
    // The trigger refuses Heart but lets Star through. Star comes first in the list, so its row is
    // already inserted when the failure comes. ABORT undoes only the failing statement, so the
    // count of 0 below proves that the library rolls back the whole command.
    RunTool({"sqlite3", m_fixture.Database().string(),
             "CREATE TRIGGER refuse BEFORE INSERT ON Shape WHEN NEW.ShapeFile = 'Heart' "
             "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"});
    try {
        m_pLibrary->FileDesigns("Mine", {"Star", "Heart"}, "/t");
        FAIL() << "the insert was not refused";
    } catch (const CDatabaseError& error) {
        EXPECT_EQ(error.m_strCaption, "pasteShape (Shapes 102)");
        // The box shows SQLite's message, two carriage returns and the statement with its
        // placeholders, not the bound values.
        EXPECT_EQ(error.BoxText(),
                  "refused by the test\r\rINSERT INTO Shape (FolderID, ShapeFile, ShapeName, "
                  "ShapePath) VALUES (?1, ?2, ?2, ?3)");
    }
    EXPECT_EQ(Query("SELECT COUNT(*) FROM Shape"), "0\n");
    // The connection goes on with the next command.
    EXPECT_EQ(m_pLibrary->FileDesigns("Mine", {"Star"}, "/t"), 1);
}

TEST_F(ShapeLibrary, EachRoutineReportsWithItsOwnCaption) {
    Add(kMyDigitalDesigns, "Mine", 1);
    // These triggers block each change to Folder, and deletes from Shape. Inserts into Shape stay
    // open, because the next command needs to file a design.
    RunTool({"sqlite3", m_fixture.Database().string(),
             "CREATE TRIGGER r1 BEFORE UPDATE ON Folder BEGIN SELECT RAISE(ABORT, 'no'); END;"
             "CREATE TRIGGER r2 BEFORE DELETE ON Folder BEGIN SELECT RAISE(ABORT, 'no'); END;"
             "CREATE TRIGGER r3 BEFORE INSERT ON Folder BEGIN SELECT RAISE(ABORT, 'no'); END;"
             "CREATE TRIGGER r4 BEFORE DELETE ON Shape BEGIN SELECT RAISE(ABORT, 'no'); END;"});
    m_pLibrary->FileDesigns("Mine", {"Star"}, "/t");
    // Gives the caption of the error thrown, or "no error" when the command returns normally.
    const auto caption = [](const std::function<void()>& command) {
        try {
            command();
        } catch (const CDatabaseError& error) {
            return error.m_strCaption;
        }
        return std::string("no error");
    };
    EXPECT_EQ(caption([&] { m_pLibrary->AddFolder(kMyDigitalDesigns, "New", 2); }),
              "addFolder (Folders 103)");
    // A folder that does not exist is reported as an error without the help of a trigger. Looking
    // up the folder (106) and updating its row (107) have separate numbers, and removal is split
    // in the same way into 104 and 105.
    EXPECT_EQ(caption([&] { m_pLibrary->RenameFolder("Missing", "New"); }), "renameFolder (Folders 106)");
    EXPECT_EQ(caption([&] { m_pLibrary->RenameFolder("Mine", "New"); }), "renameFolder (Folders 107)");
    EXPECT_EQ(caption([&] { m_pLibrary->RemoveFolder("Missing"); }), "removeFolder (Folders 104)");
    EXPECT_EQ(caption([&] { m_pLibrary->RemoveFolder("Mine"); }), "deleteFolderData (Folders 105)");
    EXPECT_EQ(caption([&] { m_pLibrary->ReorderFolders({"Mine"}); }), "updateNodeSortOrder (Folders 108)");
    EXPECT_EQ(caption([&] { m_pLibrary->UnfileDesigns("Mine", {"Star"}); }), "deleteShape (Shapes 101)");
    // After all the failures the folder still has its old name and its one design.
    EXPECT_EQ(Query("SELECT FolderName FROM Folder WHERE ParentID <> 0"), "Mine\n");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM Shape"), "1\n");
}

TEST_F(ShapeLibrary, AFolderThatIsItsOwnParentIsRemovedWithoutEndlessDescent) {
    // Folder 50 is listed among its own children, so a descent that follows ParentID without
    // noticing this would come back to 50 forever. Folder 51 checks that the real child is still
    // reached and removed.
    RunTool({"sqlite3", m_fixture.Database().string(),
             "INSERT INTO Folder (FolderID, ParentID, FolderName, SortOrder) VALUES (50, 50, 'Self', 1);"
             "INSERT INTO Folder (FolderID, ParentID, FolderName, SortOrder) VALUES (51, 50, 'Below', 1);"});
    m_pLibrary->RemoveFolder("Self");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM Folder WHERE FolderID >= 50"), "0\n");
}
