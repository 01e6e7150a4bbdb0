#pragma once
// The folder commands on the tree's selected node: add a subfolder, rename, remove, and move among
// the siblings. The tree changes only after the library has taken the change.

#include "library-viewer/window/FolderNameDialog.h"
#include "library-viewer/window/FolderTree.h"
#include "library-viewer/window/ViewerContext.h"

class CFolderCommands {
public:
    CFolderCommands(CViewerContext& context, CFolderTree& tree, CFolderNameDialog& dialog)
        : m_context(context), m_tree(tree), m_dialog(dialog) {}

    // The user's folders below "My Digital Designs", below the two roots.
    void LoadTree();
    void AddFolder();
    void RenameFolder();
    void RemoveFolder();
    // Puts the selected folder in front of the target among its siblings.
    void MoveSelectedBefore(QTreeWidgetItem* pTarget);

private:
    // Asks for names until one is free; false when the user gave none.
    bool AskFreeName(const std::string& strShown,
                     const std::function<CShapeLibrary::NameCheck(const std::string&)>& store);

    CViewerContext& m_context;
    CFolderTree& m_tree;
    CFolderNameDialog& m_dialog;
};
