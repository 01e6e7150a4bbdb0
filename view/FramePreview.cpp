/*
 * Shows the output preview in a window of its own around a CViewPreview. The constructor registers
 * the commands before it builds menus and toolbars, because these fetch their actions by id, and
 * then takes over the main window's place on the screen. CommandRoute lists the targets of a
 * command, from the view outwards. On closing, the place goes back to the main window, and the
 * view's result decides which output command, if any, is posted to the editing frame.
 */
#include "view/FramePreview.h"

#include "common/StringTable.h"
#include "icons/IconSet.h"
#include "platform/qt/Application.h"
#include "platform/qt/Document.h"
#include "platform/qt/MdiChild.h"
#include "view/KELMORNView.h"
#include "view/PreviewToolBarFilter.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace {

constexpr uint32_t kIdsPreviewCaption = 720;
constexpr uint32_t kIdsClose = 1093;
constexpr uint32_t kIdsReady = 40000;

struct CPreviewCommand {
    uint32_t m_nID;
    const char* m_pszMenuText;
    const char* m_pszShortcut;
};

// In these texts a single ampersand marks the access key and a double one shows as a plain
// ampersand. An empty shortcut yields an empty key sequence, which binds no key.
constexpr CPreviewCommand kCommands[] = {
    {ID_PREVIEW_PRINT, "&Print...", ""},
    {ID_PREVIEW_PLOTTER, "&Zevo...", ""},
    {ID_PREVIEW_CLOSE, "Clos&e", ""},
    {ID_PREVIEW_FIT, "&Fit", "F2"},
    {ID_PREVIEW_ZOOM_IN, "Zoom &In", "+"},
    {ID_PREVIEW_ZOOM_OUT, "Zoom &Out", "-"},
    {ID_PREVIEW_PRINT_AND_CUT, "Pri&nt && Cut", ""},
    {ID_PREVIEW_PRINT_ONLY, "P&rint Image Only", ""},
    {ID_PREVIEW_CUT_ONLY, "C&ut Image Only", ""},
};

} // namespace

CFramePreview::CFramePreview(CKELMORNDoc& doc, CDocument* pDocument, QWidget* pMainWindow)
    : m_pView(new CViewPreview(doc)), m_pMainWindow(pMainWindow) {
    // The window deletes itself once a close is accepted, so it must be created with new, and
    // pointers to it are invalid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // From here on the window owns the view.
    setCentralWidget(m_pView);
    SetCommandLook(&CommandIcon, &CommandTips);
    for (const CPreviewCommand& command : kCommands)
        AddCommand(command.m_nID, QString::fromUtf8(command.m_pszMenuText),
                   QKeySequence(QString::fromUtf8(command.m_pszShortcut)));
    // Tool buttons show the icon text, so the Close button takes its caption from the string table
    // while the menu keeps its own text with the access key.
    CommandAction(ID_PREVIEW_CLOSE)->setIconText(QString::fromStdString(LoadString(kIdsClose)));
    CreateMenus();
    CreateToolBars();
    statusBar()->showMessage(QString::fromStdString(LoadString(kIdsReady)));
    setMinimumSize(kMinWidth, kMinHeight);
    // The callback captures this window, which is sound because the view is its child and does not
    // outlive it.
    m_pView->m_pfnContextMenu = [this](const QPoint& ptScreen) { RunContextMenu(ptScreen); };
    if (pMainWindow) {
        // The normal geometry is the place of the window when not maximized. Taking it even from a
        // maximized window gives this one a sensible size to return to when it is restored.
        setGeometry(pMainWindow->normalGeometry());
        if (pMainWindow->isMaximized())
            setWindowState(Qt::WindowMaximized);
    }
    if (pDocument) {
        m_pView->AttachToDocument(*pDocument);
        // The caption string holds a %s that is replaced by the document's title; without a
        // document the title is left unset.
        setWindowTitle(QString::fromStdString(LoadString(kIdsPreviewCaption))
                           .replace(QStringLiteral("%s"), QString::fromStdString(pDocument->GetTitle())));
    }
    m_pView->setFocus();
}

void CFramePreview::CreateMenus() {
    QMenu* pOutput = AddMenu(QStringLiteral("&Output"));
    for (const uint32_t nID : {ID_PREVIEW_PRINT, ID_PREVIEW_PLOTTER, ID_PREVIEW_CLOSE})
        pOutput->addAction(CommandAction(nID));
    QMenu* pView = AddMenu(QStringLiteral("&View"));
    for (const uint32_t nID : {ID_PREVIEW_FIT, ID_PREVIEW_ZOOM_IN, ID_PREVIEW_ZOOM_OUT})
        pView->addAction(CommandAction(nID));
    pView->addSeparator();
    for (const uint32_t nID : {ID_PREVIEW_PRINT_AND_CUT, ID_PREVIEW_PRINT_ONLY, ID_PREVIEW_CUT_ONLY})
        pView->addAction(CommandAction(nID));
}

