/*
 * Carries out the user's folder and design operations on CShapeDatabase, naming folders by their
 * names and turning these into keys. Each change runs in one transaction, so an early return or an
 * exception before Commit leaves the tables as they were. Captioned wraps the database work and
 * marks an error with the routine it came from. The tree is read and deleted by recursion, with
 * the path of keys from the top as a guard against loops.
 */
#include "library-viewer/ShapeLibrary.h"

#include "library-viewer/DatabaseError.h"

#include <algorithm>
#include <functional>

namespace {

// Runs the step; a failure gets the routine's caption.
template <typename TResult> TResult Captioned(const char* pszCaption, const std::function<TResult()>& step) {
    // The error is caught by reference and rethrown with a bare throw, so the caption set here
    // travels on with the same object.
    try {
        return step();
    } catch (CDatabaseError& error) {
        // The innermost caption wins. In RenameFolder a failed key lookup keeps "Folders 106",
        // while a failed update gets "Folders 107" from the outer call.
        if (error.m_strCaption.empty())
            error.m_strCaption = pszCaption;
        throw;
    }
}

// A parent key already on the way down: a table edited by hand may hold a loop, which would never end.
bool OnPath(const std::vector<int64_t>& path, int64_t nFolderId) {
    return std::find(path.begin(), path.end(), nFolderId) != path.end();
}

} // namespace

int64_t CShapeLibrary::RequireFolderId(const std::string& strName) {
    if (const std::optional<int64_t> id = m_db.FolderIdOf(strName))
        return *id;
    // Carries the text of the lookup although the statement itself did not fail, so that the error
    // box has a statement to show.
    throw CDatabaseError("No folder is named \"" + strName + "\".", m_db.FolderIdStatement());
}

std::vector<CFolderNode> CShapeLibrary::LoadUserFolders(bool bWritable) {
    const std::optional<int64_t> rootId =
        Captioned<std::optional<int64_t>>("getMyLibFolders (Folders 101)", [&] {
            // The root rows are added only when there are no roots at all. A read-only library
            // without them gives an empty tree.
            if (m_db.RootFolders().empty() && bWritable) {
                CShapeDatabase::CTransaction transaction(m_db);
                m_db.InsertRoots();
                transaction.Commit();
            }
            return m_db.FolderIdOf(kMyDigitalDesigns);
        });
    if (!rootId)
        return {};
    // The root's own key starts the path, so that a loop back to the root is noticed too.
    std::vector<int64_t> path{*rootId};
    return Captioned<std::vector<CFolderNode>>("getMyLibSubFolders (Folders 102)",
                                               [&] { return LoadChildren(*rootId, path); });
}

std::vector<CFolderNode> CShapeLibrary::LoadChildren(int64_t nParentId, std::vector<int64_t>& path) {
    std::vector<CFolderNode> children;
    // ChildFolders returns a finished list, so the recursion below can run the same prepared
    // statement again without disturbing this loop.
    for (const CFolderRow& row : m_db.ChildFolders(nParentId)) {
        CFolderNode node{row.m_strFolderName, {}};
        // A folder already on the path is listed, but without children. If folder 5 lies under 1
        // and 1 under 5, loading from 1 shows 5, and below it 1 as a leaf.
        if (!OnPath(path, row.m_nFolderId)) {
            path.push_back(row.m_nFolderId);
            node.m_children = LoadChildren(row.m_nFolderId, path);
            path.pop_back();
        }
        children.push_back(std::move(node));
    }
    return children;
}

CShapeLibrary::NameCheck CShapeLibrary::AddFolder(const std::string& strParent, const std::string& strName,
                                                  int64_t nSortOrder) {
    return Captioned<NameCheck>("addFolder (Folders 103)", [&] {
        CShapeDatabase::CTransaction transaction(m_db);
        // Names are unique over the whole tree, not just among siblings, because other calls find
        // a folder by its name alone. The check shares the transaction with the insert, so no
        // other writer can take the name in between.
        if (m_db.FolderNameExists(strName))
            return NameCheck::nameTaken;
        m_db.InsertFolder(RequireFolderId(strParent), strName, nSortOrder);
        transaction.Commit();
        return NameCheck::done;
    });
}

