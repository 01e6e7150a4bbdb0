/*
 * Keeps the one application pointer, owns the document templates and the main frame, and passes
 * opening, saving and closing on to the templates' documents. The first template added serves both
 * File New and files not yet open. Both need a template and a main frame first, and do nothing
 * without them.
 */
#include "platform/qt/Application.h"

#include "platform/qt/CommandIds.h"
#include "platform/qt/DocTemplate.h"
#include "platform/qt/Document.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/View.h"

#include <QMdiArea>
#include <system_error>

namespace {

CApplication* g_pApp = nullptr;

// A path that does not exist gives false through the error code instead of an exception, while two
// spellings of one file compare equal.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

} // namespace

CApplication::CApplication() {
    g_pApp = this;
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnUpdateCommand(ID_FILE_NEW, [this](CCmdUI& cmdUI) { cmdUI.Enable(!m_templates.empty()); });
}

CApplication::~CApplication() {
    // The frame goes while g_pApp is still set, so code run by its destruction can still call
    // GetApp.
    m_pMainFrame.reset();
    if (g_pApp == this)
        g_pApp = nullptr;
}

CApplication* CApplication::GetApp() {
    return g_pApp;
}

CDocTemplate* CApplication::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate) {
    m_templates.push_back(std::move(pTemplate));
    return m_templates.back().get();
}

void CApplication::SetMainFrame(std::unique_ptr<CMdiFrame> pMainFrame) {
    m_pMainFrame = std::move(pMainFrame);
}

CDocument* CApplication::OpenDocumentFile(const std::filesystem::path& path) {
    if (m_templates.empty() || !m_pMainFrame)
        return nullptr;
    for (const auto& pTemplate : m_templates)
        for (const auto& pDocument : pTemplate->GetDocuments())
            if (!pDocument->GetViews().empty() && SamePath(pDocument->GetPathName(), path)) {
                m_pMainFrame->MdiArea()->setActiveSubWindow(pDocument->GetViews().front()->GetParentFrame());
                return pDocument.get();
            }
    return m_templates.front()->OpenDocumentFile(path, *m_pMainFrame);
}

void CApplication::OnFileNew() {
    if (!m_templates.empty() && m_pMainFrame)
        m_templates.front()->OpenDocumentFile(std::nullopt, *m_pMainFrame);
}

bool CApplication::SaveAllModified() {
    for (const auto& pTemplate : m_templates)
        for (const auto& pDocument : pTemplate->GetDocuments())
            if (!pDocument->SaveModified())
                return false;
    return true;
}

void CApplication::CloseAllDocuments() {
    for (const auto& pTemplate : m_templates) {
        // Pointers are copied first, because closing a document may change the list being walked.
        std::vector<CDocument*> documents;
        for (const auto& pDocument : pTemplate->GetDocuments())
            documents.push_back(pDocument.get());
        for (CDocument* pDocument : documents)
            pDocument->OnCloseDocument();
    }
}
