#pragma once
// The design document's stand-ins for the start-up tests: a view that takes handed-over templates,
// and a document that converts as the batch route does (writing the design beside the file and
// closing itself once done; a file whose name holds "ask" needs a prompt first).

#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/tests/FakeDocument.h"
#include "view/TemplateInsertTarget.h"

#include <filesystem>
#include <fstream>

class CDesignFakeView : public CFakeView, public CTemplateInsertTarget {
public:
    explicit CDesignFakeView(CFakeLog& log) : CFakeView(log) {
        OnCommand(ID_INSERT_MY_LIBRARY, [this] { m_log.m_entries.push_back("insert " + m_strPending); });
    }
    void SetPendingTemplatePath(std::string strPath) override { m_strPending = std::move(strPath); }

private:
    std::string m_strPending;
};

class CDesignFakeDocument : public CFakeDocument {
public:
    using CFakeDocument::CFakeDocument;

    bool OnNewDocument() override {
        m_log.m_entries.push_back(CMainApp::Get()->MainFrame()->m_bQuietNewDocument ? "quiet new" : "new");
        return true;
    }
    bool OnOpenDocument(const std::filesystem::path& path) override {
        if (!CFakeDocument::OnOpenDocument(path))
            return false;
        if (CMainApp::Get()->CommandLine().IsBatch()) {
            if (path.filename().string().find("ask") != std::string::npos)
                CMainApp::Get()->Prompter().MessageBox("Overwrite?", PromptButtons::yesNo,
                                                       PromptIcon::question);
            // A file whose name holds "empty" leaves nothing to save.
            if (path.filename().string().find("empty") == std::string::npos)
                std::ofstream(std::filesystem::path(path).replace_extension(".ZVD")).put('x');
            GetViews().front()->GetParentFrame()->PostCommand(ID_FILE_CLOSE);
        }
        return true;
    }
};

using CDesignFakeFactory = CFakeFactory<CDesignFakeView, CDesignFakeDocument>;
