/*
 * Starts the program, opens its files and runs the batch conversion. InitInstance reads the
 * command line, claims the single instance, loads the language and the profile, and only then
 * builds the document templates and the main frame, which needs the texts and keeps a reference to
 * the profile. Files from the command line, a later start, the DDE command, the open dialogs and
 * the recent-file list come together in OpenDocumentFile, which maintains that list; templates
 * instead go to a design view through a posted command. A batch start does its whole work inside
 * InitInstance.
 */
#include "app/MainApp.h"

#include "app/AboutDlg.h"
#include "app/BatchPrompter.h"
#include "app/BrowseFactory.h"
#include "app/DdeCommand.h"
#include "app/FileHandOver.h"
#include "app/LanguageChoice.h"
#include "app/LanguageIds.h"
#include "app/LaunchWaitDlg.h"
#include "app/MainFrame.h"
#include "app/PrimaryScreenSettings.h"
#include "app/SingleInstance.h"
#include "app/SplashWnd.h"
#include "common/DecimalSeparator.h"
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "output/AppPrinter.h"
#include "platform/CupsSpooler.h"
#include "platform/IniProfileStore.h"
#include "platform/NoCase.h"
#include "platform/ProgramFolders.h"
#include "platform/PumpingLauncher.h"
#include "platform/RuntimeFolder.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/Document.h"
#include "platform/qt/FileDialogFilter.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/QtPaths.h"
#include "platform/qt/QtPrinterService.h"
#include "platform/qt/QtPrompter.h"
#include "platform/qt/RecentFileList.h"
#include "platform/qt/StatusBarProgressSink.h"
#include "platform/qt/View.h"
#include "view/TemplateInsertTarget.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QLocale>
#include <QStandardPaths>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The controller runs with its wait dialog up over the main window.
CProcessExit WaitInLaunchDialog(CChildProcess& process) {
    // Without an application object the dialog simply has no parent.
    const CMainApp* pApp = CMainApp::Get();
    CLaunchWaitDlg dialog(pApp ? pApp->MainFrame() : nullptr);
    return dialog.RunModal(process);
}

constexpr std::string_view kMaker = "Quorvane";
// The profile's and the data folder's name, which no language changes.
constexpr std::string_view kProgramName = "Voltari";
constexpr uint32_t kAppTitleId = 57344;
constexpr uint32_t kOpenTitleId = 61440;
constexpr uint32_t kBadCommandLineId = 1678;
constexpr uint32_t kDocumentFilterId = 620;
constexpr uint32_t kDxfFilterId = 621;
constexpr uint32_t kCardFilterId = 626;
constexpr uint32_t kDocumentExtId = 630;
constexpr uint32_t kDxfExtId = 631;
constexpr uint32_t kTemplateExtId = 632;
constexpr uint32_t kDesignTemplateId = 102;
constexpr int kDefaultRecentFiles = 8;
constexpr std::string_view kDesignDocStrings = "\nKELMOR\nKELMOR\n\n\nKELMORN.Document\nKELMOR Document";

char LocaleDecimalSeparator() {
    // The separator is kept as one char, so a decimal point that is longer or not ASCII falls back
    // to '.'. A German locale gives ',', while the Arabic U+066B gives '.'.
    const QString strPoint = QLocale::system().decimalPoint();
    return strPoint.size() == 1 && strPoint[0].unicode() < 0x80 ? static_cast<char>(strPoint[0].unicode())
                                                                : '.';
}

// Only the first view is looked at. A result other than nullptr therefore also proves that the
// document has a first view, which the callers rely on when they use front().
CTemplateInsertTarget* TemplateTargetOf(const CDocument& document) {
    return document.GetViews().empty() ? nullptr
                                       : dynamic_cast<CTemplateInsertTarget*>(document.GetViews().front());
}

// When the file was last written; nothing when it is not there.
std::optional<std::filesystem::file_time_type> LastWriteTime(const std::filesystem::path& path) {
    // The error_code overload reports a missing file as an error instead of throwing. Any other
    // failure to read the time counts as "not there" too.
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, error);
    return error ? std::nullopt : std::optional(time);
}

} // namespace

