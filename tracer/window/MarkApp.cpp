/*
 * Starts the program and then carries files and images from outside to the view. InitInstance
 * builds the context before the frame, attaches the view to the document and only then lets the
 * exchange listen. Input takes two steps: a document open or a poke only stores what came, and a
 * zero-delay timer later hands it to the view from the event loop.
 */
#include "tracer/window/MarkApp.h"

#include "platform/IniProfileStore.h"
#include "platform/XdgFolders.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/QtPaths.h"
#include "platform/scanner/SaneBackend.h"
#include "platform/scanner/Scanner.h"
#include "tracer/window/AboutDlg.h"
#include "tracer/window/MainFrame.h"
#include "tracer/window/MarkDoc.h"
#include "tracer/window/MarkExchange.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkNames.h"
#include "tracer/window/MarkView.h"
#include "tracer/window/TwainSource.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <iostream>

namespace mark {

CMarkApp::CMarkApp(const CMarkStart& start)
    : m_start(start), m_pProfile(CIniProfileStore::ForProgram(kProfileMaker, kAppName)),
      m_prompter(start.m_boxes) {
    // Opens that follow one another before the event loop runs again restart this one timer, so
    // OnIdle runs once for them.
    m_idleOpen.setSingleShot(true);
    m_idleOpen.setInterval(0);
    QObject::connect(&m_idleOpen, &QTimer::timeout, [this] { OnIdle(); });
    OnCommand(ID_APP_ABOUT, [this] { CAboutDlg(m_pFrame.get()).exec(); });
    OnCommand(ID_APP_EXIT, [this] { m_pFrame->close(); });
}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// declares several of them.
CMarkApp::~CMarkApp() = default;

CMarkView& CMarkApp::View() const {
    return m_pFrame->View();
}

bool CMarkApp::InitInstance() {
    m_recentFiles.ReadList(*m_pProfile);
    m_cmdLine = ParseMarkCommandLine(m_start.m_args);
    const std::filesystem::path documents =
        PathFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    m_pScanner = std::make_unique<CScanner>(m_start.m_makeScanBackend ? m_start.m_makeScanBackend()
                                                                      : std::make_unique<CSaneBackend>());
    // An image the design program sends is taken once the poke has been answered.
    m_pExchange = std::make_unique<CMarkExchange>([this] {
        // With the frame as its context, the call is dropped if the frame is destroyed first.
        QTimer::singleShot(0, m_pFrame.get(), [this] {
            if (std::optional<std::vector<uint8_t>> image = m_pExchange->TakePendingImage())
                View().ReceiveImage(std::move(*image));
        });
    });
    m_pContext = std::make_unique<CMarkContext>(CMarkContext{
        m_prompter, *m_pProfile, MakeMarkFolders(m_start.m_programFolder, XdgDataHome(), documents),
        m_pScanner.get(), CTwainSource::IsAvailable(), m_pExchange.get()});
    m_pDoc = std::make_unique<CMarkDoc>([this] { m_idleOpen.start(); });
    m_pFrame = std::make_unique<CMainFrame>(*this);
    View().AttachToDocument(*m_pDoc);
    // Listening starts after the frame and its view exist, since the poke callback reaches for
    // both.
    if (!m_pExchange->Start()) {
        std::cerr << "mark cannot serve the design program: no socket in the run-time folder\n";
        return false;
    }
    // A file from the command line is only queued here; OnIdle reads it from the event loop.
    const bool bOpened = m_cmdLine.m_file ? OpenDocumentFile(*m_cmdLine.m_file) : m_pDoc->OnNewDocument();
    if (!bOpened)
        return false;
    TakeOwnerWindow();
    m_pFrame->ShowPlaced();
    View().OnInitialUpdate();
    return true;
}

std::unique_ptr<CMarkApp> StartMark(const CMarkStart& start) {
    auto pApp = std::make_unique<CMarkApp>(start);
    if (!pApp->InitInstance())
        return nullptr;
    return pApp;
}

bool CMarkApp::OpenDocumentFile(const std::filesystem::path& path) {
    if (!m_pDoc->OnOpenDocument(path))
        return false;
    m_recentFiles.Add(path);
    m_recentFiles.WriteList(*m_pProfile);
    return true;
}

void CMarkApp::TakeOwnerWindow() {
    if (OwnerWindow() == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_pOwnerWindow.reset(QWindow::fromWinId(OwnerWindow()));
    // winId() forces the native window into being; without it windowHandle() could still be null
    // before the first show.
    m_pFrame->winId();
    if (m_pOwnerWindow && m_pFrame->windowHandle())
        m_pFrame->windowHandle()->setTransientParent(m_pOwnerWindow.get());
}

void CMarkApp::OnIdle() {
    // Taking the path also clears it, so a further timeout finds it empty and does not read the
    // file twice.
    const std::filesystem::path pending = m_pDoc->TakePendingDataFile();
    if (pending.empty())
        return;
    for (CView* pView : m_pDoc->GetViews())
        if (auto* pMarkView = dynamic_cast<CMarkView*>(pView))
            pMarkView->ReadDataFile(pending);
}

} // namespace mark
