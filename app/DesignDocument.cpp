#include "app/DesignDocument.h"

#include "app/ChildFrame.h"
#include "app/DocumentPrinter.h"
#include "app/LaunchWaitDlg.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/MetaFileSettingsCommand.h"
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/FileDialogFilter.h"
#include "platform/qt/QtPaths.h"
#include "view/KELMORNView.h"

#include <QApplication>
#include <QFileDialog>
#include <algorithm>

namespace {

CMainFrame* MainFrameOf() {
    const CMainApp* pApp = CMainApp::Get();
    return pApp ? pApp->MainFrame() : nullptr;
}

CControllerOptions ControllerOptions() {
    const CMainFrame* pFrame = MainFrameOf();
    if (!pFrame)
        return {};
    return {(pFrame->m_nStartFlags & CAppCommandLine::kStartDemo) != 0,
            static_cast<uint64_t>(pFrame->internalWinId())};
}

CProcessExit WaitInDialog(CChildProcess& process) {
    CLaunchWaitDlg dialog(MainFrameOf());
    return dialog.RunModal(process);
}

} // namespace

CDesignDocument::CDesignDocument()
    : m_design(*this), m_launcher(WaitInDialog),
      m_controller(CMainApp::Get()->Profile(), m_launcher, ControllerOptions()),
      m_plotterOutput(m_design, *this, m_spooler, m_controller) {
    m_design.SetPlotterOutput(&m_plotterOutput);
    // A save may give the design a new file, which its frames then show.
    OnCommand(ID_FILE_SAVE, [this] {
        m_design.OnFileSave();
        UpdateFrameTitles(m_design);
    });
    OnCommand(ID_FILE_SAVE_AS, [this] {
        m_design.OnFileSaveAs();
        UpdateFrameTitles(m_design);
    });
    OnCommand(ID_FILE_SAVE_TO_CARD, [this] {
        m_design.OnFileSaveToCard();
        UpdateFrameTitles(m_design);
    });
    OnUpdateCommand(ID_FILE_SAVE_TO_CARD,
                    [this](CCmdUI& cmdUI) { cmdUI.Enable(m_design.OnUpdateFileSaveToCard()); });
}

bool CDesignDocument::OnNewDocument() {
    if (!m_design.OnNewDocument())
        return false;
    SetTitle(m_design.GetTitle());
    return true;
}

bool CDesignDocument::OnOpenDocument(const std::filesystem::path& path) {
    return m_design.OnOpenDocument(path.string());
}

bool CDesignDocument::SaveModified() {
    return m_design.SaveModified();
}

const CProfileStore* CDesignDocument::GetProfile() const {
    const CMainApp* pApp = CMainApp::Get();
    return pApp ? &pApp->Profile() : nullptr;
}

CPrompter& CDesignDocument::GetPrompter() {
    return CMainApp::Get()->Prompter();
}

void CDesignDocument::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CDesignDocument::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void CDesignDocument::BeginOpen(CKELMORNDoc&) {
    // Escape reaches the view, which cancels the load; no file is dropped meanwhile.
    if (!GetViews().empty())
        GetViews().front()->GetWidget()->setFocus();
    if (CMainFrame* pFrame = MainFrameOf())
        pFrame->setAcceptDrops(false);
}

void CDesignDocument::EndOpen(CKELMORNDoc&) {
    if (CMainFrame* pFrame = MainFrameOf())
        pFrame->setAcceptDrops(true);
}

