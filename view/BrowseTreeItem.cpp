/*
 * Turns folders on disk into tree items on demand. A new item shows an expand button without
 * touching the disk; ListChildren later reads the subfolders, sorts them and adds one child for
 * each, with m_bListed keeping that to a single read. Each child carries its full path, so it can
 * list itself in the same way.
 */
#include "view/BrowseTreeItem.h"

#include "platform/qt/QtPaths.h"

#include <QCollator>
#include <QFileIconProvider>
#include <algorithm>

namespace {

struct CSubfolder {
    QString m_strText;
    std::filesystem::path m_name; // as the file system has it, whatever its encoding
};

// The folder's subfolders, unsorted.
std::vector<CSubfolder> Subfolders(const std::filesystem::path& folder) {
    std::vector<CSubfolder> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path name = it->path().filename();
        // Kept apart from ec, so that an entry whose type cannot be read is skipped and the loop
        // goes on; an error in ec ends the loop with the names found so far.
        std::error_code statusError;
        if (!name.native().starts_with('.') && it->is_directory(statusError) && !statusError)
            names.push_back({QStringFromPath(name), name});
    }
    return names;
}

} // namespace

CBrowseTreeItem::CBrowseTreeItem(const QString& strText, std::filesystem::path folder)
    : m_folder(std::move(folder)) {
    setText(0, strText);
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void CBrowseTreeItem::ListChildren() {
    if (m_bListed)
        return;
    // Set before reading, so a folder that fails to read is not tried again.
    m_bListed = true;
    std::vector<CSubfolder> subfolders = Subfolders(m_folder);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::ranges::sort(subfolders, [&collator](const CSubfolder& a, const CSubfolder& b) {
        // Names equal but for case compare as 0 here; the raw names then decide, which keeps the
        // order of "Designs" and "designs" fixed.
        const int nOrder = collator.compare(a.m_strText, b.m_strText);
        return nOrder != 0 ? nOrder < 0 : a.m_name < b.m_name;
    });
    const QIcon folderIcon = QFileIconProvider().icon(QFileIconProvider::Folder);
    QList<QTreeWidgetItem*> children;
    children.reserve(static_cast<qsizetype>(subfolders.size()));
    for (const CSubfolder& subfolder : subfolders) {
        auto* pChild = new CBrowseTreeItem(subfolder.m_strText, m_folder / subfolder.m_name);
        pChild->setIcon(0, folderIcon);
        children.append(pChild);
    }
    addChildren(children);
    setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

std::vector<CBrowseTreeItem*> CBrowseTreeItem::Children() const {
    std::vector<CBrowseTreeItem*> children;
    for (int i = 0; i < childCount(); ++i)
        children.push_back(static_cast<CBrowseTreeItem*>(child(i)));
    return children;
}

CBrowseTreeItem* FindItemByText(const std::vector<CBrowseTreeItem*>& items, const QString& strName) {
    // The exact pass runs over all items first: with "Designs" before "designs", looking for
    // "designs" gives the second, "DESIGNS" the first.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (CBrowseTreeItem* pItem : items)
            if (pItem->text(0).compare(strName, sensitivity) == 0)
                return pItem;
    return nullptr;
}
