#pragma once
// A document and view for the framework's tests: the document opens unless its file's name holds
// "bad", asks a scripted SaveModified, and both keep a log of the commands they ran.

#include "platform/qt/DocTemplate.h"
#include "platform/qt/Document.h"
#include "platform/qt/View.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

struct CFakeLog {
    std::vector<std::string> m_entries;
    bool m_bAgreeToClose = true;
};

class CFakeDocument : public CDocument {
public:
    explicit CFakeDocument(CFakeLog& log) : m_log(log) {}

    bool OnNewDocument() override {
        m_log.m_entries.push_back("new");
        return true;
    }
    bool OnOpenDocument(const std::filesystem::path& path) override {
        m_log.m_entries.push_back("open " + path.filename().string());
        return path.filename().string().find("bad") == std::string::npos;
    }
    bool SaveModified() override {
        m_log.m_entries.push_back("save modified");
        return m_log.m_bAgreeToClose;
    }

    // A command of the document, for the route tests.
    void Handle(uint32_t nID) {
        OnCommand(nID, [this, nID] { m_log.m_entries.push_back("document " + std::to_string(nID)); });
    }

protected:
    CFakeLog& m_log;
};

class CFakeView : public QWidget, public CView {
public:
    explicit CFakeView(CFakeLog& log) : m_log(log) {}

    QWidget* GetWidget() override { return this; }
    void OnInitialUpdate() override { m_log.m_entries.push_back("initial update"); }

    void Handle(uint32_t nID) {
        OnCommand(nID, [this, nID] { m_log.m_entries.push_back("view " + std::to_string(nID)); });
    }

protected:
    CFakeLog& m_log;
};

template <typename TView = CFakeView, typename TDocument = CFakeDocument>
class CFakeFactory : public CDocTemplate::CFactory {
public:
    explicit CFakeFactory(CFakeLog& log) : m_log(log) {}

    std::unique_ptr<CDocument> CreateDocument() override { return std::make_unique<TDocument>(m_log); }
    std::unique_ptr<CView> CreateView(CDocument&) override { return std::make_unique<TView>(m_log); }

private:
    CFakeLog& m_log;
};
