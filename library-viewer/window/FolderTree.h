#pragma once
// The tree of folders with its two roots, "My Digital Designs" (the user's folders below it) and
// "Search Results". Folders are dragged among their siblings; designs are dropped onto folders.

#include "library-viewer/ShapeLibrary.h"

#include <QTreeWidget>
#include <functional>

class CFolderTree : public QTreeWidget {
public:
    explicit CFolderTree(QWidget* pParent);

    // The two roots alone, then the user's folders below the first.
    void Reset();
    void AddFolders(QTreeWidgetItem* pParent, const std::vector<CFolderNode>& folders);

    QTreeWidgetItem* MyDigitalDesigns() const { return topLevelItem(0); }
    QTreeWidgetItem* SearchResults() const { return topLevelItem(1); }
    static QTreeWidgetItem* RootOf(QTreeWidgetItem* pItem);
    // A folder of the user's: below "My Digital Designs", not that root itself.
    bool IsUserFolder(QTreeWidgetItem* pItem) const;
    std::string SelectedText() const;
    // Every node in tree order, depth first.
    std::vector<QTreeWidgetItem*> NodesInOrder() const;

    // A drop of designs, or of the dragged folder, on the node.
    std::function<void(QTreeWidgetItem*)> m_onDesignsDropped;
    std::function<void(QTreeWidgetItem*)> m_onFolderDropped;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    QPoint m_pressPosition;
    bool m_bDragArmed = false;
};
