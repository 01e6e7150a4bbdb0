/*
 * Sends a double click's item path to the picker frame as its result and asks the frame to close,
 * and refreshes its buttons on each update.
 */
#include "view/BrowseFileView4Template.h"

#include "view/BrowseFrame4Template.h"
#include "view/BrowseItem.h"

void CBrowseFileView4Template::OnUpdate(CView* pSender, const CUpdateHint* pHint) {
    // Runs first, since a folder hint makes it load a new list.
    CBrowseFileView::OnUpdate(pSender, pHint);
    if (CBrowseFrame4Template* pFrame = GetPickerFrame())
        pFrame->UpdateButtons();
}

void CBrowseFileView4Template::OpenSelectedItems(const std::vector<std::shared_ptr<CBrowseItem>>& selected) {
    CBrowseFrame4Template* pFrame = GetPickerFrame();
    if (!pFrame)
        return;
    for (const std::shared_ptr<CBrowseItem>& pItem : selected) {
        pFrame->SetResult(pItem->m_strPath);
        pFrame->PostClose();
    }
}

CBrowseFrame4Template* CBrowseFileView4Template::GetPickerFrame() const {
    return dynamic_cast<CBrowseFrame4Template*>(window());
}
