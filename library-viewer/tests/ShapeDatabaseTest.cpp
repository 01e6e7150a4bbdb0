/*
 * Tests how a library file is made, opened and refused, on real files in a temporary folder. Most
 * tests start from the bytes of a freshly made library, damage or replace them and open the
 * result. The sqlite3 tool looks at the tables from outside, so those checks do not lean on the
 * code under test.
 */
#include "library-viewer/ShapeDatabase.h"

#include "library-viewer/DatabaseError.h"
#include "library-viewer/ShapeLibrary.h"
#include "library-viewer/tests/LibraryFixture.h"
#include "platform/tests/FileBytes.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using CBytes = std::vector<uint8_t>;

CBytes ReadBytes(const std::filesystem::path& file) {
    return ReadFileBytes(file.string());
}

// A library made on a first start, with its roots.
CBytes MadeLibraryBytes(const CLibraryFixture& fixture) {
    // The fixture only names the data folder; it has to exist before a database can be made in it.
    std::filesystem::create_directories(fixture.Database().parent_path());
    {
        // The inner block destroys the database object before the bytes are read, so they are
        // those of a closed file.
        auto pDb = CShapeDatabase::Open(fixture.Database(), CShapeDatabase::Access::readWrite);
        EXPECT_TRUE(pDb);
        // Opening makes the tables, and loading with a writable library adds the two roots.
        CShapeLibrary(*pDb).LoadUserFolders(true);
    }
    return ReadBytes(fixture.Database());
}

} // namespace

TEST(ShapeDatabase, AFirstStartMakesBothTablesAndTheTwoRoots) {
    CLibraryFixture fixture;
    MadeLibraryBytes(fixture);
    // The columns are FolderID, ParentID, FolderName and SortOrder: both roots have parent 0, and
    // their sort orders are 1 and 4.
    EXPECT_EQ(fixture.Query("SELECT * FROM Folder ORDER BY FolderID"),
              "1|0|My Digital Designs|1\n2|0|Search Results|4\n");
    EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM Shape"), "0\n");
    // Nothing of the making is left beside the file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fixture.Database().parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Vistrel.db"});
}

TEST(ShapeDatabase, AReadOnlyLibraryGetsNoRootsAndIsNeverMade) {
    CLibraryFixture fixture;
    std::filesystem::create_directories(fixture.Database().parent_path());
    // There is no file yet, and read-only access must fail without creating one.
    EXPECT_FALSE(CShapeDatabase::Open(fixture.Database(), CShapeDatabase::Access::readOnly));
    EXPECT_FALSE(std::filesystem::exists(fixture.Database()));

    // An empty library of an earlier writable start stays empty when opened read-only.
    RunTool({"sqlite3", fixture.Database().string(),
             "CREATE TABLE Folder (FolderID INTEGER PRIMARY KEY, ParentID, FolderName, SortOrder);"
             "CREATE TABLE Shape (ShapeID INTEGER PRIMARY KEY, FolderID, ShapeFile, ShapeName, ShapePath);"});
    auto pDb = CShapeDatabase::Open(fixture.Database(), CShapeDatabase::Access::readOnly);
    ASSERT_TRUE(pDb);
    // With false the missing roots are not added, which the count in the table confirms.
    EXPECT_TRUE(CShapeLibrary(*pDb).LoadUserFolders(false).empty());
    EXPECT_EQ(fixture.Query("SELECT COUNT(*) FROM Folder"), "0\n");
}

TEST(ShapeDatabase, AFileThatIsNoLibraryIsRefusedAndKeptByteForByte) {
    CLibraryFixture fixture;
    const CBytes good = MadeLibraryBytes(fixture);
    CBytes flipped = good;
    // Inverting a byte changes it whatever it held, so each of these eight is certain to be wrong.
    for (size_t i = 16; i < 24; ++i) // page size, versions and reserved space of the header
        flipped[i] = static_cast<uint8_t>(~flipped[i]);
    const std::filesystem::path foreign = fixture.Dir() / "foreign.db";
    // A sound SQLite file with both table names, but its Folder table has no SortOrder column, so
    // the names alone do not make it a library.
    RunTool({"sqlite3", foreign.string(),
             "CREATE TABLE Folder (FolderID, ParentID, FolderName);"
             "CREATE TABLE Shape (ShapeID, FolderID, ShapeFile, ShapeName, ShapePath);"});
    struct CCase {
        const char* m_pszName;
        CBytes m_bytes;
    };
    for (const CCase& row :
         {CCase{"truncated", CBytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
          CCase{"flipped", flipped}, CCase{"foreign", ReadBytes(foreign)},
          CCase{"text", CBytes{'F', 'o', 'l', 'd', 'e', 'r', '\n'}}}) {
        WriteFileBytes(fixture.Database().string(), row.m_bytes);
        // The bytes are compared after both attempts, so neither way of opening may have repaired
        // or rewritten the file.
        for (const auto access : {CShapeDatabase::Access::readWrite, CShapeDatabase::Access::readOnly})
            EXPECT_FALSE(CShapeDatabase::Open(fixture.Database(), access)) << row.m_pszName;
        EXPECT_EQ(ReadBytes(fixture.Database()), row.m_bytes) << row.m_pszName;
    }
    std::filesystem::remove(fixture.Database());
    // A folder under the database's name cannot be opened as a file, and nothing may be created
    // inside it.
    std::filesystem::create_directory(fixture.Database());
    EXPECT_FALSE(CShapeDatabase::Open(fixture.Database(), CShapeDatabase::Access::readWrite));
    EXPECT_TRUE(std::filesystem::is_empty(fixture.Database()));
}

TEST(ShapeDatabase, FuzzedCopiesOpenOrAreRefusedWithoutHarm) {
    CLibraryFixture fixture;
    const CBytes good = MadeLibraryBytes(fixture);
    // The fixed seed yields the same damaged copies on every run, so a failure can be repeated.
    std::mt19937 random(37);
    for (int nCopy = 0; nCopy < 40; ++nCopy) {
        CBytes bytes = good;
        // Up to eight bytes change; a position may come up twice, or a byte may get the value it
        // already had.
        for (int nFlip = 0; nFlip < 8; ++nFlip)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        WriteFileBytes(fixture.Database().string(), bytes);
        // Whether a copy opens is left open, since the damage may hit unused bytes. The test fails
        // on a crash or on an exception other than CDatabaseError. The object lives only within
        // the if, so it is gone before the next copy is written.
        if (auto pDb = CShapeDatabase::Open(fixture.Database(), CShapeDatabase::Access::readWrite)) {
            try {
                CShapeLibrary(*pDb).LoadUserFolders(true);
            } catch (const CDatabaseError&) {
                // reported to the user as any failed statement
            }
        }
    }
}
