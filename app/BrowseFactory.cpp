/*
 * Supplies the parts of a thumbnail browser window: a titled document, a frame sized from the main
 * window's document area, and the grid view, which takes nothing from the document passed in.
 */
#include "app/BrowseFactory.h"

#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "view/BrowseDoc.h"
#include "view/BrowseFileView.h"
#include "view/BrowseFrame.h"

#include <QMdiArea>

std::unique_ptr<CDocument> CBrowseFactory::CreateDocument() {
    auto pDocument = std::make_unique<CBrowseDoc>();
    pDocument->SetTitle(std::string(kBrowseTitle));
    return pDocument;
}

std::unique_ptr<CMdiChild> CBrowseFactory::CreateFrame() {
    // The application and its main frame must exist before a browser frame is made.
    CMainApp* pApp = CMainApp::Get();
    CMainFrame* pMainFrame = pApp->MainFrame();
    return std::make_unique<CBrowseFrame>(pApp->Profile(), pMainFrame,
                                          pMainFrame->MdiArea()->viewport()->size());
}

std::unique_ptr<CView> CBrowseFactory::CreateView(CDocument&) {
    return std::make_unique<CBrowseFileView>();
}
