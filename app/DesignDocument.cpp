/*
 * Joins the window framework's document to the design it holds. Commands go down to the design,
 * and the design calls back through the host methods for dialogs, cursor, printer, views and
 * titles. Many of those answers come from the application and its main frame, looked up at the
 * time of the call, with a fallback in several methods when one of them is absent. The factory at
 * the end makes the document, its frame, and a view wired to that document by callbacks.
 */
#include "app/DesignDocument.h"

#include "app/ChildFrame.h"
#include "app/DocumentSettingsCommand.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/MetaFileSettingsCommand.h"
#include "app/OffsetCommand.h"
#include "app/TextSettingsCommand.h"
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "document/DocSettingValues.h"
#include "exchange/ScanCommand.h"
#include "output/DocumentPrinter.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/FileDialogFilter.h"
#include "platform/qt/QtPaths.h"
#include "platform/scanner/qt/QtScanUi.h"
#include "view/ImportCommands.h"
#include "view/KELMORNView.h"

#include <QApplication>
#include <QFileDialog>

namespace {

// Null without an application, and whatever the application holds otherwise, so callers test the
// result before they use it.
CMainFrame* MainFrameOf() {
    const CMainApp* pApp = CMainApp::Get();
    return pApp ? pApp->MainFrame() : nullptr;
}

// Called while the document is being constructed, so the demo switch and the window's id are those
// of that moment. Without a main frame the options keep their default values.
CControllerOptions ControllerOptions() {
    const CMainFrame* pFrame = MainFrameOf();
    if (!pFrame)
        return {};
    return {(pFrame->m_nStartFlags & CAppCommandLine::kStartDemo) != 0,
            static_cast<uint64_t>(pFrame->internalWinId())};
}

} // namespace

