#pragma once
// The browser's folder tree: the places of the file system at the top, their subfolders listed the
// first time an item is expanded or selected. Selecting a folder loads it into the document's grid,
// titles the document after it and keeps the tree's way to it in the main window; walks by a path
// or by a tree path reopen a folder, loading only the folder they end on.

#include "platform/qt/View.h"
#include "view/BrowsePlaces.h"

#include <QTreeWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CBrowseDoc;
class CBrowseHost;
class CBrowseTreeItem;

class CBrowseTreeView : public QTreeWidget, public CView {
public:
    explicit CBrowseTreeView(QWidget* pParent = nullptr);

    QWidget* GetWidget() override { return this; }
    // Fills the tree.
    void OnInitialUpdate() override;

    // Where the tree path and the folder loaded are kept; none: nowhere.
    void SetHost(CBrowseHost* pHost) { m_pHost = pHost; }
    CBrowseHost* GetHost() const { return m_pHost; }
    CBrowseDoc* GetBrowseDoc() const;

    // The top items anew, none of them listed.
    void FillTree();
    // Walks to the folder: from the place that holds it by the most names, one name at a time
    // (each listed on the way), to the deepest folder of the path that exists; only that one is
    // loaded. A path that is empty or not absolute selects nothing and empties the grid.
    void SelectFolder(const std::filesystem::path& path);
    // Walks by item texts from the top items, as far as they match (see FindItemByText).
    void SelectFolderByText(const std::string& strTreePath);
    // The texts from the top item down to the item, as "Browse Tree" keeps them.
    static std::string TreePathOf(const QTreeWidgetItem& item);

    // The top places; tests give their own.
    std::function<std::vector<CBrowsePlace>()> m_fnPlaces;
    // Selections load folders only while set: cleared for every walk, set at its end.
    int32_t m_bReady = 0;

protected:
    // A folder is loaded by the tree's selection: the document is titled after it and its tree
    // path kept.
    virtual void OnFolderLoaded(const CBrowseTreeItem& item);

    // The right button does nothing, nor is there a context menu.
    bool viewportEvent(QEvent* pEvent) override;
    // Escape stops a running scan.
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void OnSelChanged(QTreeWidgetItem* pNew);
    std::vector<CBrowseTreeItem*> TopItems() const;
    // Selects the item (none: no item), which lists its children.
    void SelectStep(CBrowseTreeItem* pItem);
    // The walk's last item selected again, now with m_bReady set: the one selection that loads.
    // Without one, the grid is emptied.
    void EndWalk(CBrowseTreeItem* pLast);
    void LoadFolder(const std::filesystem::path& folder);

    CBrowseHost* m_pHost = nullptr;
};