std::optional<std::string> CDesignDocument::RunSaveFileDialog(const SaveFileRequest& request) {
    QFileDialog dialog(MainFrameOf(), QString::fromStdString(LoadString(request.nTitleId)),
                       QStringFromPath(request.initialFolder),
                       FileDialogFilter(LoadString(request.nFilterId)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.bOverwritePrompt);
    QString strSuffix = QString::fromStdString(request.strDefaultExtension);
    if (strSuffix.startsWith('.'))
        strSuffix.remove(0, 1);
    dialog.setDefaultSuffix(strSuffix);
    if (!request.strProposedName.empty())
        dialog.selectFile(QString::fromStdString(request.strProposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front()).string();
}

bool CDesignDocument::RunDocumentSettings(CKELMORNDoc&, bool) {
    // The Document Settings dialog is not part of the program yet: the document keeps its defaults.
    return true;
}

void CDesignDocument::SelectFittingPrinterPaper(COutputSettings& settings) {
    const CMainApp& app = *CMainApp::Get();
    ::SelectFittingPrinterPaper(app.Printer(), settings, app.MainFrame()->m_bPrinterReady);
}

void CDesignDocument::ApplyPrinterSettings(COutputSettings& settings) {
    const CMainApp& app = *CMainApp::Get();
    ::ApplyPrinterSettings(app.Printer(), settings, app.MainFrame()->m_bPrinterReady);
}

bool CDesignDocument::FindPlotterPrinter(COutputSettings& settings) {
    return ::FindPlotterPrinter(CMainApp::Get()->Printer(), settings, GetSettingsContext().m_nPlotterModel);
}

void CDesignDocument::UpdateAllViews(CKELMORNDoc&) {
    for (CView* pView : GetViews())
        if (auto* pDesignView = dynamic_cast<CKELMORNView*>(pView))
            pDesignView->InvalidatePage();
}

void CDesignDocument::UpdateFrameTitles(CKELMORNDoc& doc) {
    if (!doc.GetPathName().empty() && GetPathName() != doc.GetPathName())
        SetPathName(doc.GetPathName());
    for (CView* pView : GetViews())
        if (auto* pFrame = dynamic_cast<CChildFrame*>(pView->GetParentFrame()))
            pFrame->UpdateFrameTitle(GetTitle(), doc.IsModified());
}

void CDesignDocument::SetTitle(std::string strTitle) {
    CDocument::SetTitle(std::move(strTitle));
    UpdateFrameTitles(m_design);
}

int CDesignDocument::GetUnit() const {
    return GetSettingsContext().m_nSettingUnit;
}

bool CDesignDocument::IsCommandLineConversion() const {
    const CMainApp* pApp = CMainApp::Get();
    return pApp && pApp->CommandLine().IsBatch();
}

bool CDesignDocument::IsConversion() const {
    const CMainApp* pApp = CMainApp::Get();
    return pApp && pApp->CommandLine().m_bConvert;
}

std::filesystem::path CDesignDocument::GetCutFolder() const {
    const CMainFrame* pFrame = MainFrameOf();
    return pFrame ? std::filesystem::path(pFrame->GetCutFolder()) : std::filesystem::path();
}

std::string CDesignDocument::GetNextUntitledName() {
    CMainFrame* pFrame = MainFrameOf();
    return pFrame ? pFrame->GetNextUntitledName() : LoadString(61443) + "1";
}

bool CDesignDocument::ConvertMetafile(CKELMORNDoc&, const std::string& strPath) {
    const CMainFrame* pFrame = MainFrameOf();
    if (!pFrame || GetViews().empty())
        return false;
    auto* pView = dynamic_cast<CKELMORNView*>(GetViews().front());
    if (!pView)
        return false;
    MetafileDisplayColors colors{};
    std::transform(pFrame->m_settings.m_metaFileColors.begin(), pFrame->m_settings.m_metaFileColors.end(),
                   colors.begin(), [](int crColor) { return uint32_t(crColor); });
    return pView->ConvertMetafile(strPath, colors,
                                  (pFrame->m_nStartFlags & CAppCommandLine::kStartLineOnly) != 0);
}

void CDesignDocument::PostFrameCommand(CKELMORNDoc&, uint32_t nCommand) {
    if (!GetViews().empty())
        if (CMdiChild* pFrame = GetViews().front()->GetParentFrame())
            pFrame->PostCommand(nCommand);
}

std::unique_ptr<CDocument> CDesignFactory::CreateDocument() {
    return std::make_unique<CDesignDocument>();
}

std::unique_ptr<CMdiChild> CDesignFactory::CreateFrame() {
    return std::make_unique<CChildFrame>();
}

std::unique_ptr<CView> CDesignFactory::CreateView(CDocument& document) {
    auto pView = std::make_unique<CKELMORNView>(static_cast<CDesignDocument&>(document).GetDesign());
    pView->m_pfnRunMetafileSettings = [] {
        if (CMainFrame* pFrame = MainFrameOf())
            RunMetaFileSettings(pFrame, pFrame->m_settings);
    };
    return pView;
}
