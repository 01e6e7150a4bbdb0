#pragma once
// The commands of the shape library on its database. Each changing command runs in one
// transaction, so that it lands whole or not at all; a failure raises CDatabaseError with the
// caption of the routine. Folders are known by their names, which are unique in the whole table.

#include "library-viewer/ShapeDatabase.h"

#include <string>
#include <vector>

inline constexpr const char* kMyDigitalDesigns = "My Digital Designs";
inline constexpr const char* kSearchResults = "Search Results";

struct CFolderNode {
    std::string m_strName;
    std::vector<CFolderNode> m_children;
};

class CShapeLibrary {
public:
    enum class NameCheck { done, nameTaken };

    explicit CShapeLibrary(CShapeDatabase& db) : m_db(db) {}

    // The user's folders below "My Digital Designs". A writable library without roots gets them.
    std::vector<CFolderNode> LoadUserFolders(bool bWritable);

    NameCheck AddFolder(const std::string& strParent, const std::string& strName, int64_t nSortOrder);
    NameCheck RenameFolder(const std::string& strOld, const std::string& strNew);
    // The folder, its subtree and everything filed there; no template is touched.
    void RemoveFolder(const std::string& strName);
    // Numbers the siblings 1, 2, ... in the order given.
    void ReorderFolders(const std::vector<std::string>& siblings);

    // The names of the designs filed in the folder.
    std::vector<std::string> FolderDesigns(const std::string& strFolder);
    // Files the designs that the folder does not hold yet; the number of rows added.
    int FileDesigns(const std::string& strFolder, const std::vector<std::string>& names,
                    const std::string& strTemplatesPath);
    void UnfileDesigns(const std::string& strFolder, const std::vector<std::string>& names);

private:
    int64_t RequireFolderId(const std::string& strName);
    std::vector<CFolderNode> LoadChildren(int64_t nParentId, std::vector<int64_t>& path);
    void DeleteSubtree(int64_t nFolderId, std::vector<int64_t>& path);

    CShapeDatabase& m_db;
};