void CFramePreview::CreateToolBars() {
    // A 0 among the commands stands for a separator. The number of the bar serves as both its
    // title and its object name, the name by which Qt identifies a toolbar.
    const struct {
        int nResourceId;
        std::vector<uint32_t> commands;
        Qt::ToolButtonStyle style;
    } bars[] = {
        {103, {ID_PREVIEW_PRINT, ID_PREVIEW_PLOTTER}, Qt::ToolButtonIconOnly},
        {104, {ID_PREVIEW_CLOSE}, Qt::ToolButtonTextBesideIcon},
        {105,
         {ID_PREVIEW_FIT, ID_PREVIEW_ZOOM_IN, ID_PREVIEW_ZOOM_OUT, 0, ID_PREVIEW_PRINT_AND_CUT,
          ID_PREVIEW_PRINT_ONLY, ID_PREVIEW_CUT_ONLY},
         Qt::ToolButtonIconOnly},
    };
    for (const auto& bar : bars) {
        QToolBar* pBar = addToolBar(QString::number(bar.nResourceId));
        pBar->setObjectName(QString::number(bar.nResourceId));
        // Fixed at the top: the bars cannot be dragged loose.
        pBar->setMovable(false);
        pBar->setFloatable(false);
        pBar->setAllowedAreas(Qt::TopToolBarArea);
        pBar->setIconSize({kToolIconSize, kToolIconSize});
        pBar->setToolButtonStyle(bar.style);
        for (const uint32_t nID : bar.commands) {
            if (nID == 0)
                pBar->addSeparator();
            else
                pBar->addAction(CommandAction(nID));
        }
        new CPreviewToolBarFilter(*pBar);
    }
}

// The menu lives on the stack and only borrows the actions, which stay with the menus and toolbars
// that share them. A 0 in the list is a separator.
void CFramePreview::RunContextMenu(const QPoint& ptScreen) {
    QMenu menu(this);
    for (const uint32_t nID : {ID_PREVIEW_FIT, ID_PREVIEW_ZOOM_IN, ID_PREVIEW_ZOOM_OUT, 0u,
                               ID_PREVIEW_PRINT_AND_CUT, ID_PREVIEW_PRINT_ONLY, ID_PREVIEW_CUT_ONLY, 0u,
                               ID_PREVIEW_PRINT, ID_PREVIEW_PLOTTER, ID_PREVIEW_CLOSE}) {
        if (nID == 0)
            menu.addSeparator();
        else
            menu.addAction(CommandAction(nID));
    }
    // The command states are refreshed before exec, which does not return until the menu has
    // closed.
    UpdateCommandUI();
    menu.exec(ptScreen);
}

// The document and the application are left out when there is none, so the route holds two to four
// targets and no null pointer.
std::vector<CCmdTarget*> CFramePreview::CommandRoute() {
    std::vector<CCmdTarget*> route{m_pView};
    if (CDocument* pDocument = m_pView->GetDocument())
        route.push_back(pDocument);
    route.push_back(this);
    if (CApplication* pApp = CApplication::GetApp())
        route.push_back(pApp);
    return route;
}

void CFramePreview::changeEvent(QEvent* pEvent) {
    CCommandFrame::changeEvent(pEvent);
    if (pEvent->type() != QEvent::PaletteChange)
        return;
    // The search goes through all descendants, not just direct children. sendEvent delivers before
    // it returns, so an event on the stack is enough, and each widget gets a fresh one.
    for (QWidget* pChild : findChildren<QWidget*>()) {
        QEvent paletteChange(QEvent::PaletteChange);
        QCoreApplication::sendEvent(pChild, &paletteChange);
    }
}

bool CFramePreview::event(QEvent* pEvent) {
    // Activation reaches the view as a palette change too, before the base class handles the
    // event; the other widgets are not told.
    if (pEvent->type() == QEvent::WindowActivate) {
        QEvent paletteChange(QEvent::PaletteChange);
        QCoreApplication::sendEvent(m_pView, &paletteChange);
    }
    return CCommandFrame::event(pEvent);
}

void CFramePreview::closeEvent(QCloseEvent* pEvent) {
    if (m_pMainWindow) {
        m_pMainWindow->setEnabled(true);
        // The normal geometry is set before the window is shown, so a main window that comes back
        // maximized still has this place to return to when restored.
        m_pMainWindow->setGeometry(normalGeometry());
        if (isMaximized())
            m_pMainWindow->showMaximized();
        else
            m_pMainWindow->show();
    }
    // There may be no editing view or no frame around it; then nothing is posted, whatever the
    // result. The result is read now, while the view still exists.
    CMdiChild* pEditingFrame = m_pView->m_pEditingView ? m_pView->m_pEditingView->GetParentFrame() : nullptr;
    if (pEditingFrame && m_pView->GetResult() == CViewPreview::resultPrint)
        pEditingFrame->PostCommand(ID_FILE_PRINT);
    else if (pEditingFrame && m_pView->GetResult() == CViewPreview::resultPlotter)
        pEditingFrame->PostCommand(ID_OUTPUT_PLOTTER);
    // Accepting the event lets the close go through, and with it the deletion asked for in the
    // constructor.
    pEvent->accept();
}