CShapeLibrary::NameCheck CShapeLibrary::RenameFolder(const std::string& strOld, const std::string& strNew) {
    return Captioned<NameCheck>("renameFolder (Folders 107)", [&] {
        CShapeDatabase::CTransaction transaction(m_db);
        const int64_t nFolderId =
            Captioned<int64_t>("renameFolder (Folders 106)", [&] { return RequireFolderId(strOld); });
        // The folder itself is counted too, so giving it the name it already has returns
        // nameTaken.
        if (m_db.FolderNameExists(strNew))
            return NameCheck::nameTaken;
        m_db.RenameFolder(nFolderId, strNew);
        transaction.Commit();
        return NameCheck::done;
    });
}

void CShapeLibrary::RemoveFolder(const std::string& strName) {
    Captioned<void>("deleteFolderData (Folders 105)", [&] {
        CShapeDatabase::CTransaction transaction(m_db);
        const int64_t nFolderId =
            Captioned<int64_t>("removeFolder (Folders 104)", [&] { return RequireFolderId(strName); });
        std::vector<int64_t> path;
        DeleteSubtree(nFolderId, path);
        transaction.Commit();
    });
}

void CShapeLibrary::DeleteSubtree(int64_t nFolderId, std::vector<int64_t>& path) {
    path.push_back(nFolderId);
    // The children are deleted before their parent, while their rows can still be found through
    // its key. A key already on the path is skipped: the call further up that put it there deletes
    // it.
    for (const CFolderRow& row : m_db.ChildFolders(nFolderId))
        if (!OnPath(path, row.m_nFolderId))
            DeleteSubtree(row.m_nFolderId, path);
    path.pop_back();
    m_db.DeleteFolder(nFolderId);
}

void CShapeLibrary::ReorderFolders(const std::vector<std::string>& siblings) {
    Captioned<void>("updateNodeSortOrder (Folders 108)", [&] {
        CShapeDatabase::CTransaction transaction(m_db);
        // Orders count from 1 in the sequence given: for "B", "A" the folder B gets 1 and A gets
        // 2.
        for (size_t i = 0; i < siblings.size(); ++i)
            m_db.SetSortOrder(siblings[i], static_cast<int64_t>(i + 1));
        transaction.Commit();
    });
}

std::vector<std::string> CShapeLibrary::FolderDesigns(const std::string& strFolder) {
    return Captioned<std::vector<std::string>>("getFolderShapes (Shapes 103)", [&] {
        // An unknown folder has no designs here and is no error, unlike in FileDesigns and
        // UnfileDesigns.
        const std::optional<int64_t> id = m_db.FolderIdOf(strFolder);
        return id ? m_db.FolderShapes(*id) : std::vector<std::string>{};
    });
}

int CShapeLibrary::FileDesigns(const std::string& strFolder, const std::vector<std::string>& names,
                               const std::string& strTemplatesPath) {
    return Captioned<int>("pasteShape (Shapes 102)", [&] {
        CShapeDatabase::CTransaction transaction(m_db);
        const int64_t nFolderId = RequireFolderId(strFolder);
        int nAdded = 0;
        for (const std::string& strName : names) {
            // This also sees rows inserted earlier in the same loop, so a name given twice is
            // filed and counted once.
            if (m_db.ShapeFiled(nFolderId, strName))
                continue;
            m_db.InsertShape(nFolderId, strName, strTemplatesPath);
            ++nAdded;
        }
        transaction.Commit();
        return nAdded;
    });
}

void CShapeLibrary::UnfileDesigns(const std::string& strFolder, const std::vector<std::string>& names) {
    Captioned<void>("deleteShape (Shapes 101)", [&] {
        CShapeDatabase::CTransaction transaction(m_db);
        const int64_t nFolderId = RequireFolderId(strFolder);
        // Only rows of this folder go; the same design filed in another folder stays there.
        for (const std::string& strName : names)
            m_db.DeleteShape(nFolderId, strName);
        transaction.Commit();
    });
}
