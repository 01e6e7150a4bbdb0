/*
 * Ties a frame's life to its view and document. Activation is passed to the view, and a close is
 * settled between frame and document: a frame that holds the document's last views closes the
 * document, another closes alone. The document may also start the close, and then the frame just
 * obeys.
 */
#include "platform/qt/MdiChild.h"

#include "platform/qt/Application.h"
#include "platform/qt/Document.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/View.h"

#include <QCloseEvent>
#include <QTimer>
#include <algorithm>
#include <vector>

CMdiChild::CMdiChild() {
    // An accepted close deletes the frame through the event loop, not inside close().
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                const bool bActive = newState.testFlag(Qt::WindowActive);
                // Maximising or restoring also signals a state change; only a change of the active
                // flag concerns the view.
                if (m_pView && bActive != oldState.testFlag(Qt::WindowActive))
                    m_pView->OnActivateView(bActive);
            });
}

CMdiChild::~CMdiChild() {
    // The base class's end still changes the window's state.
    disconnect(this, &QMdiSubWindow::windowStateChanged, nullptr, nullptr);
    if (m_pView)
        m_pView->m_pFrame = nullptr;
}

bool CMdiChild::Holds(CView& view) const {
    const QWidget* pWidget = view.GetWidget();
    // The view may fill the frame or sit deeper, inside another widget.
    return pWidget && (pWidget == widget() || isAncestorOf(pWidget));
}

bool CMdiChild::HasViewsElsewhere(const CDocument& document) const {
    const std::vector<CView*>& views = document.GetViews();
    return std::any_of(views.begin(), views.end(), [this](CView* pView) { return !Holds(*pView); });
}

void CMdiChild::OnCreateClient(CView& view) {
    // The widget becomes the frame's child and is deleted with it.
    setWidget(view.GetWidget());
}

void CMdiChild::InitialUpdateFrame(CDocument& document, bool bMakeVisible) {
    // A view's update may attach views or leave the document.
    const std::vector<CView*> views = document.GetViews();
    for (CView* pView : views)
        if (std::ranges::find(document.GetViews(), pView) != document.GetViews().end() && Holds(*pView))
            pView->OnInitialUpdate();
    if (bMakeVisible)
        show();
}

void CMdiChild::PostCommand(uint32_t nID) {
    // With the frame as context, a command still pending when the frame is destroyed is dropped.
    QTimer::singleShot(0, this, [this, nID] {
        if (CApplication* pApp = CApplication::GetApp(); pApp && pApp->GetMainFrame())
            pApp->GetMainFrame()->DispatchCommand(nID, this);
    });
}

void CMdiChild::closeEvent(QCloseEvent* pEvent) {
    CDocument* pDocument = m_pView ? m_pView->GetDocument() : nullptr;
    if (!m_bClosedByDocument && !CanClose()) {
        pEvent->ignore();
        return;
    }
    // With one view here and one in another frame, only this frame goes and nothing is asked about
    // saving.
    if (m_bClosedByDocument || !pDocument || HasViewsElsewhere(*pDocument)) {
        QMdiSubWindow::closeEvent(pEvent);
        return;
    }
    if (!pDocument->SaveModified()) {
        pEvent->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(pEvent);
    // The document closes only after the base class has accepted, so a refusal there leaves it
    // open.
    if (pEvent->isAccepted())
        pDocument->OnCloseDocument();
}
