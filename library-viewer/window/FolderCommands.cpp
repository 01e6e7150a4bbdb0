/*
 * Carries out the folder commands on the tree's current node, in the library first and then in the
 * tree. Commands that need a name go through AskFreeName, which repeats the dialog until the
 * library accepts one. A database error is shown to the user and ends the command with the tree
 * unchanged, so tree and database stay in step without a reload.
 */
#include "library-viewer/window/FolderCommands.h"

#include "library-viewer/ViewerTexts.h"

#include <algorithm>

// The tree is reset even without a library, so no folders of an earlier load remain.
void CFolderCommands::LoadTree() {
    m_tree.Reset();
    if (!m_context.m_pLibrary)
        return;
    try {
        m_tree.AddFolders(m_tree.MyDigitalDesigns(),
                          m_context.m_pLibrary->LoadUserFolders(!m_context.m_bReadOnlyLibrary));
    } catch (const CDatabaseError& error) {
        ShowDatabaseError(m_context.m_prompter, error);
    }
}

// Only a taken name leads to another round, and the field then starts again from strShown, not
// from the refused name. Cancel, an empty or unchanged name and a database error all return false.
// The caller's store function keeps the name it was given, so after true the caller holds the
// accepted one.
bool CFolderCommands::AskFreeName(const std::string& strShown,
                                  const std::function<CShapeLibrary::NameCheck(const std::string&)>& store) {
    for (;;) {
        const std::optional<std::string> name = m_dialog.Ask(strShown);
        // A rename to the same text changes nothing.
        if (!name || name->empty() || (!strShown.empty() && *name == strShown))
            return false;
        try {
            if (store(*name) == CShapeLibrary::NameCheck::done)
                return true;
        } catch (const CDatabaseError& error) {
            ShowDatabaseError(m_context.m_prompter, error);
            return false;
        }
        m_context.m_prompter.MessageBox(kNameTakenWarning, kWarningCaption, PromptButtons::ok,
                                        PromptIcon::exclamation);
    }
}

void CFolderCommands::AddFolder() {
    QTreeWidgetItem* pParent = m_tree.currentItem();
    if (RefusedAsReadOnly(m_context) || !pParent || CFolderTree::RootOf(pParent) != m_tree.MyDigitalDesigns())
        return;
    std::string strAdded;
    if (!AskFreeName({}, [&](const std::string& strName) {
            strAdded = strName;
            // The new folder goes last: below a parent with two subfolders it gets sort number 3.
            return m_context.m_pLibrary->AddFolder(pParent->text(0).toStdString(), strName,
                                                   pParent->childCount() + 1);
        }))
        return;
    new QTreeWidgetItem(pParent, QStringList{QString::fromStdString(strAdded)});
    pParent->setExpanded(true);
}

void CFolderCommands::RenameFolder() {
    QTreeWidgetItem* pNode = m_tree.currentItem();
    if (RefusedAsReadOnly(m_context) || !m_tree.IsUserFolder(pNode))
        return;
    // The library finds folders by name, so the old one is kept for the update while the node
    // still shows it.
    const std::string strOld = pNode->text(0).toStdString();
    std::string strNew;
    if (!AskFreeName(strOld, [&](const std::string& strName) {
            strNew = strName;
            return m_context.m_pLibrary->RenameFolder(strOld, strName);
        }))
        return;
    pNode->setText(0, QString::fromStdString(strNew));
}

void CFolderCommands::RemoveFolder() {
    QTreeWidgetItem* pNode = m_tree.currentItem();
    if (RefusedAsReadOnly(m_context) || !m_tree.IsUserFolder(pNode))
        return;
    if (m_context.m_prompter.MessageBox(kRemoveFolderQuestion, kConfirmationCaption, PromptButtons::yesNo,
                                        PromptIcon::information) != IDYES)
        return;
    try {
        m_context.m_pLibrary->RemoveFolder(pNode->text(0).toStdString());
    } catch (const CDatabaseError& error) {
        ShowDatabaseError(m_context.m_prompter, error);
        return;
    }
    // Deleting the item also takes it out of the tree along with its subfolders, matching what the
    // library removed.
    delete pNode;
}

void CFolderCommands::MoveSelectedBefore(QTreeWidgetItem* pTarget) {
    QTreeWidgetItem* pMoved = m_tree.currentItem();
    // Only folders with the same parent can be reordered; dropping a folder on itself does
    // nothing.
    if (!pTarget || !pMoved || pTarget == pMoved || !m_tree.IsUserFolder(pMoved) ||
        pTarget->parent() != pMoved->parent())
        return;
    QTreeWidgetItem* pParent = pMoved->parent();
    std::vector<QTreeWidgetItem*> order;
    for (int i = 0; i < pParent->childCount(); ++i)
        if (pParent->child(i) != pMoved)
            order.push_back(pParent->child(i));
    // Moving D before B in A, B, C, D leaves A, B, C and then gives A, D, B, C. The target is
    // always found, since it is a sibling other than the moved folder.
    order.insert(std::find(order.begin(), order.end(), pTarget), pMoved);
    std::vector<std::string> names;
    for (const QTreeWidgetItem* pItem : order)
        names.push_back(pItem->text(0).toStdString());
    try {
        m_context.m_pLibrary->ReorderFolders(names);
    } catch (const CDatabaseError& error) {
        ShowDatabaseError(m_context.m_prompter, error);
        return;
    }
    // Taking an item out of the tree loses its expanded state, so it is saved here and restored
    // after the insertion.
    const bool bExpanded = pMoved->isExpanded();
    pParent->removeChild(pMoved);
    // The target's index is read after the removal. When A moves before C in A, B, C, C has
    // shifted from 2 to 1, and the old index would put A behind it.
    pParent->insertChild(pParent->indexOfChild(pTarget), pMoved);
    pMoved->setExpanded(bExpanded);
    m_tree.setCurrentItem(pMoved);
}
