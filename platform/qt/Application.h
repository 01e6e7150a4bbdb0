#pragma once
// The application object of a window program: its document templates, its main frame, the
// framework's open-document path and File New. One exists at a time.

#include "platform/qt/CmdTarget.h"

#include <filesystem>
#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CMdiFrame;

class CApplication : public CCmdTarget {
public:
    CApplication();
    ~CApplication() override;

    static CApplication* GetApp();

    CDocTemplate* AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
    CMdiFrame* GetMainFrame() const { return m_pMainFrame.get(); }

    // The framework's open-document path: a document already open under the path is activated;
    // otherwise the first template opens it. nullptr when it could not be opened.
    virtual CDocument* OpenDocumentFile(const std::filesystem::path& path);
    // A new document of the first template (command 57600).
    void OnFileNew();

    // Asks every open document; false when one of them keeps the program open.
    bool SaveAllModified();
    void CloseAllDocuments();

protected:
    void SetMainFrame(std::unique_ptr<CMdiFrame> pMainFrame);

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<CMdiFrame> m_pMainFrame; // destroyed first: its views leave their documents
};
