#include "platform/qt/MdiFrame.h"

#include "common/StringTable.h"
#include "platform/qt/Application.h"
#include "platform/qt/Document.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/QtPaths.h"
#include "platform/qt/View.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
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
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { UpdateCommandUI(); });
}

QLabel* CMdiFrame::AddIndicator(uint32_t nID, const QString& strSizingText) {
    auto* pLabel = new QLabel(statusBar());
    pLabel->setObjectName(QString::number(nID));
    pLabel->setMinimumWidth(pLabel->fontMetrics().horizontalAdvance(strSizingText));
    statusBar()->addPermanentWidget(pLabel);
    m_indicators.emplace_back(nID, pLabel);
    return pLabel;
}

CMdiChild* CMdiFrame::GetActiveChild() const {
    return dynamic_cast<CMdiChild*>(m_pMdiArea->currentSubWindow());
}

void CMdiFrame::AddChild(CMdiChild* pChild) {
    m_pMdiArea->addSubWindow(pChild);
}

QAction* CMdiFrame::CommandAction(uint32_t nID) {
    QAction*& pAction = m_actions[nID];
    if (!pAction) {
        pAction = new QAction(this);
        pAction->setObjectName(QString::number(nID));
        addAction(pAction); // shortcuts work without a menu
        connect(pAction, &QAction::triggered, this, [this, nID] { DispatchCommand(nID); });
    }
    return pAction;
}

QAction* CMdiFrame::AddCommand(uint32_t nID, const QString& strText, const QKeySequence& shortcut) {
    QAction* pAction = CommandAction(nID);
    pAction->setText(strText);
    pAction->setShortcut(shortcut);
    return pAction;
}

QMenu* CMdiFrame::AddMenu(const QString& strTitle) {
    QMenu* pMenu = menuBar()->addMenu(strTitle);
    connect(pMenu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
    return pMenu;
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

bool CMdiFrame::DispatchCommand(uint32_t nID) {
    return DispatchCommand(nID, GetActiveChild());
}

bool CMdiFrame::DispatchCommand(uint32_t nID, CMdiChild* pFrom) {
    const std::vector<CCmdTarget*> route = CommandRoute(pFrom);
    CCmdUI state(nID);
    for (CCmdTarget* pTarget : route)
        if (pTarget->OnUpdateCmdUI(state))
            break;
    if (!state.m_bEnabled)
        return false;
    for (CCmdTarget* pTarget : route)
        if (pTarget->OnCmdMsg(nID))
            return true;
    return false;
}

CCmdUI CMdiFrame::QueryCommand(uint32_t nID) {
    CCmdUI state(nID);
    for (CCmdTarget* pTarget : CommandRoute(GetActiveChild()))
        if (pTarget->OnUpdateCmdUI(state))
            break;
    return state;
}

void CMdiFrame::UpdateCommandUI() {
    for (const auto& [nID, pAction] : m_actions) {
        const CCmdUI state = QueryCommand(nID);
        pAction->setEnabled(state.m_bEnabled);
        if (state.m_check) {
            pAction->setCheckable(true);
            pAction->setChecked(*state.m_check);
        }
    }
    for (const auto& [nID, pLabel] : m_indicators) {
        const CCmdUI state = QueryCommand(nID);
        const QString strText = QString::fromStdString(state.m_text.value_or(std::string()));
        if (pLabel->text() != strText)
            pLabel->setText(strText);
    }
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
