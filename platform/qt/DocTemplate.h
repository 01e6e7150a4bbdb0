#pragma once
// The template of one kind of document: it binds the document class, its child frame and its view
// through a factory, makes them together and owns the open documents of the kind.

#include "platform/qt/MdiChild.h"

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDocument;
class CMdiFrame;
class CView;

class CDocTemplate {
public:
    class CFactory {
    public:
        virtual ~CFactory() = default;
        virtual std::unique_ptr<CDocument> CreateDocument() = 0;
        virtual std::unique_ptr<CMdiChild> CreateFrame() { return std::make_unique<CMdiChild>(); }
        virtual std::unique_ptr<CView> CreateView(CDocument& document) = 0;
    };

    // The fields of the template's text, which are separated by '\n'.
    enum class DocString {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CDocTemplate(uint32_t nResourceId, std::string strDocStrings, std::unique_ptr<CFactory> pFactory);
    ~CDocTemplate();

    // A new document (no path) or the document of the path, in a new frame of the main frame. The
    // frame exists while the document opens, so that the document can use its view; when the
    // document refuses, both are gone again and the result is nullptr. The frame stays hidden when
    // not made visible, for its opener to fill first.
    CDocument* OpenDocumentFile(const std::optional<std::filesystem::path>& path, CMdiFrame& mainFrame,
                                bool bMakeVisible = true);

    const std::vector<std::unique_ptr<CDocument>>& GetDocuments() const { return m_documents; }
    uint32_t GetResourceId() const { return m_nResourceId; }
    std::string GetDocString(DocString index) const;

    // Told whenever a closed document has been destroyed.
    void SetOnDocumentRemoved(std::function<void()> onRemoved) { m_onRemoved = std::move(onRemoved); }

private:
    friend class CDocument;

    // Closed documents are destroyed once the current event is done, since a document's own
    // handler may have closed it.
    void RemoveClosedDocuments();

    uint32_t m_nResourceId;
    std::string m_strDocStrings;
    std::unique_ptr<CFactory> m_pFactory;
    std::vector<std::unique_ptr<CDocument>> m_documents;
    std::function<void()> m_onRemoved;
    int m_nUntitledCount = 0;
    QObject m_context; // ends the pending removals with the template
};
