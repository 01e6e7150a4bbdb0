/*
 * Builds the main window around a multi-document area, routes commands outward from a child frame,
 * and swaps menus and shortcuts as the active child changes. Activation signals and newly added
 * template menus or keys lead to ShowTemplateMenus, which finds the template through the active
 * child's view and document, shows the matching entries of the menu bar and hands the template's
 * keys to ApplyKeys. Closing the window and dropping files go through the application object, and
 * each handler copes with there being none.
 */
#include "platform/qt/MdiFrame.h"

#include "common/StringTable.h"
#include "platform/qt/Application.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/DocTemplate.h"
#include "platform/qt/Document.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/QtPaths.h"
#include "platform/qt/View.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSizeGrip>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>

namespace {

constexpr uint32_t kIdleMessageId = 57345;

} // namespace

CMdiFrame::CMdiFrame() : m_pMdiArea(new QMdiArea(this)) {
    setCentralWidget(m_pMdiArea);
    statusBar()->showMessage(QString::fromStdString(LoadString(kIdleMessageId)));
    setAcceptDrops(true);
    CreateWindowCommands();
    // Qt also emits this signal when the last active child goes, which brings the frame's own
    // menus back.
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] { ShowTemplateMenus(); });
}

CMdiFrame::~CMdiFrame() {
    // The area is a child widget, so Qt's base destructor deletes it only after m_templateMenus
    // and the other members are gone.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
}

CMdiChild* CMdiFrame::GetActiveChild() const {
    // Unlike activeSubWindow, currentSubWindow still gives the child while another application is
    // in front. The cast turns no window, or one of another type, into nullptr.
    return dynamic_cast<CMdiChild*>(m_pMdiArea->currentSubWindow());
}

void CMdiFrame::AddChild(CMdiChild* pChild) {
    m_pMdiArea->addSubWindow(pChild);
    // The count already includes the new child, so its numbered command exists before the Window
    // menu lists it.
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

QMenu* CMdiFrame::AddTemplateMenu(uint32_t nTemplateId, const QString& strTitle) {
    QMenu* pMenu = AddMenu(strTitle);
    m_templateMenus[nTemplateId].m_menus.push_back(pMenu);
    // Run at once, so that the new menu stays hidden unless its template is the active one.
    ShowTemplateMenus();
    return pMenu;
}

void CMdiFrame::AddTemplateKey(uint32_t nTemplateId, uint32_t nID, const QKeySequence& key) {
    CommandAction(nID);
    m_templateMenus[nTemplateId].m_keys.emplace_back(nID, key);
    ShowTemplateMenus();
}

void CMdiFrame::ShowTemplateMenus() {
    const CMdiChild* pChild = GetActiveChild();
    const CView* pView = pChild ? pChild->GetActiveView() : nullptr;
    const CDocument* pDocument = pView ? pView->GetDocument() : nullptr;
    const CDocTemplate* pTemplate = pDocument ? pDocument->GetDocTemplate() : nullptr;
    const auto found = pTemplate ? m_templateMenus.find(pTemplate->GetResourceId()) : m_templateMenus.end();
    const CTemplateMenus* pShown = found != m_templateMenus.end() ? &found->second : nullptr;
    // Zero means that no template is shown, so a template registered here needs a nonzero resource
    // id.
    m_nShownTemplate = pShown ? found->first : 0;
    for (QAction* pMenuAction : menuBar()->actions()) {
        const auto owner = std::ranges::find_if(m_templateMenus, [pMenuAction](const auto& entry) {
            return std::ranges::any_of(entry.second.m_menus, [pMenuAction](QMenu* pMenu) {
                return pMenu->menuAction() == pMenuAction;
            });
        });
        const uint32_t nOwner = owner != m_templateMenus.end() ? owner->first : 0;
        // A menu that no template lists has owner 0. With template 130 shown, its menus appear,
        // while the frame's own and those of other templates hide.
        pMenuAction->setVisible(nOwner == m_nShownTemplate);
    }
    ApplyKeys(pShown);
}

void CMdiFrame::ApplyKeys(const CTemplateMenus* pShown) {
    for (const auto& [nID, pAction] : CommandActions()) {
        // try_emplace records an action's shortcuts at the first pass that meets it and keeps them
        // from then on. Shortcuts of the frame's own must be set before that pass, since later
        // passes restore the recorded ones.
        const QList<QKeySequence>& frameKeys =
            m_frameKeys.try_emplace(nID, pAction->shortcuts()).first->second;
        QList<QKeySequence> keys;
        if (pShown) {
            for (const auto& [nKeyID, key] : pShown->m_keys)
                if (nKeyID == nID)
                    keys.append(key);
            // A frame key is dropped when the template uses it for whichever command. If the
            // template gives Ctrl+T to one command, another that had Ctrl+T and F5 keeps only F5.
            for (const QKeySequence& key : frameKeys)
                if (std::ranges::none_of(pShown->m_keys,
                                         [&key](const auto& entry) { return entry.second == key; }))
                    keys.append(key);
        } else {
            keys = frameKeys;
        }
        if (keys != pAction->shortcuts())
            pAction->setShortcuts(keys);
    }
}

QRect CMdiFrame::MessagePaneRect(const QWidget* pInsidePane) const {
    const QStatusBar* pStatusBar = statusBar();
    QRect pane = pStatusBar->contentsRect();
    for (const QObject* pChild : pStatusBar->children()) {
        const QWidget* pWidget = qobject_cast<const QWidget*>(pChild);
        // Widgets to the right of the current edge change nothing, so the order of the children
        // does not matter: with widgets at x 600 and 700, the pane ends at 599 either way.
        if (pWidget && pWidget != pInsidePane && !pWidget->isWindow() && pWidget->isVisible() &&
            !qobject_cast<const QSizeGrip*>(pWidget) && pWidget->x() < pane.right())
            pane.setRight(pWidget->x() - 1);
    }
    return pane;
}

void CMdiFrame::closeEvent(QCloseEvent* pEvent) {
    CApplication* pApp = CApplication::GetApp();
    // Both questions come before OnClose and CloseAllDocuments, so a refusal leaves the documents
    // open.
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
    // Qt delivers the drop only if the enter event was accepted. Any URL passes here; dropEvent
    // picks out the local files.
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
