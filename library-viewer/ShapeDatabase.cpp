/*
 * Opens or makes the library file, checks it, and runs the folder and shape queries on one SQLite
 * connection. Open is the way in: it makes a missing file if writing is allowed, probes the file
 * read-only, then prepares the statements in the constructor. The query methods start a prepared
 * statement, bind its parameters and run it or read its rows. They open no transaction themselves,
 * so a caller whose changes belong together holds a CTransaction around them.
 */
#include "library-viewer/ShapeDatabase.h"

#include "library-viewer/DatabaseError.h"
#include "platform/ReplacementFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// A ParentID of 0 marks a root. AUTOINCREMENT keys start at 1, so no folder made here has the key
// 0. The tables set no unique rule on names and no foreign keys, so both are left to the calling
// code.
constexpr const char* kCreateTables =
    "CREATE TABLE Folder (FolderID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER NOT NULL, "
    "FolderName TEXT NOT NULL, SortOrder INTEGER NOT NULL);"
    "CREATE TABLE Shape (ShapeID INTEGER PRIMARY KEY AUTOINCREMENT, FolderID INTEGER NOT NULL, "
    "ShapeFile TEXT NOT NULL, ShapeName TEXT NOT NULL, ShapePath TEXT NOT NULL);";

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 2000;

// FolderRows reads these columns by position, so their order must match its indexes 0 to 3.
constexpr const char* kFolderColumns = "SELECT FolderID, ParentID, FolderName, SortOrder FROM Folder";

struct CCloser {
    void operator()(sqlite3* pDb) const { sqlite3_close(pDb); }
};
using CConnection = std::unique_ptr<sqlite3, CCloser>;

CConnection Connect(const std::filesystem::path& file, int nFlags) {
    sqlite3* pDb = nullptr;
    const int nResult = sqlite3_open_v2(file.c_str(), &pDb, nFlags, nullptr);
    // SQLite usually hands back a handle even when the open fails, and it must still be closed.
    // The owner therefore takes it before the result is looked at.
    CConnection connection(pDb);
    if (nResult != SQLITE_OK)
        connection.reset();
    else // a reader of the file (a backup, say) holds it up for a moment, not for good
        sqlite3_busy_timeout(pDb, kBusyTimeoutMs);
    return connection;
}

// Made beside the target and renamed into place, so that no half-made library is ever found.
bool CreateLibrary(const std::filesystem::path& file) {
    CReplacementFile replacement;
    if (!replacement.Create(file))
        return false;
    {
        // Without SQLITE_OPEN_CREATE this needs the file to be at the temporary path already. The
        // block closes the connection before Commit puts the file in place.
        const CConnection connection = Connect(replacement.GetTempPath(), SQLITE_OPEN_READWRITE);
        if (!connection ||
            sqlite3_exec(connection.get(), kCreateTables, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return replacement.Commit();
}

// A whole, sound file: every page is read, so that a cut or damaged file is found at the start.
bool IsSound(sqlite3* pDb) {
    sqlite3_stmt* pCheck = nullptr;
    // quick_check answers with the single row "ok" when it finds nothing wrong, and with
    // descriptions of the problems otherwise. A file that is no database fails in one of the first
    // two calls, and the column is read only once a row is there.
    bool bSound = sqlite3_prepare_v2(pDb, "PRAGMA quick_check", -1, &pCheck, nullptr) == SQLITE_OK &&
                  sqlite3_step(pCheck) == SQLITE_ROW &&
                  std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(pCheck, 0))) == "ok";
    sqlite3_finalize(pCheck);
    return bSound;
}

} // namespace

