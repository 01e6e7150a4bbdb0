/*
 * Keeps the raw pointers between a view, its document and its frame from outliving the view, and
 * repaints the widget on updates.
 */
#include "platform/qt/View.h"

#include "platform/qt/Document.h"
#include "platform/qt/MdiChild.h"

#include <QWidget>

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    // The frame is cleared only if it still points at this view.
    if (m_pFrame && m_pFrame->m_pView == this)
        m_pFrame->m_pView = nullptr;
}

void CView::AttachToDocument(CDocument& document) {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    document.AddView(this);
}

void CView::OnUpdate(CView*, const CUpdateHint*) {
    if (QWidget* pWidget = GetWidget())
        pWidget->update();
}
