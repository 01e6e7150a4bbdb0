/*
 * Makes a document with its frame and view, wires the three together, and only then lets the
 * document load or start empty. A refusal undoes the wiring; success sets a title and fills the
 * views. Closing runs the other way: the document marks itself closing, and a deferred sweep here
 * destroys it.
 */
#include "platform/qt/DocTemplate.h"

#include "platform/qt/Document.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/View.h"

#include <QTimer>
#include <algorithm>

CDocTemplate::CDocTemplate(uint32_t nResourceId, std::string strDocStrings,
                           std::unique_ptr<CFactory> pFactory)
    : m_nResourceId(nResourceId), m_strDocStrings(std::move(strDocStrings)), m_pFactory(std::move(pFactory)) {
}

// Defined here because destroying the owned documents needs the complete CDocument, which the
// header only declares.
CDocTemplate::~CDocTemplate() = default;

std::string CDocTemplate::GetDocString(DocString index) const {
    std::string_view rest = m_strDocStrings;
    // Each turn drops one field with its separator: index 1 of "a\nb\nc" drops "a\n" and yields
    // "b". Too few fields give an empty string.
    for (int i = 0; i < static_cast<int>(index); ++i) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            return {};
        rest.remove_prefix(end + 1);
    }
    return std::string(rest.substr(0, rest.find('\n')));
}

CDocument* CDocTemplate::OpenDocumentFile(const std::optional<std::filesystem::path>& path,
                                          CMdiFrame& mainFrame, bool bMakeVisible) {
    m_documents.push_back(m_pFactory->CreateDocument());
    CDocument* pDocument = m_documents.back().get();
    pDocument->m_pTemplate = this;
    std::unique_ptr<CMdiChild> pOwnedFrame = m_pFactory->CreateFrame();
    std::unique_ptr<CView> pOwnedView = m_pFactory->CreateView(*pDocument);
    CMdiChild* pFrame = pOwnedFrame.get();
    CView* pView = pOwnedView.release(); // the frame owns its widget
    pFrame->m_pView = pView;
    pView->m_pFrame = pFrame;
    pDocument->AddView(pView);
    pFrame->OnCreateClient(*pView);
    mainFrame.AddChild(pOwnedFrame.release());

    const bool bOpened = path ? pDocument->OnOpenDocument(*path) : pDocument->OnNewDocument();
    if (!bOpened) {
        // Deleting the frame takes the view's widget with it, while the document the view was
        // created on still exists.
        delete pFrame;
        std::erase_if(m_documents, [pDocument](const auto& pOwned) { return pOwned.get() == pDocument; });
        return nullptr;
    }
    if (path)
        pDocument->SetPathName(*path);
    else if (pDocument->GetTitle().empty()) // the document may name itself
        pDocument->SetTitle(GetDocString(DocString::docName) + std::to_string(++m_nUntitledCount));
    pFrame->InitialUpdateFrame(*pDocument, bMakeVisible);
    return pDocument;
}

void CDocTemplate::RemoveClosedDocuments() {
    QTimer::singleShot(0, &m_context, [this] {
        // Several closes may queue several sweeps; the first takes all marked documents, and a
        // later one that finds none tells nobody.
        if (std::erase_if(m_documents, [](const auto& pDocument) { return pDocument->m_bClosing; }) > 0 &&
            m_onRemoved)
            m_onRemoved();
    });
}