std::unique_ptr<CShapeDatabase> CShapeDatabase::Open(const std::filesystem::path& file, Access access) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        // Read-only access never makes a file: a missing library is then simply not opened.
        if (access == Access::readOnly || !CreateLibrary(file))
            return nullptr;
    } else if (!S_ISREG(info.st_mode)) {
        return nullptr;
    }
    // Looked at read-only first, so that a file refused here is never written to.
    {
        const CConnection probe = Connect(file, SQLITE_OPEN_READONLY);
        if (!probe || !IsSound(probe.get()))
            return nullptr;
    }
    CConnection connection =
        Connect(file, access == Access::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (!connection)
        return nullptr;
    try {
        // The constructor prepares every statement, which is how a missing table or column shows
        // up. If it throws, the destructor does not run and connection still closes the handle;
        // once it succeeds, release leaves the closing to the new object.
        std::unique_ptr<CShapeDatabase> pDb(new CShapeDatabase(connection.get()));
        connection.release();
        return pDb;
    } catch (const CDatabaseError&) {
        return nullptr; // a table or a column of the library is missing
    }
}

// BEGIN IMMEDIATE takes the write lock at the start, so a transaction that meets another writer
// fails before it has read or changed anything.
CShapeDatabase::CShapeDatabase(sqlite3* pDb)
    : m_pDb(pDb), m_rootFolders(pDb, std::string(kFolderColumns) + " WHERE ParentID = 0 ORDER BY SortOrder"),
      m_childFolders(pDb, std::string(kFolderColumns) + " WHERE ParentID = ?1 ORDER BY SortOrder"),
      m_insertRoots(pDb, "INSERT INTO Folder (ParentID, FolderName, SortOrder) VALUES "
                         "(0, 'My Digital Designs', 1), (0, 'Search Results', 4)"),
      m_folderId(pDb, "SELECT FolderID FROM Folder WHERE FolderName = ?1"),
      m_folderCount(pDb, "SELECT COUNT(*) FROM Folder WHERE FolderName = ?1"),
      m_insertFolder(pDb, "INSERT INTO Folder (ParentID, FolderName, SortOrder) VALUES (?1, ?2, ?3)"),
      m_renameFolder(pDb, "UPDATE Folder SET FolderName = ?2 WHERE FolderID = ?1"),
      m_setSortOrder(pDb, "UPDATE Folder SET SortOrder = ?2 WHERE FolderName = ?1"),
      m_deleteFolderShapes(pDb, "DELETE FROM Shape WHERE FolderID = ?1"),
      m_deleteFolder(pDb, "DELETE FROM Folder WHERE FolderID = ?1"),
      m_folderShapes(pDb, "SELECT ShapeID, FolderID, ShapeFile, ShapeName, ShapePath FROM Shape "
                          "WHERE FolderID = ?1 ORDER BY ShapeName"),
      m_shapeCount(pDb, "SELECT COUNT(ShapeID) FROM Shape WHERE FolderID = ?1 AND ShapeFile = ?2"),
      m_insertShape(pDb,
                    "INSERT INTO Shape (FolderID, ShapeFile, ShapeName, ShapePath) VALUES (?1, ?2, ?2, ?3)"),
      m_deleteShape(pDb, "DELETE FROM Shape WHERE FolderID = ?1 AND ShapeFile = ?2"),
      m_begin(pDb, "BEGIN IMMEDIATE"), m_commit(pDb, "COMMIT"), m_rollback(pDb, "ROLLBACK") {}

CShapeDatabase::~CShapeDatabase() {
    // The member statements are finalised after this; the connection waits for them to close.
    sqlite3_close_v2(m_pDb);
}

std::vector<CFolderRow> CShapeDatabase::FolderRows(CSqlStatement& statement) {
    std::vector<CFolderRow> rows;
    // Expects a statement already started and bound, and reads it to the end. The rows are copies,
    // so the caller may run the same statement again while it goes through them.
    while (statement.Step())
        rows.push_back({statement.ColumnInt(0), statement.ColumnInt(1), statement.ColumnText(2),
                        statement.ColumnInt(3)});
    return rows;
}

std::vector<CFolderRow> CShapeDatabase::RootFolders() {
    return FolderRows(m_rootFolders.Start());
}

