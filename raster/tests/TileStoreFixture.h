#pragma once
// Points the band files of one test at a folder of its own and puts the process-wide options back
// afterwards.

#include "platform/tests/TempDir.h"
#include "raster/TileStoreOptions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

class CTileStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = CTileStoreOptions::Get();
        ASSERT_EQ(SetImageTempFolder(m_base.Path().c_str(), "VXQ"), 1);
    }
    void TearDown() override { CTileStoreOptions::Get() = m_saved; }

    // Every file under the base folder, in the process folder that the stores made there.
    std::vector<std::filesystem::path> BandFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_base.Path()))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        return files;
    }

    CTempDir m_base;

private:
    CTileStoreOptions m_saved;
};
