/*
 * Selection drives this tree: OnSelChanged loads the selected folder, reports it through
 * OnFolderLoaded and lists its children. The two walks use the same route with m_bReady cleared,
 * so each step only lists the children that the next step searches. EndWalk then sets m_bReady and
 * selects the last item once more, which is the load that counts.
 */
#include "view/BrowseTreeView.h"

#include "common/StringTable.h"
#include "document/TextPlaceholder.h"
#include "platform/qt/QtPaths.h"
#include "view/BrowseCommands.h"
#include "view/BrowseDoc.h"
#include "view/BrowseFolderHint.h"
#include "view/BrowseHost.h"
#include "view/BrowseTreeItem.h"
#include "view/BrowseTreePath.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t kIdsThumbnailsTitle = 1217; // "Thumbnails - %s"

// The root counts as a name: "/" gives 1 and "/home/a" gives 3.
std::ptrdiff_t NameCount(const std::filesystem::path& path) {
    return std::distance(path.begin(), path.end());
}

} // namespace

// The places come from a function, so each FillTree asks for the mounted volumes anew.
CBrowseTreeView::CBrowseTreeView(QWidget* pParent)
    : QTreeWidget(pParent), m_fnPlaces([] { return BrowsePlaces(MountedVolumes()); }) {
    setObjectName(QString::number(ID_BROWSE_TREE_PANE));
    setHeaderHidden(true);
    setColumnCount(1);
    // Long names scroll sideways rather than lose their ends.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* pNew) { OnSelChanged(pNew); });
    // Expanding an item does not select it, so it needs its own way to ListChildren, which returns
    // at once if the item is already listed.
    connect(this, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem* pItem) { static_cast<CBrowseTreeItem*>(pItem)->ListChildren(); });
}

CBrowseDoc* CBrowseTreeView::GetBrowseDoc() const {
    // Null when there is no document or it is of another type; callers test for that.
    return dynamic_cast<CBrowseDoc*>(GetDocument());
}

void CBrowseTreeView::OnInitialUpdate() {
    FillTree();
}

void CBrowseTreeView::FillTree() {
    // This deletes the old items, so item pointers obtained earlier must not be used afterwards.
    clear();
    QList<QTreeWidgetItem*> items;
    for (const CBrowsePlace& place : m_fnPlaces()) {
        auto* pItem = new CBrowseTreeItem(place.m_strText, place.m_folder);
        pItem->setIcon(0, place.m_icon);
        items.append(pItem);
    }
    addTopLevelItems(items);
}

std::vector<CBrowseTreeItem*> CBrowseTreeView::TopItems() const {
    std::vector<CBrowseTreeItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i)
        items.push_back(static_cast<CBrowseTreeItem*>(topLevelItem(i)));
    return items;
}

void CBrowseTreeView::OnSelChanged(QTreeWidgetItem* pNew) {
    auto* pItem = static_cast<CBrowseTreeItem*>(pNew);
    // EndWalk clears the current item, which arrives here as null.
    if (!pItem)
        return;
    if (m_bReady) {
        LoadFolder(pItem->GetFolder());
        OnFolderLoaded(*pItem);
    }
    // Runs even while m_bReady is cleared, since the walks look for their next name among these
    // children.
    pItem->ListChildren();
}

void CBrowseTreeView::LoadFolder(const std::filesystem::path& folder) {
    if (CBrowseDoc* pDoc = GetBrowseDoc()) {
        const CBrowseFolderHint hint(folder);
        pDoc->UpdateAllViews(this, &hint);
    }
}

void CBrowseTreeView::OnFolderLoaded(const CBrowseTreeItem& item) {
    if (CBrowseDoc* pDoc = GetBrowseDoc())
        pDoc->SetTitle(ReplacePlaceholder(LoadString(kIdsThumbnailsTitle), "%s", item.GetFolder().string()));
    if (m_pHost)
        m_pHost->SetBrowseTree(TreePathOf(item));
}

std::string CBrowseTreeView::TreePathOf(const QTreeWidgetItem& item) {
    std::vector<QString> texts;
    // Parents are reached from the item upwards, hence the reversal below.
    for (const QTreeWidgetItem* pItem = &item; pItem; pItem = pItem->parent())
        texts.push_back(pItem->text(0));
    std::ranges::reverse(texts);
    return JoinTreePath(texts);
}

void CBrowseTreeView::SelectStep(CBrowseTreeItem* pItem) {
    setCurrentItem(pItem);
}

void CBrowseTreeView::SelectFolder(const std::filesystem::path& path) {
    m_bReady = 0;
    const std::filesystem::path folder = NormalFolderPath(path);
    CBrowseTreeItem* pItem = nullptr;
    // The place with the most names wins: for "/home/a/x", "/home/a" beats "/". On equal counts
    // the first stays.
    if (folder.is_absolute())
        for (CBrowseTreeItem* pTop : TopItems())
            if (IsWithinFolder(folder, pTop->GetFolder()) &&
                (!pItem || NameCount(pTop->GetFolder()) > NameCount(pItem->GetFolder())))
                pItem = pTop;
    if (pItem) {
        SelectStep(pItem);
        for (const std::filesystem::path& name : folder.lexically_relative(pItem->GetFolder())) {
            // The relative path is "." when the folder is the place itself, which is already
            // selected.
            if (name == ".")
                continue;
            CBrowseTreeItem* pChild = FindItemByText(pItem->Children(), QStringFromPath(name));
            // A missing name ends the walk, and pItem stays at the deepest folder found.
            if (!pChild)
                break;
            SelectStep(pChild);
            pItem = pChild;
        }
    }
    EndWalk(pItem);
}

void CBrowseTreeView::SelectFolderByText(const std::string& strTreePath) {
    m_bReady = 0;
    CBrowseTreeItem* pItem = nullptr;
    std::vector<CBrowseTreeItem*> candidates = TopItems();
    for (const QString& strText : SplitTreePath(strTreePath)) {
        CBrowseTreeItem* pMatch = FindItemByText(candidates, strText);
        if (!pMatch)
            break;
        SelectStep(pMatch);
        pItem = pMatch;
        // Filled only because SelectStep has just listed the item.
        candidates = pItem->Children();
    }
    EndWalk(pItem);
}

void CBrowseTreeView::EndWalk(CBrowseTreeItem* pLast) {
    // Without this, selecting pLast below would change nothing, as it is already current, and no
    // signal would load it. It comes before m_bReady is set and the item is selected again.
    setCurrentItem(nullptr);
    m_bReady = 1;
    if (!pLast) {
        // The empty path goes to the other views, but OnFolderLoaded is not called, so title and
        // kept tree path stay as they were.
        LoadFolder({});
        return;
    }
    // Opens the ancestors only; the last item itself is not expanded.
    for (QTreeWidgetItem* pParent = pLast->parent(); pParent; pParent = pParent->parent())
        pParent->setExpanded(true);
    setCurrentItem(pLast);
    scrollToItem(pLast);
}

bool CBrowseTreeView::viewportEvent(QEvent* pEvent) {
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Taken before the base class sees it, so a right click cannot change the selection and
        // thereby load a folder.
        if (static_cast<QMouseEvent*>(pEvent)->button() == Qt::RightButton) {
            pEvent->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(pEvent);
}

void CBrowseTreeView::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Escape)
        if (CBrowseDoc* pDoc = GetBrowseDoc(); pDoc && pDoc->IsBusy())
            pDoc->OnEscape();
    // Escape is passed on too, whether or not it stopped a scan.
    QTreeWidget::keyPressEvent(pEvent);
}
