/*
 * Starts the program with a fake design factory and checks how the recent file list is filled by
 * opening files, chosen from by command and carried to the next start in the user's profile. The
 * app and the tests meet in that profile file, so it is written before the app starts and read
 * after the main frame has closed.
 */
#include "platform/qt/RecentFileList.h"

#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/FakeDesign.h"
#include "platform/IniProfileStore.h"
#include "platform/qt/tests/QtTestApp.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Callers declare the log before the app, so that it outlives the factory built on it.
std::unique_ptr<CMainApp> StartWithFakes(CFakeLog& log) {
    TestApp();
    auto pApp = std::make_unique<CMainApp>(std::vector<std::string>{}, "VOLTARI",
                                           std::make_unique<CDesignFakeFactory>(log));
    EXPECT_TRUE(pApp->InitInstance());
    return pApp;
}

// The folder is created first, because ofstream does not create missing directories.
void WriteProfile(const CAppTestEnvironment& env, const std::string& strText) {
    std::filesystem::create_directories(env.UserProfile().parent_path());
    std::ofstream(env.UserProfile()) << strText;
}

} // namespace

TEST(RecentFileList, OpenedFilesComeFirstOnceAndAreThereAtTheNextStart) {
    CAppTestEnvironment env;
    const std::string strA = (env.Path() / "a.ZVD").string();
    const std::string strB = (env.Path() / "b.ZVD").string();
    for (const std::string& strFile : {strA, strB})
        std::ofstream(strFile).put('x');
    {
        // The inner scope ends the first run completely before the second start reads the profile.
        CFakeLog log;
        auto pApp = StartWithFakes(log);
        // Opening a, b, a gives a, then b a, then a b: a reopened file moves to the front instead
        // of appearing twice.
        for (const std::string& strFile : {strA, strB, strA})
            pApp->OpenDocumentFile(strFile);
        EXPECT_EQ(pApp->RecentFileList()->GetEntries(), (std::vector<std::string>{strA, strB}));
        ASSERT_TRUE(pApp->MainFrame()->close());
    }
    const CIniProfileStore profile(env.UserProfile(), {});
    EXPECT_EQ(profile.GetString(ProfileScope::user, "Recent File List", "File1", ""), strA);
    EXPECT_EQ(profile.GetString(ProfileScope::user, "Recent File List", "File2", ""), strB);

    CFakeLog log;
    auto pApp = StartWithFakes(log);
    EXPECT_EQ(pApp->RecentFileList()->GetEntries(), (std::vector<std::string>{strA, strB}));
    // The offset 1 picks the second entry, b, which then moves to the front.
    ASSERT_TRUE(pApp->MainFrame()->DispatchCommand(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(log.m_entries.front(), "open b.ZVD");
    EXPECT_EQ(pApp->RecentFileList()->GetEntries().front(), strB);
}

TEST(RecentFileList, ItsLengthIsTheProfilesAndAFileThatNoLongerOpensLeavesIt) {
    CAppTestEnvironment env;
    WriteProfile(env,
                 "[Option]\nRecent File List=2\n[Recent File List]\nFile1=/gone/bad.ZVD\nFile2=/x/c.ZVD\n"
                 "File3=/x/d.ZVD\n");
    CFakeLog log;
    auto pApp = StartWithFakes(log);
    EXPECT_EQ(pApp->RecentFileList()->GetEntries(), (std::vector<std::string>{"/gone/bad.ZVD", "/x/c.ZVD"}));
    EXPECT_TRUE(pApp->MainFrame()->DispatchCommand(ID_FILE_MRU_FILE1));
    // File3 does not move up into the freed place, because only two entries were taken at the
    // start.
    EXPECT_EQ(pApp->RecentFileList()->GetEntries(), std::vector<std::string>{"/x/c.ZVD"});
    // Only as many entries as the list holds can be chosen.
    EXPECT_FALSE(pApp->MainFrame()->DispatchCommand(ID_FILE_MRU_FILE1 + 1));
    pApp->OpenDocumentFile("/x/e.ZVD");
    pApp->OpenDocumentFile("/x/f.ZVD");
    // With room for two, e joins c, then f pushes c out.
    EXPECT_EQ(pApp->RecentFileList()->GetEntries(), (std::vector<std::string>{"/x/f.ZVD", "/x/e.ZVD"}));
}
