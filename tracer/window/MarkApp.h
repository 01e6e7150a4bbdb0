#pragma once
// mark's application object: the start-up (command line, folders, settings, the document, the main
// frame and its view), the data file that waits for the window, the About box and the end. Main and
// the tests start the program through it alike.

#include "platform/ProfileStore.h"
#include "platform/qt/CmdTarget.h"
#include "platform/qt/RecentFileList.h"
#include "tracer/window/MarkCommandLine.h"
#include "tracer/window/MarkContext.h"
#include "tracer/window/MarkPrompter.h"

#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CScanBackend;
class CScanner;

namespace mark {

class CMainFrame;
class CMarkDoc;
class CMarkExchange;
class CMarkView;

struct CMarkStart {
    std::vector<std::string> m_args; // after the program's name
    std::filesystem::path m_programFolder;
    CPrompter& m_boxes; // the message boxes the program's prompts show in
    // The scanner driver; SANE when none is given.
    std::function<std::unique_ptr<CScanBackend>()> m_makeScanBackend = {};
};

class CMarkApp : public CCmdTarget {
public:
    static constexpr int kRecentFiles = 4;

    explicit CMarkApp(const CMarkStart& start);
    ~CMarkApp() override;

    // Makes the folders, reads the settings, makes the window, starts serving the design program,
    // takes the command line's data file and shows the window; false ends the program.
    bool InitInstance();

    // The framework's open path: the file heads the recent-file list and waits for the window.
    bool OpenDocumentFile(const std::filesystem::path& path);

    CMainFrame& MainFrame() const { return *m_pFrame; }
    CMarkDoc& Document() const { return *m_pDoc; }
    CMarkView& View() const;
    CMarkContext& Context() const { return *m_pContext; }
    CMarkExchange& Exchange() const { return *m_pExchange; }
    CProfileStore& Profile() const { return *m_pProfile; }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }
    const CMarkCommandLine& CommandLine() const { return m_cmdLine; }
    uint32_t OwnerWindow() const { return m_cmdLine.m_nOwnerWindow; }
    // Whether the scanner driver's library was found at the start.
    bool TwainReady() const { return m_pContext && m_pContext->m_bTwainReady; }

private:
    // Reads the data file that waits, once the window is up.
    void OnIdle();
    // The design program's window that started the program owns its window, where window numbers
    // are the display server's.
    void TakeOwnerWindow();

    CMarkStart m_start;
    CMarkCommandLine m_cmdLine;
    std::unique_ptr<CProfileStore> m_pProfile;
    CMarkPrompter m_prompter;
    CRecentFileList m_recentFiles{kRecentFiles};
    std::unique_ptr<CMarkExchange> m_pExchange;
    std::unique_ptr<CScanner> m_pScanner;
    std::unique_ptr<CMarkContext> m_pContext;
    std::unique_ptr<CMarkDoc> m_pDoc;
    std::unique_ptr<QWindow> m_pOwnerWindow; // outlives the frame it owns
    std::unique_ptr<CMainFrame> m_pFrame;    // after the document, so that its view leaves it first
    QTimer m_idleOpen;
};

// The program's start, for main and the tests alike: nullptr when the program ends at once.
std::unique_ptr<CMarkApp> StartMark(const CMarkStart& start);

} // namespace mark
