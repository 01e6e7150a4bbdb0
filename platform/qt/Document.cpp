/*
 * Keeps the list of views in step with each view's back pointer, and passes title, updates and
 * close on to them. The views and frames are not owned here. Closing detaches the views, closes
 * their frames and asks the template to destroy the document later, so the object outlives the
 * call when it has a template.
 */
#include "platform/qt/Document.h"

#include "platform/qt/CommandIds.h"
#include "platform/qt/DocTemplate.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/View.h"

#include <QString>
#include <algorithm>

CDocument::CDocument() {
    OnCommand(ID_FILE_CLOSE, [this] {
        if (SaveModified())
            OnCloseDocument();
    });
}

CDocument::~CDocument() {
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
}

void CDocument::OnCloseDocument() {
    // Closing a frame can lead back here through its close event; the flag lets the work run once.
    if (m_bClosing)
        return;
    m_bClosing = true;
    const std::vector<CView*> views = m_views;
    for (CView* pView : views) {
        // Detaching changes m_views, hence the loop over a copy.
        RemoveView(pView);
        if (CMdiChild* pFrame = pView->m_pFrame) {
            // Set before close(), so that the frame's close event neither asks about saving again
            // nor refuses.
            pFrame->m_bClosedByDocument = true;
            pFrame->close();
        }
    }
    if (m_pTemplate)
        m_pTemplate->RemoveClosedDocuments();
}

void CDocument::SetTitle(std::string strTitle) {
    m_strTitle = std::move(strTitle);
    for (CView* pView : m_views)
        if (pView->m_pFrame)
            pView->m_pFrame->setWindowTitle(QString::fromStdString(m_strTitle));
}

void CDocument::SetPathName(std::filesystem::path path) {
    m_pathName = std::move(path);
    SetTitle(m_pathName.filename().string());
}

void CDocument::UpdateAllViews(CView* pSender, const CUpdateHint* pHint) {
    // A view's update may open another folder or file, which updates the views again.
    const std::vector<CView*> views = m_views;
    // A view that has left since the copy was taken is compared by address only and never called.
    for (CView* pView : views)
        if (pView != pSender && std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
            pView->OnUpdate(pSender, pHint);
}

void CDocument::AddView(CView* pView) {
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    std::erase(m_views, pView);
    pView->m_pDocument = nullptr;
}
