#pragma once
// The framework's side of a document: its path and title, its views, and its close. The program's
// document classes derive from it (or wrap their own document in it) and are made by the template.

#include "platform/qt/CmdTarget.h"

#include <filesystem>
#include <string>
#include <vector>

class CDocTemplate;
class CUpdateHint;
class CView;

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    // A new empty document; false refuses it.
    virtual bool OnNewDocument() = 0;
    // Reads the document of the path; false refuses it.
    virtual bool OnOpenDocument(const std::filesystem::path& path) = 0;
    // Asked before the document closes (saving it when the user wants); false keeps it open.
    virtual bool SaveModified() = 0;

    // Closes every frame of the document; the template then destroys it.
    void OnCloseDocument();

    const std::string& GetTitle() const { return m_strTitle; }
    // Also the title of the document's frames, which a document may mark further.
    virtual void SetTitle(std::string strTitle);
    const std::filesystem::path& GetPathName() const { return m_pathName; }
    // The title becomes the file's name.
    void SetPathName(std::filesystem::path path);

    const std::vector<CView*>& GetViews() const { return m_views; }
    // Tells every view but the sender of a change; without a hint the views show it again.
    void UpdateAllViews(CView* pSender, const CUpdateHint* pHint = nullptr);
    CDocTemplate* GetDocTemplate() const { return m_pTemplate; }

private:
    friend class CDocTemplate;
    friend class CView;

    void AddView(CView* pView);
    void RemoveView(CView* pView);

    CDocTemplate* m_pTemplate = nullptr;
    std::vector<CView*> m_views;
    std::string m_strTitle;
    std::filesystem::path m_pathName;
    bool m_bClosing = false;
};
