#pragma once
// A scratch folder for the document file tests, with fresh containers to load into and the
// process-wide state (settings context, user abort, progress sink) put back at the end.

#include "common/SettingsContext.h"
#include "common/UserAbort.h"
#include "document/DocumentFile.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "output/JobSettings.h"
#include "platform/ProgressSink.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// What a document file holds, as loaded or to be saved.
struct CDocContents {
    CLayerList m_layers;
    CDrawPage m_page;
    CJobSettings m_jobSettings;

    DocLoadResult Load(const std::string& strPath, int nUnit = 0) {
        return LoadDocument(strPath, m_layers, m_page, m_jobSettings, nUnit);
    }
    DocSaveResult Save(const std::string& strPath) {
        return SaveDocument(strPath, m_layers, m_page, m_jobSettings);
    }
};

class DocFileFixture : public ::testing::Test {
protected:
    ~DocFileFixture() override {
        GetSettingsContext() = m_savedContext;
        g_bUserAbort = 0;
        InstallProgressSink(m_pSavedSink);
    }

    // Loads the bytes stored under the name into fresh containers.
    DocLoadResult LoadBytes(const std::vector<uint8_t>& bytes, const std::string& strName = "doc.zvd") {
        const std::string strPath = m_dir.File(strName);
        WriteFileBytes(strPath, bytes);
        m_loaded = std::make_unique<CDocContents>();
        return m_loaded->Load(strPath);
    }
    // The bytes a save of the contents writes.
    std::vector<uint8_t> SavedBytes(CDocContents& contents) {
        const std::string strPath = m_dir.File("saved.zvd");
        EXPECT_EQ(contents.Save(strPath), DocSaveResult::saved);
        return ReadFileBytes(strPath);
    }

    const CSettingsContext m_savedContext = GetSettingsContext();
    CProgressSink* const m_pSavedSink = InstallProgressSink(nullptr);
    CTempDir m_dir;
    std::unique_ptr<CDocContents> m_loaded;
};
