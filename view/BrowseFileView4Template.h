#pragma once
// The template picker's grid: a double click hands the item to the picker as its result instead of
// opening it, and every change of the list or the selection brings the picker's buttons up to date.

#include "view/BrowseFileView.h"

class CBrowseFrame4Template;

class CBrowseFileView4Template : public CBrowseFileView {
public:
    using CBrowseFileView::CBrowseFileView;

    void OnUpdate(CView* pSender, const CUpdateHint* pHint) override;

protected:
    void OpenSelectedItems(const std::vector<std::shared_ptr<CBrowseItem>>& selected) override;

private:
    CBrowseFrame4Template* GetPickerFrame() const;
};
