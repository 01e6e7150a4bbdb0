// The main frame's side of the thumbnail browser: its command, its menus and keys, and the host of
// its panes.
#include "app/BrowseFactory.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/View.h"
#include "view/BrowseCommands.h"
#include "view/BrowseDoc.h"
#include "view/BrowseFrame.h"

#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <algorithm>

namespace {

// Null when there is no application object or no browse template, which callers take as having no
// browser at all. Otherwise it points at the template's own list, so documents opened or removed
// later show through it.
const std::vector<std::unique_ptr<CDocument>>* BrowseDocuments() {
    const CMainApp* pApp = CMainApp::Get();
    return pApp && pApp->m_pBrowseTemplate ? &pApp->m_pBrowseTemplate->GetDocuments() : nullptr;
}

} // namespace

void CMainFrame::OpenDocumentFile(const std::filesystem::path& path) {
    CMainApp::Get()->OpenDocumentFile(path);
}

void CMainFrame::OnBrowse() {
    const auto* pDocuments = BrowseDocuments();
    if (!pDocuments)
        return;
    // A browser closed a moment ago has left its views, but not yet the template.
    for (const auto& pDocument : *pDocuments)
        if (!pDocument->GetViews().empty()) {
            MdiArea()->setActiveSubWindow(pDocument->GetViews().front()->GetParentFrame());
            return;
        }
    // Reached only when no document has a view left, so a browser that is still closing does not
    // block a new one.
    CDocument* pDocument = CMainApp::Get()->m_pBrowseTemplate->OpenDocumentFile(std::nullopt, *this, false);
    auto* pFrame =
        pDocument ? dynamic_cast<CBrowseFrame*>(pDocument->GetViews().front()->GetParentFrame()) : nullptr;
    // A failed open and a frame of another type both end up null here, and the command then ends
    // without a message.
    if (!pFrame)
        return;
    // The tree text wins when both settings are filled; the folder is used only while the tree
    // text is empty.
    if (!m_settings.m_strBrowseTree.empty())
        pFrame->SelectFolderByText(m_settings.m_strBrowseTree);
    else
        pFrame->SelectFolder(m_settings.m_strBrowseFolder);
    // Shown only after the selection above, so the browser first appears already on its folder.
    pFrame->show();
    MdiArea()->setActiveSubWindow(pFrame);
}

void CMainFrame::KeepBrowseSettingsOnClose() {
    const CMainApp* pApp = CMainApp::Get();
    if (!pApp || !pApp->m_pBrowseTemplate)
        return;
    // The callback is stored in the application's template and may run after this frame is gone;
    // the QPointer is null by then and nothing is saved.
    pApp->m_pBrowseTemplate->SetOnDocumentRemoved([pFrame = QPointer<CMainFrame>(this)] {
        if (pFrame)
            pFrame->m_settings.SaveBrowse(pFrame->m_profile);
    });
}

// False without a template or with an empty list, so neither case holds up closing the frame.
bool CMainFrame::AnyBrowseBusy() {
    const auto* pDocuments = BrowseDocuments();
    return pDocuments && std::ranges::any_of(*pDocuments, [](const auto& pDocument) {
               const auto* pBrowse = dynamic_cast<const CBrowseDoc*>(pDocument.get());
               return pBrowse && pBrowse->IsBusy();
           });
}

// OnPreferences calls this before it writes to the settings block, because scan workers read those
// settings while they draw.
void CMainFrame::StopBrowseScans() {
    if (const auto* pDocuments = BrowseDocuments())
        for (const auto& pDocument : *pDocuments)
            if (auto* pBrowse = dynamic_cast<CBrowseDoc*>(pDocument.get()))
                pBrowse->StopScan();
}

void CMainFrame::CreateBrowseMenus(const QMenu& helpMenu) {
    QMenu* pFile = AddTemplateMenu(IDR_BROWSE_TEMPLATE, QStringLiteral("&File"));
    for (const uint32_t nID : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_LOAD_DXF})
        pFile->addAction(CommandAction(nID));
    pFile->addSeparator();
    pFile->addAction(AddCommand(ID_THUMBNAIL_CHANGE, QString::fromUtf8(kThumbnailChangeText)));
    AddTemplateKey(IDR_BROWSE_TEMPLATE, ID_THUMBNAIL_CHANGE, QKeySequence(Qt::Key_F5));
    pFile->addSeparator();
    pFile->addAction(CommandAction(ID_PREFERENCES));
    pFile->addSeparator();
    AddRecentFiles(*pFile);
    pFile->addSeparator();
    pFile->addAction(CommandAction(ID_APP_EXIT));

    QMenu* pView = AddTemplateMenu(IDR_BROWSE_TEMPLATE, QStringLiteral("&View"));
    QMenu* pBars = pView->addMenu(QStringLiteral("&Toolbars"));
    for (const uint32_t nID : kBarToggleIds)
        pBars->addAction(CommandAction(nID));
    // Brings the check marks up to date each time the submenu opens, since the bars can also be
    // shown or hidden from elsewhere.
    connect(pBars, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
    pView->addAction(AddCommand(ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar")));
    // Tests isHidden rather than isVisible, because isVisible is also false while the frame itself
    // is hidden, as it is during an output preview.
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CCmdUI& cmdUI) { cmdUI.SetCheck(!statusBar()->isHidden()); });

    // The frame's Window menu names these.
    QMenu* pWindow = AddTemplateMenu(IDR_BROWSE_TEMPLATE, QStringLiteral("&Window"));
    for (const uint32_t nID :
         {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT, ID_WINDOW_ARRANGE})
        pWindow->addAction(CommandAction(nID));

    QMenu* pHelp = AddTemplateMenu(IDR_BROWSE_TEMPLATE, QStringLiteral("&Help"));
    // Shares the same QAction objects, so their state matches in both menus. The list is taken at
    // this moment: helpMenu must already be filled, and entries added to it later do not appear
    // here.
    pHelp->addActions(helpMenu.actions());
    AddTemplateKey(IDR_BROWSE_TEMPLATE, ID_HELP_HINTS, QKeySequence(Qt::Key_F1));
}
