#pragma once
// The design program's application object: the start-up, the files of the command line and of a
// later start, the batch conversion, and the File New, Open, Load DXF and About commands.

#include "app/AppCommandLine.h"
#include "platform/PrintSpooler.h"
#include "platform/PrinterService.h"
#include "platform/ProgramLauncher.h"
#include "platform/Prompter.h"
#include "platform/qt/Application.h"
#include "platform/qt/DocTemplate.h"
#include "platform/scanner/SaneBackend.h"
#include "platform/scanner/Scanner.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CAppPrinter;
class CBatchPrompter;
class CInstanceChannel;
class CInstanceLock;
class CMainFrame;
class CProfileStore;
class CRecentFileList;
class CStatusBarProgressSink;

inline constexpr uint32_t ID_FILE_LOAD_DXF = 40200;

class CMainApp : public CApplication {
public:
    // Exit statuses of a start that ends in InitInstance.
    static constexpr int kExitDone = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitCommandLineError = 2;

    // args: the arguments after the program name. strOwnName: the executable's name, by which the
    // editions find each other. pDesignFactory makes the design document, its frame and its view;
    // without it the program opens no documents. pPrinterService: the printers the application's
    // printer is chosen from; without it the system's. pSpooler and pLauncher: where plotter jobs
    // go and what starts the plotter controller; without them the system's spooler and a launcher
    // that waits in its dialog.
    CMainApp(std::vector<std::string> args, std::string strOwnName,
             std::unique_ptr<CDocTemplate::CFactory> pDesignFactory,
             std::unique_ptr<CPrinterService> pPrinterService = nullptr,
             std::unique_ptr<CPrintSpooler> pSpooler = nullptr,
             std::unique_ptr<CProgramLauncher> pLauncher = nullptr);
    ~CMainApp() override;

    static CMainApp* Get();

    // False ends the program without its event loop; ExitCode() then gives its exit status.
    bool InitInstance();
    int ExitCode() const { return m_nExitCode; }

    // A file of the command line or of a later start; a template (".ZVT") is placed into the
    // active design view. False when nothing was opened.
    bool OpenCommandLineFile(const std::string& strPath);
    // The shell's open command; false when it is not one or nothing was opened.
    bool OnDDECommand(const std::string& strCommand);

    // The framework's open, which also puts an opened file at the top of the recent-file list.
    CDocument* OpenDocumentFile(const std::filesystem::path& path) override;

    CMainFrame* MainFrame() const;
    // Nothing before start-up has read the profile.
    CRecentFileList* RecentFileList() const { return m_pRecentFileList.get(); }
    CPrompter& Prompter() const { return *m_pPrompter; }
    // The printer that printing and the documents' print layouts use, for the life of the program.
    CAppPrinter& Printer() const { return *m_pPrinter; }
    // Only once start-up has read the profile.
    CProfileStore& Profile() const { return *m_pProfile; }
    const CAppCommandLine& CommandLine() const { return m_cmdInfo; }
    CPrintSpooler& Spooler() const { return *m_pSpooler; }
    CProgramLauncher& Launcher() const { return *m_pLauncher; }
    // The one scanner of the program, for the whole run.
    CScanner& Scanner() const { return *m_pScanner; }

    CDocTemplate* m_pDesignTemplate = nullptr;
    // The thumbnail browser's; only beside the design's.
    CDocTemplate* m_pBrowseTemplate = nullptr;
    int m_nLanguageId = 2057;
    bool m_bSingleByteText = true;

private:
    void OnFileOpen();
    void OnLoadDxf();
    void OnAppAbout();
    // A file of the recent-file list; one that no longer opens leaves the list.
    void OnOpenRecentFile(size_t nIndex);
    // The open dialog of a filter, remembering its folder in the settings block's member.
    void RunOpenDialog(const std::string& strFilter, uint32_t nDefaultExtId, std::string& strFolder);
    void ActivateMainFrame();
    // The main frame is disabled, or a modal dialog is up over it.
    bool IsMainFrameBlocked() const;
    // Every file of the command line converted in turn; the exit status is 0 only when all were.
    int RunBatchConversion();
    // Runs the event loop until no design document remains open; false when the program quit.
    bool WaitForDesignDocumentsToClose();
    // The design document whose view can take a template, as the rules for a handed-over template
    // choose it (making a new document when needed); nullptr when there is none.
    CDocument* DocumentForTemplate();

    std::vector<std::string> m_args;
    std::string m_strOwnName;
    std::unique_ptr<CDocTemplate::CFactory> m_pDesignFactory;
    std::unique_ptr<CPrinterService> m_pPrinterService;
    std::unique_ptr<CAppPrinter> m_pPrinter;
    std::unique_ptr<CPrintSpooler> m_pSpooler;
    std::unique_ptr<CProgramLauncher> m_pLauncher;
    CAppCommandLine m_cmdInfo;
    std::unique_ptr<CPrompter> m_pPrompter;
    CBatchPrompter* m_pBatchPrompter = nullptr;
    std::unique_ptr<CInstanceLock> m_pInstanceLock;
    std::unique_ptr<CInstanceChannel> m_pInstanceChannel;
    std::unique_ptr<CProfileStore> m_pProfile;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<CStatusBarProgressSink> m_pProgressSink;
    bool m_bOpenDialogUp = false;
    int m_nExitCode = kExitDone;
    std::unique_ptr<CScanner> m_pScanner = std::make_unique<CScanner>(std::make_unique<CSaneBackend>());
};
