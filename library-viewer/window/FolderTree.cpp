/*
 * Builds a tree with two fixed roots and turns mouse gestures on it into drag and drop callbacks.
 * A left press on a user folder arms a drag, a long enough move starts it, and the drop handler
 * passes the node under the cursor to the callback for folders or for designs. The folder's
 * payload is empty: the dragged folder is taken to be the current item, so the selection must not
 * change during the drag. The tree moves no item itself; that is left to the callbacks.
 */
#include "library-viewer/window/FolderTree.h"

#include "library-viewer/window/DragMimeTypes.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

namespace {

// Pixels, summed over both axes: a move of 6 across and 4 down starts a drag, 6 and 3 does not.
constexpr int kDragDistance = 10;

} // namespace

CFolderTree::CFolderTree(QWidget* pParent) : QTreeWidget(pParent) {
    setObjectName("treeFolders");
    header()->hide();
    setFrameShape(QFrame::NoFrame);
    setIndentation(15);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The base class starts no drags in this mode; mouseMoveEvent starts them by hand.
    setDragDropMode(QAbstractItemView::DropOnly);
}

void CFolderTree::Reset() {
    clear();
    // The order matters, as the roots are found again by their index, 0 and 1.
    addTopLevelItem(new QTreeWidgetItem(QStringList{kMyDigitalDesigns}));
    addTopLevelItem(new QTreeWidgetItem(QStringList{kSearchResults}));
}

void CFolderTree::AddFolders(QTreeWidgetItem* pParent, const std::vector<CFolderNode>& folders) {
    for (const CFolderNode& folder : folders) {
        auto* pItem = new QTreeWidgetItem(pParent, QStringList{QString::fromStdString(folder.m_strName)});
        AddFolders(pItem, folder.m_children);
    }
}

QTreeWidgetItem* CFolderTree::RootOf(QTreeWidgetItem* pItem) {
    while (pItem && pItem->parent())
        pItem = pItem->parent();
    return pItem;
}

bool CFolderTree::IsUserFolder(QTreeWidgetItem* pItem) const {
    return pItem && pItem != MyDigitalDesigns() && RootOf(pItem) == MyDigitalDesigns();
}

std::string CFolderTree::SelectedText() const {
    return currentItem() ? currentItem()->text(0).toStdString() : std::string();
}

std::vector<QTreeWidgetItem*> CFolderTree::NodesInOrder() const {
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(const_cast<CFolderTree*>(this)); *it; ++it)
        nodes.push_back(*it);
    return nodes;
}

void CFolderTree::mousePressEvent(QMouseEvent* pEvent) {
    QTreeWidget::mousePressEvent(pEvent);
    m_pressPosition = pEvent->position().toPoint();
    // The base class has run first because it makes the pressed item current, which is what is
    // tested here.
    m_bDragArmed = pEvent->button() == Qt::LeftButton && IsUserFolder(currentItem());
}

void CFolderTree::mouseMoveEvent(QMouseEvent* pEvent) {
    if (!m_bDragArmed || !pEvent->buttons().testFlag(Qt::LeftButton) ||
        (pEvent->position().toPoint() - m_pressPosition).manhattanLength() < kDragDistance) {
        QTreeWidget::mouseMoveEvent(pEvent);
        return;
    }
    // Disarmed before exec, which returns only when the drag is over, so one press starts at most
    // one drag.
    m_bDragArmed = false;
    auto* pDrag = new QDrag(this);
    auto* pData = new QMimeData;
    pData->setData(kFolderMimeType, QByteArray());
    pDrag->setMimeData(pData);
    pDrag->exec(Qt::MoveAction);
}

void CFolderTree::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (pEvent->mimeData()->hasFormat(kDesignsMimeType) || pEvent->mimeData()->hasFormat(kFolderMimeType))
        pEvent->acceptProposedAction();
}

void CFolderTree::dragMoveEvent(QDragMoveEvent* pEvent) {
    QTreeWidgetItem* pTarget = itemAt(pEvent->position().toPoint());
    pEvent->acceptProposedAction();
    if (!pTarget)
        return;
    if (pEvent->mimeData()->hasFormat(kFolderMimeType)) {
        // Folders move only among their siblings.
        const QTreeWidgetItem* pDragged = currentItem();
        // The move was accepted above, so a folder over a node that is not its sibling must be
        // refused explicitly.
        if (!(IsUserFolder(pTarget) && pDragged && pTarget->parent() == pDragged->parent()))
            pEvent->ignore();
    } else if (RootOf(pTarget) == MyDigitalDesigns() && !pTarget->isExpanded()) {
        pTarget->setExpanded(true);
    }
}

void CFolderTree::dropEvent(QDropEvent* pEvent) {
    QTreeWidgetItem* pTarget = itemAt(pEvent->position().toPoint());
    pEvent->acceptProposedAction();
    if (pEvent->mimeData()->hasFormat(kFolderMimeType)) {
        if (m_onFolderDropped)
            m_onFolderDropped(pTarget);
    } else if (m_onDesignsDropped) {
        m_onDesignsDropped(pTarget);
    }
}