// The application must exist, as its profile, launcher and spooler are taken here. Members are
// built in the order of their declaration, and the plotter output comes last because it is given
// both the design and the controller.
CDesignDocument::CDesignDocument()
    : m_design(*this),
      m_controller(CMainApp::Get()->Profile(), CMainApp::Get()->Launcher(), ControllerOptions()),
      m_plotterOutput(m_design, *this, CMainApp::Get()->Spooler(), m_controller) {
    // The design is built before its plotter output, so this link can't be made in the initialiser
    // list.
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
    // The title is read after the design has set itself up. SetTitle also refreshes the frames,
    // and a refused new document leaves the title alone.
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

// Qt stacks override cursors, so a call here needs its own EndWaitCursor; nested pairs keep the
// wait cursor until the outermost one ends.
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

// Must follow BeginOpen also when a load fails or is cancelled, or the main frame goes on refusing
// dropped files.
void CDesignDocument::EndOpen(CKELMORNDoc&) {
    if (CMainFrame* pFrame = MainFrameOf())
        pFrame->setAcceptDrops(true);
}

// Gives the chosen path, or nothing when the user cancels. The dialog itself writes no file.
std::optional<std::string> CDesignDocument::RunSaveFileDialog(const SaveFileRequest& request) {
    QFileDialog dialog(MainFrameOf(), QString::fromStdString(LoadString(request.nTitleId)),
                       QStringFromPath(request.initialFolder),
                       FileDialogFilter(LoadString(request.nFilterId)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's option switches the question off while the request asks for it, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.bOverwritePrompt);
    QString strSuffix = QString::fromStdString(request.strDefaultExtension);
    // The suffix is handed over without its dot: ".abc" becomes "abc", and "abc" stays as it is.
    if (strSuffix.startsWith('.'))
        strSuffix.remove(0, 1);
    dialog.setDefaultSuffix(strSuffix);
    if (!request.strProposedName.empty())
        dialog.selectFile(QString::fromStdString(request.strProposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front()).string();
}

bool CDesignDocument::RunDocumentSettings(CDocSettingValues& values) {
    return RunDocSettingDialog(MainFrameOf(), GetPrompter(), values);
}

// Reads the main frame's settings under the names the document uses; without a frame the default
// values go back. SetNewDocumentDefaults writes the same six fields, so a field added to one
// belongs in the other as well, or its value is lost between two documents.
CNewDocumentDefaults CDesignDocument::GetNewDocumentDefaults() const {
    CNewDocumentDefaults defaults;
    if (const CMainFrame* pFrame = MainFrameOf()) {
        const CFrameSettings& settings = pFrame->m_settings;
        defaults.nPaperIndex = settings.m_nPaperIndex;
        defaults.bUseRegMarks = settings.m_nUseRegMark;
        defaults.bCarrierSheet = settings.m_nUseCarrier;
        defaults.bMarginExpansion = settings.m_nUseRegMarkPro;
        defaults.bLandscape = settings.m_nPaperOrient;
        defaults.userSizes = settings.m_userSizes;
    }
    return defaults;
}

void CDesignDocument::SetNewDocumentDefaults(const CNewDocumentDefaults& defaults) {
    CMainFrame* pFrame = MainFrameOf();
    // Without a main frame there is nowhere to keep the values, and they are dropped.
    if (!pFrame)
        return;
    CFrameSettings& settings = pFrame->m_settings;
    settings.m_nPaperIndex = defaults.nPaperIndex;
    settings.m_nUseRegMark = defaults.bUseRegMarks;
    settings.m_nUseCarrier = defaults.bCarrierSheet;
    settings.m_nUseRegMarkPro = defaults.bMarginExpansion;
    settings.m_nPaperOrient = defaults.bLandscape;
    settings.m_userSizes = defaults.userSizes;
}

bool CDesignDocument::IsQuietNewDocument() const {
    const CMainFrame* pFrame = MainFrameOf();
    return pFrame && pFrame->m_bQuietNewDocument;
}

void CDesignDocument::SelectFittingPrinterPaper(COutputSettings& settings) {
    // The leading "::" below calls the free function; the bare name would find this method
    // instead. The main frame's ready flag goes in by reference, so a printer set-up made on the
    // way changes it for the whole program.
    const CMainApp& app = *CMainApp::Get();
    ::SelectFittingPrinterPaper(app.Printer(), settings, app.MainFrame()->m_bPrinterReady);
}

void CDesignDocument::ApplyPrinterSettings(COutputSettings& settings) {
    const CMainApp& app = *CMainApp::Get();
    ::ApplyPrinterSettings(app.Printer(), settings, app.MainFrame()->m_bPrinterReady);
}

// The plotter model comes from the settings context, not from the record that is filled in.
bool CDesignDocument::FindPlotterPrinter(COutputSettings& settings) {
    return ::FindPlotterPrinter(CMainApp::Get()->Printer(), settings, GetSettingsContext().m_nPlotterModel);
}

void CDesignDocument::UpdateAllViews(CKELMORNDoc&) {
    // Views of another type are passed over by the cast.
    for (CView* pView : GetViews())
        if (auto* pDesignView = dynamic_cast<CKELMORNView*>(pView))
            pDesignView->InvalidatePage();
}

void CDesignDocument::UpdateFrameTitles(CKELMORNDoc& doc) {
    // A design without a file has an empty path, which must not replace the framework's. The
    // comparison leaves an unchanged path alone.
    if (!doc.GetPathName().empty() && GetPathName() != doc.GetPathName())
        SetPathName(doc.GetPathName());
    // The path is taken over before this loop, so that the frames show the title as it stands
    // afterwards. The modified mark is taken from the design passed in.
    for (CView* pView : GetViews())
        if (auto* pFrame = dynamic_cast<CChildFrame*>(pView->GetParentFrame()))
            pFrame->UpdateFrameTitle(GetTitle(), doc.IsModified());
}

void CDesignDocument::SetTitle(std::string strTitle) {
    // The base class must store the title first, because UpdateFrameTitles reads it back through
    // GetTitle.
    CDocument::SetTitle(std::move(strTitle));
    UpdateFrameTitles(m_design);
}

int CDesignDocument::GetUnit() const {
    return GetSettingsContext().m_nSettingUnit;
}

// Narrower than IsConversion: CONVERT alone makes that one true, while this one also needs
// COMMANDLINE.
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
    // The fallback always ends in "1", so without a main frame repeated calls give the same name.
    return pFrame ? pFrame->GetNextUntitledName() : LoadString(61443) + "1";
}

void CDesignDocument::RunController() {
    m_controller.RunController(GetSettingsContext().m_nPlotterModel, GetPrompter());
}

// Works through the first view, so the document must already have one. False means no main frame,
// no view or a first view of another type, besides a conversion that itself reports false.
bool CDesignDocument::ConvertMetafile(CKELMORNDoc&, const std::string& strPath) {
    const CMainFrame* pFrame = MainFrameOf();
    if (!pFrame || GetViews().empty())
        return false;
    auto* pView = dynamic_cast<CKELMORNView*>(GetViews().front());
    if (!pView)
        return false;
    // The line-only choice comes from the start flags, where LINEONLY counts just together with
    // CONVERT.
    return pView->ConvertMetafile(strPath, DisplayColorsOf(pFrame->m_settings.m_metaFileColors),
                                  (pFrame->m_nStartFlags & CAppCommandLine::kStartLineOnly) != 0);
}

// The command goes to the frame of the first view; with no view or no frame it is silently
// dropped.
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
    // The cast is unchecked and relies on the document being one that CreateDocument made.
    auto& design = static_cast<CDesignDocument&>(document);
    auto pView = std::make_unique<CKELMORNView>(design.GetDesign());
    pView->SetHost(MainFrameOf());
    // These two callbacks hold a reference to the document, which must therefore outlive any call
    // the view makes through them.
    pView->m_pfnRunController = [&design] { design.RunController(); };
    pView->m_pfnOutputToPlotter = [&design] { return design.OutputToPlotter(); };
    // The main frame is looked up when the callback runs, so the view keeps no pointer to it here.
    pView->m_pfnRunMetafileSettings = [] {
        if (CMainFrame* pFrame = MainFrameOf())
            RunMetaFileSettings(pFrame, pFrame->m_settings);
    };
    pView->m_pfnRunOffsetDialog = [](int nSettingUnit) {
        CMainApp& app = *CMainApp::Get();
        return RunOffsetDialog(app.MainFrame(), app.Prompter(), app.Profile(), nSettingUnit);
    };
    pView->m_pfnRunTextSettingsDialog = [](CTextSettings& record, bool bSingleObject, bool bDefaults,
                                           CTextDiffers* pDiffers) {
        CMainApp& app = *CMainApp::Get();
        return RunTextSettingsDialog(app.MainFrame(), app.Prompter(), app.m_bSingleByteText, record,
                                     bSingleObject, bDefaults, pDiffers);
    };
    // Without a main frame these members stay as the view's constructor left them, and the import
    // settings are not filled in here.
    if (CMainFrame* pFrame = MainFrameOf()) {
        pView->m_bShowPrintArea = pFrame->m_bPrinterReady;
        pView->m_outlineProgram = pFrame->GetProgramFolder() / "mark";
        CFrameSettings& settings = pFrame->m_settings;
        pView->m_importSettings.emplace(settings.m_strImgFolder, settings.m_strInsertFileFolder,
                                        settings.m_nInsertFileIndex, settings.m_strMetaFolder,
                                        settings.m_nMetaFileIndex, settings.m_metaFileColors);
    }
    if (const CMainApp* pApp = CMainApp::Get()) {
        // The view's design leads back to its host, whose prompter is the application's.
        CPrompter& prompter = pView->GetDesignDocument().GetHost().GetPrompter();
        // Scanner and prompter are captured by reference and shared between scans, while a new
        // command and a new user interface are made for each one.
        pView->m_pfnMakeScanCommand = [&scanner = pApp->Scanner(), &prompter] {
            return std::make_unique<CScanCommand>(scanner, std::make_unique<CQtScanUi>(MainFrameOf()),
                                                  prompter);
        };
    }
    return pView;
}