// A null service, spooler or launcher is replaced by the default one. The printer is built on
// *m_pPrinterService, so that member must stay declared before m_pPrinter: members are initialised
// in the order of their declaration and destroyed in reverse.
CMainApp::CMainApp(std::vector<std::string> args, std::string strOwnName,
                   std::unique_ptr<CDocTemplate::CFactory> pDesignFactory,
                   std::unique_ptr<CPrinterService> pPrinterService, std::unique_ptr<CPrintSpooler> pSpooler,
                   std::unique_ptr<CProgramLauncher> pLauncher)
    : m_args(std::move(args)), m_strOwnName(std::move(strOwnName)),
      m_pDesignFactory(std::move(pDesignFactory)),
      m_pPrinterService(pPrinterService ? std::move(pPrinterService) : std::make_unique<CQtPrinterService>()),
      m_pPrinter(std::make_unique<CAppPrinter>(*m_pPrinterService)),
      m_pSpooler(pSpooler ? std::move(pSpooler) : std::make_unique<CCupsSpooler>()),
      m_pLauncher(pLauncher ? std::move(pLauncher) : std::make_unique<CPumpingLauncher>(WaitInLaunchDialog)),
      m_pPrompter(std::make_unique<CQtPrompter>(kAppTitleId)) {
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_LOAD_DXF, [this] { OnLoadDxf(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    // The commands are registered for every possible entry before the list exists. The update
    // handler therefore tests the pointer, and enables an entry only while the list is long enough
    // to have it.
    for (size_t i = 0; i < CRecentFileList::kMaxSize; ++i) {
        const uint32_t nID = ID_FILE_MRU_FILE1 + static_cast<uint32_t>(i);
        OnCommand(nID, [this, i] { OnOpenRecentFile(i); });
        OnUpdateCommand(nID, [this, i](CCmdUI& cmdUI) {
            cmdUI.Enable(m_pRecentFileList && i < m_pRecentFileList->GetEntries().size());
        });
    }
}

CMainApp::~CMainApp() {
    // The frame goes first: it uses the profile and the prompter of this object.
    SetMainFrame(nullptr);
    // The installed sink belongs to this object, so it is withdrawn before the member is
    // destroyed.
    if (m_pProgressSink)
        InstallProgressSink(nullptr);
}

// Gives nullptr when there is no application object or it is of another class, so callers that can
// run then must test it.
CMainApp* CMainApp::Get() {
    return dynamic_cast<CMainApp*>(CApplication::GetApp());
}

// The cast is unchecked: it holds because InitInstance installs a CMainFrame. Before that, and
// after the destructor's reset, the result is nullptr.
CMainFrame* CMainApp::MainFrame() const {
    return static_cast<CMainFrame*>(GetMainFrame());
}

bool CMainApp::InitInstance() {
    SetDecimalSeparator(LocaleDecimalSeparator());

    m_cmdInfo = CAppCommandLine::Parse(m_args);
    // The prompter is exchanged before the first message can come up, so even a bad command line
    // is reported through the batch one. m_pPrompter owns it; m_pBatchPrompter is a second, typed
    // pointer to the same object.
    if (m_cmdInfo.IsBatch()) {
        auto pBatchPrompter = std::make_unique<CBatchPrompter>();
        m_pBatchPrompter = pBatchPrompter.get();
        m_pPrompter = std::move(pBatchPrompter);
    }
    if (m_cmdInfo.m_bError) {
        m_pPrompter->MessageBoxId(kBadCommandLineId, PromptButtons::ok, PromptIcon::exclamation);
        m_nExitCode = kExitCommandLineError;
        return false;
    }
    // Has to be settled before the main frame is made, since the frame's constructor shows the
    // splash screen.
    CSplashWnd::EnableSplashScreen(!m_cmdInfo.IsBatch());

    // The running instance is given the first file as an absolute path: it runs in a folder of its own.
    const std::filesystem::path runtimeFolder = UserRuntimeFolder(kMaker);
    std::optional<CCopyData> handOver;
    // A conversion start hands nothing over, and of several files only the first is passed on.
    if (!m_cmdInfo.m_bConvert && !m_cmdInfo.m_fileNames.empty()) {
        std::error_code error;
        handOver = MakeFileHandOver(std::filesystem::absolute(m_cmdInfo.m_fileNames.front(), error).string());
    }
    CInstanceClaim claim = ClaimSingleInstance(runtimeFolder, m_strOwnName, handOver);
    if (claim.m_bRunsAlready) {
        // A batch start with files has converted none of them when another instance is running, so
        // it reports failure. Any other start has nothing left to do and ends with 0.
        m_nExitCode = m_cmdInfo.IsBatch() && !m_cmdInfo.m_fileNames.empty() ? kExitFailed : kExitDone;
        return false;
    }
    // Kept in a member so that the claim lasts as long as this object.
    m_pInstanceLock = std::move(claim.m_pLock);

    CSettingsContext& context = GetSettingsContext();
    // The loaded language can differ from the user's, because a locale without a translation file
    // runs in 2057. What follows uses the returned identifier and not the locale's. This comes
    // before the frame, which takes its title from the string table.
    m_nLanguageId = LoadLanguage(WindowsLanguageId(QLocale::system().name().toStdString()),
                                 DataFolderOf(context.m_programFolder));
    m_bSingleByteText = IsSingleByteLanguage(m_nLanguageId);
    context.m_nLanguageId = m_nLanguageId;

    m_pProfile = CIniProfileStore::ForProgram(kMaker, kProgramName);
    m_pRecentFileList = std::make_unique<CRecentFileList>(
        m_pProfile->GetInt(ProfileScope::user, "Option", "Recent File List", kDefaultRecentFiles));
    m_pRecentFileList->ReadList(*m_pProfile);
    context.m_userDataFolder =
        PathFromQString(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / kMaker /
        kProgramName;

    // The factory is moved into the template here, so m_pDesignFactory is empty afterwards.
    // Without a factory both template pointers stay nullptr, and the code that uses the design
    // template tests for that.
    if (m_pDesignFactory) {
        m_pDesignTemplate = AddDocTemplate(std::make_unique<CDocTemplate>(
            kDesignTemplateId, std::string(kDesignDocStrings), std::move(m_pDesignFactory)));
        // After the design's, so that File New and Open stay the design's.
        m_pBrowseTemplate = AddDocTemplate(
            std::make_unique<CDocTemplate>(IDR_BROWSE_TEMPLATE, "", std::make_unique<CBrowseFactory>()));
    }

    // Every window of the program, the preview and the dialogs among them, shows the program's icon.
    QApplication::setWindowIcon(DrawnIcon(kVoltariIcon));
    SetMainFrame(std::make_unique<CMainFrame>(*m_pProfile, m_nLanguageId, *m_pPrinter));
    CMainFrame* pMainFrame = MainFrame();
    pMainFrame->m_nStartFlags = m_cmdInfo.StartFlags();

    // Only a start that holds the lock listens for later ones. The callbacks use the main frame,
    // so the channel is made after it.
    if (m_pInstanceLock) {
        m_pInstanceChannel = std::make_unique<CInstanceChannel>(
            [this] { ActivateMainFrame(); },
            [pMainFrame](const CCopyData& record) { pMainFrame->OnCopyData(record); });
        m_pInstanceChannel->Listen(EditionSocketFile(runtimeFolder, m_strOwnName));
    }

    // Returns before the progress sink is installed and before RestorePlacement, which shows the
    // frame at its saved place.
    if (m_cmdInfo.IsBatch()) {
        m_nExitCode = RunBatchConversion();
        return false;
    }
    m_pProgressSink = std::make_unique<CStatusBarProgressSink>();
    InstallProgressSink(m_pProgressSink.get());
    FillScreenSettingsFromPrimaryScreen();
    pMainFrame->RestorePlacement();
    for (const std::string& strFile : m_cmdInfo.m_fileNames)
        OpenCommandLineFile(strFile);
    return true;
}

// Without a main frame the answer is false, so callers must not take false as proof that there is
// one.
bool CMainApp::IsMainFrameBlocked() const {
    const CMainFrame* pMainFrame = MainFrame();
    return pMainFrame && (!pMainFrame->isEnabled() || QApplication::activeModalWidget());
}

void CMainApp::ActivateMainFrame() {
    CMainFrame* pMainFrame = MainFrame();
    if (pMainFrame->isMinimized())
        pMainFrame->showNormal();
    pMainFrame->raise();
    pMainFrame->activateWindow();
    // A modal dialog that is up comes to the front instead.
    if (QWidget* pModal = QApplication::activeModalWidget()) {
        pModal->raise();
        pModal->activateWindow();
    }
}

bool CMainApp::OpenCommandLineFile(const std::string& strPath) {
    // Nothing is opened behind a modal dialog; the file is dropped, not kept for later.
    if (strPath.empty() || IsMainFrameBlocked())
        return false;
    // The extension is compared with its dot and without regard to case, so "frame.zvt" counts as
    // a template like "frame.ZVT". Other files are opened as documents.
    if (!EqualsNoCase(std::filesystem::path(strPath).extension().string(), LoadString(kTemplateExtId)))
        return OpenDocumentFile(strPath) != nullptr;
    CDocument* pDocument = DocumentForTemplate();
    if (!pDocument)
        return false;
    // The path is stored before the command is posted, so it is in place when the command is
    // handled.
    TemplateTargetOf(*pDocument)->SetPendingTemplatePath(strPath);
    pDocument->GetViews().front()->GetParentFrame()->PostCommand(ID_INSERT_MY_LIBRARY);
    return true;
}

CDocument* CMainApp::DocumentForTemplate() {
    if (!m_pDesignTemplate)
        return nullptr;
    CMainFrame* pMainFrame = MainFrame();
    for (const auto& pDocument : m_pDesignTemplate->GetDocuments()) {
        CMdiChild* pFrame =
            TemplateTargetOf(*pDocument) ? pDocument->GetViews().front()->GetParentFrame() : nullptr;
        // GetActiveChild can give nullptr when no child is active. Without the test of pFrame, a
        // document with no fitting view would then match it.
        if (pFrame && pFrame == pMainFrame->GetActiveChild()) {
            if (pFrame->isMinimized())
                pFrame->showNormal();
            return pDocument.get();
        }
    }
    // The flag is up only around this one OnFileNew, so that a later File New by the user is not
    // quiet.
    pMainFrame->m_bQuietNewDocument = true;
    OnFileNew();
    pMainFrame->m_bQuietNewDocument = false;
    // OnFileNew returns no document, so the template's list is searched for one whose first view
    // can take a template. When there is none, the caller gets nullptr.
    for (const auto& pDocument : m_pDesignTemplate->GetDocuments())
        if (TemplateTargetOf(*pDocument))
            return pDocument.get();
    return nullptr;
}

// A minimized frame is restored even when the command then turns out to be no open command. The
// path goes straight to OpenDocumentFile, without the template handling of OpenCommandLineFile.
bool CMainApp::OnDDECommand(const std::string& strCommand) {
    if (CMainFrame* pMainFrame = MainFrame(); pMainFrame && pMainFrame->isMinimized())
        pMainFrame->showNormal();
    if (IsMainFrameBlocked())
        return false;
    const std::optional<std::string> path = ParseDdeOpenCommand(strCommand);
    return path && OpenDocumentFile(*path) != nullptr;
}

void CMainApp::OnFileOpen() {
    // The filter of documents ends with its list's closing '|', which the card files' filter adds.
    std::string strFilter = LoadString(kDocumentFilterId);
    // pop_back must not be called on an empty string.
    if (!strFilter.empty())
        strFilter.pop_back();
    RunOpenDialog(strFilter + LoadString(kCardFilterId), kDocumentExtId,
                  MainFrame()->m_settings.m_strCutFolder);
}

void CMainApp::OnLoadDxf() {
    RunOpenDialog(LoadString(kDxfFilterId), kDxfExtId, MainFrame()->m_settings.m_strDxfFolder);
}

void CMainApp::RunOpenDialog(const std::string& strFilter, uint32_t nDefaultExtId, std::string& strFolder) {
    // exec() runs an event loop in which the command could arrive again. The flag stays up until
    // the chosen files are opened, so it also covers the time of loading.
    if (m_bOpenDialogUp)
        return;
    m_bOpenDialogUp = true;
    QFileDialog dialog(MainFrame(), QString::fromStdString(LoadString(kOpenTitleId)),
                       QStringFromPath(strFolder), FileDialogFilter(strFilter));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The extension text starts with its dot, which is cut off here because the suffix is given
    // without one.
    dialog.setDefaultSuffix(QString::fromStdString(LoadString(nDefaultExtId)).remove(0, 1));
    if (dialog.exec() == QDialog::Accepted) {
        const QStringList files = dialog.selectedFiles();
        // strFolder refers to a member of the frame's settings, so the new folder is saved with
        // them when the frame closes. A cancelled dialog leaves it as it was.
        if (!files.isEmpty())
            strFolder = PathFromQString(files.front()).parent_path().string();
        for (const QString& strFile : files)
            OpenDocumentFile(PathFromQString(strFile));
    }
    m_bOpenDialogUp = false;
}

CDocument* CMainApp::OpenDocumentFile(const std::filesystem::path& path) {
    CDocument* pDocument = CApplication::OpenDocumentFile(path);
    if (pDocument && m_pRecentFileList)
        m_pRecentFileList->Add(path);
    return pDocument;
}

void CMainApp::OnOpenRecentFile(size_t nIndex) {
    if (!m_pRecentFileList || nIndex >= m_pRecentFileList->GetEntries().size())
        return;
    // A copy, because a successful open adds the file to the list and may move or overwrite the
    // entry.
    const std::string strFile = m_pRecentFileList->GetEntries()[nIndex];
    // A failed open has not added anything, so nIndex still names the same entry.
    if (!OpenDocumentFile(strFile))
        m_pRecentFileList->Remove(nIndex);
}

void CMainApp::OnAppAbout() {
    CAboutDlg dialog(MainFrame(), m_nLanguageId);
    dialog.exec();
}

// Goes through the files one after another, waiting for each to close before the next is opened. A
// failed file does not stop the rest, but it makes the exit status 1. With no files at all the
// status is 0.
int CMainApp::RunBatchConversion() {
    bool bAllConverted = true;
    for (const std::string& strFile : m_cmdInfo.m_fileNames) {
        m_pBatchPrompter->TakePrompted();
        // A file is converted when its design was written beside it.
        const std::filesystem::path design =
            std::filesystem::path(strFile).replace_extension(LoadString(kDocumentExtId));
        // Taken before the open, so that a design left from an earlier run is not mistaken for a
        // new one.
        const std::optional<std::filesystem::file_time_type> before = LastWriteTime(design);
        const bool bOpened = OpenDocumentFile(strFile) != nullptr;
        const bool bRunning = WaitForDesignDocumentsToClose();
        const std::optional<std::filesystem::file_time_type> after = LastWriteTime(design);
        // With no design before and one after, the two times compare unequal and the file counts
        // as converted. An unchanged time, a missing design or any prompt during the run counts as
        // a failure.
        if (!bOpened || m_pBatchPrompter->TakePrompted() || !after || after == before)
            bAllConverted = false;
        // The program was told to quit: the open document is left unfinished.
        if (!bRunning)
            return kExitFailed;
    }
    return bAllConverted ? kExitDone : kExitFailed;
}

bool CMainApp::WaitForDesignDocumentsToClose() {
    // With nothing open no removal would follow, and the loop below would never be told to quit.
    if (!m_pDesignTemplate || m_pDesignTemplate->GetDocuments().empty())
        return true;
    QEventLoop loop;
    m_pDesignTemplate->SetOnDocumentRemoved([this, &loop] {
        if (m_pDesignTemplate->GetDocuments().empty())
            loop.quit();
    });
    loop.exec();
    // The callback refers to the local loop, so it is taken off before the loop goes out of scope.
    m_pDesignTemplate->SetOnDocumentRemoved({});
    // The loop also ends when the whole application quits. Documents are then still open, which
    // gives false.
    return m_pDesignTemplate->GetDocuments().empty();
}
