// Image File, Metafile, the insert-file command and dropped files: each chooses a file, and its
// kind decides whether it opens as a document, goes in as a template or is loaded and placed as an
// image or a metafile. My Library starts the shape library viewer.
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "dialogs/ImageFileDialog.h"
#include "dialogs/InsertFileDialog.h"
#include "dialogs/MetafileFileDialog.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/WaitCursor.h"
#include "platform/DetachedStart.h"
#include "platform/Prompter.h"
#include "platform/qt/Application.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/QtPaths.h"
#include "view/ImportCommands.h"
#include "view/KELMORNView.h"

#include <QCursor>
#include <QDropEvent>
#include <QMimeData>

namespace {

constexpr uint32_t kIdsOpen = 61440;
constexpr uint32_t kIdsLibraryViewerNotStarted = 1692;
constexpr const char* kLibraryViewerName = "Vistrel";

std::vector<std::string> LocalPaths(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.push_back(PathFromQString(url.toLocalFile()).string());
    return paths;
}

} // namespace

void CKELMORNView::CreateImportCommands() {
    OnCommand(ID_INSERT_IMAGE_FILE, [this] { OnInsertImageFile(); });
    OnCommand(ID_INSERT_FILE, [this] { OnInsertFile(); });
    OnCommand(ID_INSERT_METAFILE, [this] { OnInsertMetafile(); });
    for (const uint32_t nID : {ID_INSERT_IMAGE_FILE, ID_INSERT_FILE, ID_INSERT_METAFILE})
        OnUpdateCommand(nID, [this](CCmdUI& cmdUI) { cmdUI.Enable(m_importSettings && !IsFrameIconic()); });
    OnCommand(ID_MY_LIBRARY, [this] { OnMyLibrary(); });
    OnUpdateCommand(ID_MY_LIBRARY, [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic()); });
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void CKELMORNView::OnInsertImageFile() {
    if (!m_importSettings)
        return;
    AbandonPendingCreation();
    EndMouseOperation();
    CImageFileDialog dialog(m_doc.GetHost().GetProfile(), m_doc.GetHost().GetPrompter(), this);
    dialog.setWindowTitle(QString::fromStdString(LoadString(kIdsOpen)));
    dialog.setDirectory(QString::fromStdString(m_importSettings->m_strImgFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QStringList files = dialog.selectedFiles();
    m_importSettings->m_strImgFolder = FolderOfFile(PathFromQString(files.front()).string());
    // Each file in turn replaces the one before; the last one that loads is placed.
    for (const QString& strFile : files)
        LoadPendingImage(PathFromQString(strFile).string());
    if (m_pPendingImage)
        StartPlacing(tmImage);
    InvalidatePage();
}

void CKELMORNView::OnInsertMetafile() {
    if (!m_importSettings)
        return;
    AbandonPendingCreation();
    EndMouseOperation();
    CMetafileFileChoice choice;
    choice.m_strFolder = m_importSettings->m_strMetaFolder;
    choice.m_nFilterIndex = m_importSettings->m_nMetaFileIndex;
    if (!RunMetafileFileDialog(choice, this, m_doc.GetHost().GetPrompter()))
        return;
    m_importSettings->m_strMetaFolder = choice.m_strFolder;
    m_importSettings->m_nMetaFileIndex = choice.m_nFilterIndex;
    // Each file in turn replaces the one before; one that does not load ends the command.
    for (const std::string& strPath : choice.m_paths)
        if (!LoadPendingMetafile(strPath))
            return;
    StartPlacing(tmMetafile);
    InvalidatePage();
}

void CKELMORNView::OnMyLibrary() {
    AbandonPendingCreation();
    int nError = 0;
    {
        const CWaitCursor wait(m_doc.GetHost());
        // The viewer lives on by itself; nothing waits for it.
        nError = StartDetached(GetSettingsContext().m_programFolder / kLibraryViewerName, {});
    }
    if (nError != 0)
        m_doc.GetHost().GetPrompter().MessageBoxId(kIdsLibraryViewerNotStarted, PromptButtons::ok,
                                                   PromptIcon::exclamation);
}

void CKELMORNView::CenterCursor() {
    QCursor::setPos(viewport()->mapToGlobal(viewport()->rect().center()));
}

void CKELMORNView::OnInsertFile() {
    if (!m_importSettings)
        return;
    AbandonPendingCreation();
    EndMouseOperation();
    CInsertFileInfo info;
    info.m_strFolder = m_importSettings->m_strInsertFileFolder;
    info.m_nFilterIndex = m_importSettings->m_nInsertFileIndex;
    if (!RunInsertFileDialog(info, this, m_doc.GetHost().GetPrompter()))
        return;
    const CDropRoute route = RouteDroppedFiles({info.m_strPath});
    if (route.m_action == DropAction::none)
        return;
    m_importSettings->m_strInsertFileFolder = info.m_strFolder;
    m_importSettings->m_nInsertFileIndex = info.m_nFilterIndex;
    InsertRoutedFile(route);
}

void CKELMORNView::InsertRoutedFile(const CDropRoute& route) {
    switch (route.m_action) {
    case DropAction::openDocument:
        if (CApplication* pApp = CApplication::GetApp())
            pApp->OpenDocumentFile(route.m_strPath);
        break;
    case DropAction::insertTemplate:
        SetPendingTemplatePath(route.m_strPath);
        if (CMdiChild* pFrame = GetParentFrame())
            pFrame->PostCommand(ID_INSERT_MY_LIBRARY);
        break;
    case DropAction::insertImage:
        InsertImageFile(route.m_strPath);
        break;
    case DropAction::insertMetafile:
        InsertMetafileFile(route.m_strPath);
        break;
    case DropAction::none:
        break;
    }
}

void CKELMORNView::dragEnterEvent(QDragEnterEvent* pEvent) {
    // Nothing is taken while a file loads.
    if (!m_doc.m_bLoading && pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
    else
        pEvent->ignore();
}

void CKELMORNView::dropEvent(QDropEvent* pEvent) {
    const std::vector<std::string> paths = LocalPaths(*pEvent->mimeData());
    if (m_doc.m_bLoading || paths.empty()) {
        pEvent->ignore();
        return;
    }
    pEvent->acceptProposedAction();
    // The load runs once the drop is over, so that the program the files came from is not held.
    QMetaObject::invokeMethod(
        this,
        [this, route = RouteDroppedFiles(paths)] {
            if (!m_doc.m_bLoading)
                InsertRoutedFile(route);
        },
        Qt::QueuedConnection);
}
