#pragma once
// The shape library's database: the user's folders (table Folder) and the designs filed in them
// (table Shape), on one connection with its statements prepared once. A missing file is made with
// both tables; a file that is no such database is refused and left as it is.

#include "library-viewer/SqlStatement.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

struct CFolderRow {
    int64_t m_nFolderId = 0;
    int64_t m_nParentId = 0;
    std::string m_strFolderName;
    int64_t m_nSortOrder = 0;
};

class CShapeDatabase {
public:
    enum class Access { readWrite, readOnly };

    // Nothing when the file cannot be made or opened, or lacks a table or column of the library.
    static std::unique_ptr<CShapeDatabase> Open(const std::filesystem::path& file, Access access);
    CShapeDatabase(const CShapeDatabase&) = delete;
    CShapeDatabase& operator=(const CShapeDatabase&) = delete;
    ~CShapeDatabase();

    // The roots (Q1), a folder's children (Q2), both in SortOrder.
    std::vector<CFolderRow> RootFolders();
    std::vector<CFolderRow> ChildFolders(int64_t nParentId);
    // The two root rows, "My Digital Designs" first (Q3).
    void InsertRoots();
    // The key of the folder of that name (Q4); nothing when no folder has it.
    std::optional<int64_t> FolderIdOf(const std::string& strName);
    // Whether any folder has the name (Q5).
    bool FolderNameExists(const std::string& strName);
    void InsertFolder(int64_t nParentId, const std::string& strName, int64_t nSortOrder); // Q6
    void RenameFolder(int64_t nFolderId, const std::string& strName);                     // Q7
    void SetSortOrder(const std::string& strName, int64_t nSortOrder);                    // Q8
    // The folder's row and the designs filed in it (Q9).
    void DeleteFolder(int64_t nFolderId);
    // The names of the designs filed in the folder, by ShapeName (Q10).
    std::vector<std::string> FolderShapes(int64_t nFolderId);
    bool ShapeFiled(int64_t nFolderId, const std::string& strShapeFile);                              // Q11
    void InsertShape(int64_t nFolderId, const std::string& strShapeFile, const std::string& strPath); // Q12
    void DeleteShape(int64_t nFolderId, const std::string& strShapeFile);                             // Q13

    // The text of the key lookup, for the error of a lookup that finds nothing.
    const std::string& FolderIdStatement() const { return m_folderId.Text(); }

    // Changes that land together or not at all: Commit makes them stay, the end of the scope
    // without it takes them back.
    class CTransaction {
    public:
        explicit CTransaction(CShapeDatabase& db);
        CTransaction(const CTransaction&) = delete;
        CTransaction& operator=(const CTransaction&) = delete;
        ~CTransaction();
        void Commit();

    private:
        CShapeDatabase& m_db;
        bool m_bOpen = true;
    };

private:
    explicit CShapeDatabase(sqlite3* pDb);
    std::vector<CFolderRow> FolderRows(CSqlStatement& statement);

    sqlite3* m_pDb;
    CSqlStatement m_rootFolders;
    CSqlStatement m_childFolders;
    CSqlStatement m_insertRoots;
    CSqlStatement m_folderId;
    CSqlStatement m_folderCount;
    CSqlStatement m_insertFolder;
    CSqlStatement m_renameFolder;
    CSqlStatement m_setSortOrder;
    CSqlStatement m_deleteFolderShapes;
    CSqlStatement m_deleteFolder;
    CSqlStatement m_folderShapes;
    CSqlStatement m_shapeCount;
    CSqlStatement m_insertShape;
    CSqlStatement m_deleteShape;
    CSqlStatement m_begin;
    CSqlStatement m_commit;
    CSqlStatement m_rollback;
};