std::vector<CFolderRow> CShapeDatabase::ChildFolders(int64_t nParentId) {
    return FolderRows(m_childFolders.Start().Bind(1, nParentId));
}

void CShapeDatabase::InsertRoots() {
    m_insertRoots.Start().Run();
}

std::optional<int64_t> CShapeDatabase::FolderIdOf(const std::string& strName) {
    // The lookup covers the whole table, whatever the parent, so a name serves as a key only while
    // no two folders share it.
    return m_folderId.Start().Bind(1, strName).FirstInt();
}

bool CShapeDatabase::FolderNameExists(const std::string& strName) {
    return m_folderCount.Start().Bind(1, strName).FirstInt().value_or(0) > 0;
}

void CShapeDatabase::InsertFolder(int64_t nParentId, const std::string& strName, int64_t nSortOrder) {
    m_insertFolder.Start().Bind(1, nParentId).Bind(2, strName).Bind(3, nSortOrder).Run();
}

void CShapeDatabase::RenameFolder(int64_t nFolderId, const std::string& strName) {
    m_renameFolder.Start().Bind(1, nFolderId).Bind(2, strName).Run();
}

void CShapeDatabase::SetSortOrder(const std::string& strName, int64_t nSortOrder) {
    // Folders are matched by name here, not by key, so each row with that name gets the new order.
    m_setSortOrder.Start().Bind(1, strName).Bind(2, nSortOrder).Run();
}

void CShapeDatabase::DeleteFolder(int64_t nFolderId) {
    // Removes this one folder and its designs; subfolders stay, and the caller must delete them
    // first. The two deletes need a transaction around them to land together.
    m_deleteFolderShapes.Start().Bind(1, nFolderId).Run();
    m_deleteFolder.Start().Bind(1, nFolderId).Run();
}

std::vector<std::string> CShapeDatabase::FolderShapes(int64_t nFolderId) {
    CSqlStatement& statement = m_folderShapes.Start().Bind(1, nFolderId);
    std::vector<std::string> names;
    // Column 2 is ShapeFile, while the order comes from ShapeName. InsertShape gives both the same
    // text.
    while (statement.Step())
        names.push_back(statement.ColumnText(2));
    return names;
}

bool CShapeDatabase::ShapeFiled(int64_t nFolderId, const std::string& strShapeFile) {
    return m_shapeCount.Start().Bind(1, nFolderId).Bind(2, strShapeFile).FirstInt().value_or(0) > 0;
}

void CShapeDatabase::InsertShape(int64_t nFolderId, const std::string& strShapeFile,
                                 const std::string& strPath) {
    // Parameter 2 fills ShapeFile and ShapeName alike, so the name listed for a folder is the one
    // ShapeFiled and DeleteShape match.
    m_insertShape.Start().Bind(1, nFolderId).Bind(2, strShapeFile).Bind(3, strPath).Run();
}

void CShapeDatabase::DeleteShape(int64_t nFolderId, const std::string& strShapeFile) {
    m_deleteShape.Start().Bind(1, nFolderId).Bind(2, strShapeFile).Run();
}

CShapeDatabase::CTransaction::CTransaction(CShapeDatabase& db) : m_db(db) {
    // SQLite does not nest transactions, so a second one on the same database fails here. When
    // this throws, the destructor does not run and no rollback is tried.
    m_db.m_begin.Start().Run();
}

CShapeDatabase::CTransaction::~CTransaction() {
    if (!m_bOpen)
        return;
    // An exception must not leave a destructor, least of all while another error is already on its
    // way up.
    try {
        m_db.m_rollback.Start().Run();
    } catch (const CDatabaseError&) {
        // A failed statement may have ended the transaction already; nothing is left to take back.
    }
}

void CShapeDatabase::CTransaction::Commit() {
    m_db.m_commit.Start().Run();
    // Cleared only after COMMIT has worked, so that a commit that fails is still rolled back by
    // the destructor.
    m_bOpen = false;
}
