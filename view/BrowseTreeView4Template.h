#pragma once
// The folder tree of the template picker: it walks and loads as the browser's does, but neither
// titles the document nor keeps its way in the main window.

#include "view/BrowseTreeView.h"

class CBrowseTreeView4Template : public CBrowseTreeView {
public:
    using CBrowseTreeView::CBrowseTreeView;

protected:
    void OnFolderLoaded(const CBrowseTreeItem&) override {}
};
