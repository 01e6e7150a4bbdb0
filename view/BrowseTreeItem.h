#pragma once
// An item of the browser's folder tree: a folder by its absolute path, whose subfolders are listed
// under it once, the first time it is expanded or selected.

#include <QTreeWidgetItem>
#include <filesystem>
#include <vector>

class CBrowseTreeItem : public QTreeWidgetItem {
public:
    CBrowseTreeItem(const QString& strText, std::filesystem::path folder);

    const std::filesystem::path& GetFolder() const { return m_folder; }
    bool IsListed() const { return m_bListed; }
    // Lists the folder's subfolders (links followed; no dot folders), sorted by their names
    // without regard to case, unless it was listed before. A folder that cannot be read lists
    // nothing, and the item loses its expand button.
    void ListChildren();
    std::vector<CBrowseTreeItem*> Children() const;

private:
    std::filesystem::path m_folder;
    bool m_bListed = false;
};

// The first item whose text is the name, or else the first whose text is the name without regard
// to case (on Linux "Designs" and "designs" may stand side by side); none when none is.
CBrowseTreeItem* FindItemByText(const std::vector<CBrowseTreeItem*>& items, const QString& strName);
