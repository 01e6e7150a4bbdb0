#pragma once
// Folders of designs and drawings for the browser's tests, a browse document with its grid in a
// test window, a main window's stand-in, renderers that count or hold the scan, and a cache folder
// of each test's own.

#include "common/SettingsContext.h"
#include "common/UserAbort.h"
#include "document/DocumentFile.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "model/LineObject.h"
#include "output/JobSettings.h"
#include "platform/ProgressSink.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/ScopedVariable.h"
#include "platform/tests/TempDir.h"
#include "view/BrowseDoc.h"
#include "view/BrowseFileView.h"
#include "view/BrowseFolderHint.h"
#include "view/BrowseHost.h"
#include "view/DxfBrowseItem.h"
#include "view/ThumbnailRenderer.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

inline std::filesystem::path BrowseFixturePath(const std::string& strName) {
    return std::filesystem::path(VOLTARI_BROWSE_FIXTURES) / strName;
}

// A design of one line from (x0, y0) to (x1, y1) on a page of the size, with or without
// registration marks, as the program saves it.
inline void SaveLineDesign(const std::filesystem::path& file, bool bMarks = false, double x0 = 60,
                           double y0 = 30, double x1 = 140, double y1 = 70, double dWidth = 200,
                           double dHeight = 100) {
    CLayerList layers;
    CLayer layer;
    layer.m_strName = "0";
    layers.AddTail(layer);
    CDrawPage page;
    page.m_ptExtMax = {dWidth, dHeight};
    auto pLine = std::make_unique<CLineObject>();
    pLine->m_ptStart = {x0, y0};
    pLine->m_ptEnd = {x1, y1};
    pLine->RecalcBounds();
    page.m_objects.push_back(std::move(pLine));
    CJobSettings settings;
    CRegMarkSettings& marks = settings.m_regMarks;
    marks.m_bUseRegMarks = bMarks ? 1 : 0;
    marks.m_nCountMode = CRegMarkSettings::fourMarks;
    marks.m_dMarkSize = 10;
    marks.m_dLineWidth = 1;
    marks.m_dOriginX = marks.m_dOriginY = 5;
    marks.m_dDistance12 = dWidth - 10;
    marks.m_dDistance13 = dHeight - 10;
    ASSERT_EQ(SaveDocument(file.string(), layers, page, settings), DocSaveResult::saved);
}

// The file's modification time a second later, as a save would leave it.
inline void Touch(const std::filesystem::path& file) {
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
}

// Keeps what the browser hands its main window.
class CFakeBrowseHost : public CBrowseHost {
public:
    void OpenDocumentFile(const std::filesystem::path& path) override {
        m_opened.push_back(path.filename().string());
    }
    void SetBrowseFolder(const std::string& strFolder) override { m_strFolder = strFolder; }
    void SetBrowseTree(const std::string& strTreePath) override { m_strTreePath = strTreePath; }

    std::vector<std::string> m_opened;
    std::string m_strFolder;
    std::string m_strTreePath;
};

// Counts the files it renders, by name, then renders them as the items do.
class CCountingRenderer : public CItemRenderer {
public:
    bool Render(CDxfBrowseItem& item, const std::string& strPath, int nThumbSize) override {
        {
            const std::lock_guard lock(m_mutex);
            m_names.push_back(std::filesystem::path(strPath).filename().string());
        }
        return CItemRenderer::Render(item, strPath, nThumbSize);
    }
    // The names rendered since the last call, sorted.
    std::vector<std::string> TakeNames() {
        const std::lock_guard lock(m_mutex);
        std::vector<std::string> names;
        names.swap(m_names);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// Holds the file of the name until its scan stops (then lets the loader meet the stop) or the test
// releases it; renders the others as the items do, counting those done.
class CHoldingRenderer : public CItemRenderer {
public:
    explicit CHoldingRenderer(std::string strHeldPath) : m_strHeldPath(std::move(strHeldPath)) {}

    bool Render(CDxfBrowseItem& item, const std::string& strPath, int nThumbSize) override {
        if (strPath == m_strHeldPath) {
            m_bHolding = true;
            while (!m_bReleased && !CurrentProgressSink().IsCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_bHolding = false;
            m_bSawStop = !m_bReleased;
        }
        const bool bDrawn = CItemRenderer::Render(item, strPath, nThumbSize);
        const std::lock_guard lock(m_mutex);
        m_done.push_back(std::filesystem::path(strPath).filename().string());
        return bDrawn;
    }
    bool HasDone(std::initializer_list<const char*> names) {
        const std::lock_guard lock(m_mutex);
        return std::all_of(names.begin(), names.end(), [&](const char* pszName) {
            return std::count(m_done.begin(), m_done.end(), pszName) > 0;
        });
    }

    std::atomic<bool> m_bHolding{false};
    std::atomic<bool> m_bReleased{false};
    std::atomic<bool> m_bSawStop{false};

private:
    const std::string m_strHeldPath;
    std::mutex m_mutex;
    std::vector<std::string> m_done;
};

class BrowseTest : public testing::Test {
protected:
    void SetUp() override {
        m_grid.resize(600, 500);
        m_grid.AttachToDocument(m_doc);
        m_grid.show();
    }
    void TearDown() override {
        m_doc.StopScan();
        GetSettingsContext() = m_savedContext;
        g_bUserAbort = 0;
    }

    std::filesystem::path Folder(const std::string& strName) {
        const std::filesystem::path folder = m_dir.Path() / strName;
        std::filesystem::create_directories(folder);
        return folder;
    }
    void CopyFixture(const std::string& strName, const std::filesystem::path& target) {
        std::filesystem::copy_file(BrowseFixturePath(strName), target);
    }
    // The folder, as the tree hands it to the views.
    void LoadFolder(const std::filesystem::path& folder) {
        const CBrowseFolderHint hint(folder);
        m_doc.UpdateAllViews(nullptr, &hint);
    }
    bool ScanEnds() {
        return PumpUntil([&] { return !m_doc.IsBusy(); });
    }
    void LoadAndWait(const std::filesystem::path& folder) {
        LoadFolder(folder);
        ASSERT_TRUE(ScanEnds());
    }
    std::vector<std::string> ItemNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < m_doc.GetItemCount(); ++i)
            names.push_back(m_doc.GetItem(i)->GetFileName());
        return names;
    }
    const QImage& Bitmap(int nIndex) const {
        return *dynamic_cast<const CDxfBrowseItem&>(*m_doc.GetItem(nIndex)).GetBitmap();
    }

    QApplication& m_app = TestApp();
    const CSettingsContext m_savedContext = GetSettingsContext();
    CTempDir m_dir;
    CScopedVariable m_cacheHome{"XDG_CACHE_HOME", (m_dir.Path() / "cache").c_str()};
    CBrowseDoc m_doc;
    CBrowseFileView m_grid;
};
