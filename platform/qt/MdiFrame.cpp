#include "platform/qt/MdiFrame.h"

#include "common/StringTable.h"
#include "platform/qt/Application.h"
#include "platform/qt/Document.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/QtPaths.h"
#include "platform/qt/View.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QSizeGrip>
#include <QStatusBar>
#include <QUrl>

namespace {

constexpr uint32_t kIdleMessageId = 57345;

} // namespace

CMdiFrame::CMdiFrame() : m_pMdiArea(new QMdiArea(this)) {
    setCentralWidget(m_pMdiArea);
    statusBar()->showMessage(QString::fromStdString(LoadString(kIdleMessageId)));
    setAcceptDrops(true);
    CreateWindowCommands();
}

CMdiChild* CMdiFrame::GetActiveChild() const {
    return dynamic_cast<CMdiChild*>(m_pMdiArea->currentSubWindow());
}

void CMdiFrame::AddChild(CMdiChild* pChild) {
    m_pMdiArea->addSubWindow(pChild);
    CreateChildFrameCommands(int(ChildFrames().size()));
}

QList<QMdiSubWindow*> CMdiFrame::ChildFrames() const {
    return m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
}

std::vector<CCmdTarget*> CMdiFrame::CommandRoute(CMdiChild* pFrom) {
    std::vector<CCmdTarget*> route;
    if (pFrom) {
        if (CView* pView = pFrom->GetActiveView()) {
            route.push_back(pView);
            if (CDocument* pDocument = pView->GetDocument())
                route.push_back(pDocument);
        }
        route.push_back(pFrom);
    }
    route.push_back(this);
    if (CApplication* pApp = CApplication::GetApp())
        route.push_back(pApp);
    return route;
}

bool CMdiFrame::DispatchCommand(uint32_t nID, CMdiChild* pFrom) {
    return DispatchAlong(nID, CommandRoute(pFrom));
}

QRect CMdiFrame::MessagePaneRect(const QWidget* pInsidePane) const {
    const QStatusBar* pStatusBar = statusBar();
    QRect pane = pStatusBar->contentsRect();
    for (const QObject* pChild : pStatusBar->children()) {
        const QWidget* pWidget = qobject_cast<const QWidget*>(pChild);
        if (pWidget && pWidget != pInsidePane && !pWidget->isWindow() && pWidget->isVisible() &&
            !qobject_cast<const QSizeGrip*>(pWidget) && pWidget->x() < pane.right())
            pane.setRight(pWidget->x() - 1);
    }
    return pane;
}

void CMdiFrame::closeEvent(QCloseEvent* pEvent) {
    CApplication* pApp = CApplication::GetApp();
    if (!CanClose() || (pApp && !pApp->SaveAllModified())) {
        pEvent->ignore();
        return;
    }
    OnClose();
    if (pApp)
        pApp->CloseAllDocuments();
    pEvent->accept();
}

void CMdiFrame::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
}

void CMdiFrame::dropEvent(QDropEvent* pEvent) {
    CApplication* pApp = CApplication::GetApp();
    if (!pApp)
        return;
    for (const QUrl& url : pEvent->mimeData()->urls())
        if (url.isLocalFile())
            pApp->OpenDocumentFile(PathFromQString(url.toLocalFile()));
    pEvent->acceptProposedAction();
}
