/*
 * Checks that the temp-file keys of a user profile reach the shared tile store options and that a
 * large image then obeys them. The test writes the profile, starts the application so that it
 * reads it, and closes the frame again. The options outlive the application, so an image created
 * afterwards still spills into the chosen folder, and its files are gone once it is destroyed.
 */
#include "app/DesignDocument.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestEnvironment.h"
#include "common/SettingsContext.h"
#include "platform/qt/tests/QtTestApp.h"
#include "raster/ColorImage.h"
#include "raster/TileStoreOptions.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

size_t FilesUnder(const std::filesystem::path& folder) {
    size_t n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        n += entry.is_regular_file();
    return n;
}

} // namespace

TEST(TileStoreSettings, TheProfileSendsLargeImagesToTheUsersTempFolder) {
    const CTileStoreOptions saved = CTileStoreOptions::Get();
    CAppTestEnvironment env;
    const std::filesystem::path spill = env.Path() / "spill";
    std::filesystem::create_directories(spill);
    std::filesystem::create_directories(env.UserProfile().parent_path());
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before InitInstance reads it.
    std::ofstream(env.UserProfile()) << "[Option]\nUse Temp File=1\nUser Temp Folder=1\nTemp Folder="
                                     << spill.string() << "\nTemp Compress=1\nPromote=3\nRapid View=1\n";
    // Bits set beforehand show what loading does: 0x100 has to survive, while the others must come
    // out as the profile says.
    CTileStoreOptions::Get().m_nOptions = 0x1F0;
    {
        TestApp();
        CMainApp app({}, "VOLTARI", std::make_unique<CDesignFactory>());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(CTileStoreOptions::Get().m_nOptions,
                  0x100u | CTileStoreOptions::kTempFiles | CTileStoreOptions::kCompress);
        EXPECT_EQ(CTileStoreOptions::Get().m_strFolder, spill.string());
        EXPECT_EQ(GetSettingsContext().m_nPromote, 3);
        EXPECT_EQ(GetSettingsContext().m_nRapidView, 1);
        app.MainFrame()->close();
    }
    {
        CColorImage image;
        ASSERT_EQ(image.Create(3000, 2000, nullptr, 0, false, false, 0, false, 0), 1);
        EXPECT_TRUE(image.UsesTempFiles());
        std::vector<uint8_t> rows(size_t(image.RowStride()) * 2000, 0x5A);
        ASSERT_EQ(image.AppendRows(rows.data(), 2000), 2000);
        image.EndPutRows(true);
        EXPECT_EQ(FilesUnder(spill), 24u);
    }
    EXPECT_EQ(FilesUnder(spill), 0u);
    CTileStoreOptions::Get() = saved;
}
