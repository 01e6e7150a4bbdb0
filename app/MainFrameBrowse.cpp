// The main frame as the thumbnail browser's host.
#include "app/MainApp.h"
#include "app/MainFrame.h"

void CMainFrame::OpenDocumentFile(const std::filesystem::path& path) {
    CMainApp::Get()->OpenDocumentFile(path);
}
