/*
 * Checks that a library the user may not write to can still be browsed, while every changing
 * command only warns. A first viewer makes a library with one folder and one design and is closed;
 * a second one opens it without write access and tries the commands. The database file must come
 * out byte for byte the same. Under root the second viewer runs in a child process as another
 * user, since file permissions do not hold root back.
 */
#include "library-viewer/ViewerTexts.h"
#include "library-viewer/window/tests/ViewerFixture.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/ScopedVariable.h"

#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char* kFixtureVariable = "VISTREL_READ_ONLY_FIXTURE";

// Every changing command on a library that the user may not change: each warns, none writes.
void ExpectEveryChangeRefused(const std::filesystem::path& fixtureDir) {
    CViewerFixture viewer;
    viewer.m_installPath = fixtureDir / "Voltari Install";
    // The window is built by hand over the library already made; the fixture lends only its
    // prompter, settings and program folder.
    viewer.m_pWindow = std::make_unique<CVistrelWindow>(
        CVistrelSetup{viewer.m_prompter, viewer.m_settings, viewer.m_update, viewer.m_installPath,
                      viewer.m_programFolder, fixtureDir / "data" / "Vistrel.db", "3.05.1.0", nullptr});
    ASSERT_TRUE(viewer.m_pWindow->Start());
    viewer.m_pWindow->show();
    EXPECT_TRUE(viewer.m_pWindow->IsReadOnlyLibrary());
    ASSERT_EQ(viewer.Tree().MyDigitalDesigns()->childCount(), 1);
    // One answer for each refused command: add, rename, remove, delete and the two drops.
    for (int i = 0; i < 6; ++i)
        viewer.m_prompter.QueueAnswer(IDOK);
    viewer.Select("Mine");
    ASSERT_EQ(viewer.Panel(1), "1 image");
    viewer.Click("btnAddFolder");
    viewer.Click("btnRenameFolder");
    viewer.Click("btnRemoveFolder");
    viewer.ClickCell(viewer.Cell("Star"));
    viewer.Click("btnDeleteShape");
    viewer.m_pWindow->DropDesigns(viewer.Node("Mine"));
    viewer.m_pWindow->DropFolder(viewer.Node("Mine"));
    EXPECT_EQ(viewer.PromptTexts(), std::vector<std::string>(6, kReadOnlyWarning));
    EXPECT_EQ(viewer.m_prompter.Shown()[0].m_strCaption, "Warning");
}

} // namespace

TEST(VistrelReadOnly, EveryChangingCommandWarnsAndNothingIsWritten) {
    // The other user must reach the library wherever the build tree lies.
    const CScopedVariable temporaryFolder("TMPDIR", geteuid() == 0 ? kSharedTemporaryFolder.c_str()
                                                                   : std::getenv("TMPDIR"));
    CViewerFixture made;
    ASSERT_TRUE(made.Start());
    made.AnswerFolderNames({"Mine"});
    made.Click("btnAddFolder");
    made.Select(kMyDigitalDesigns);
    made.ClickCell(made.Cell("Star"));
    made.m_pWindow->DropDesigns(made.Node("Mine"));
    // Closes the first viewer before the file is read and its rights change, so that nothing it
    // still does can alter the bytes compared.
    made.m_pWindow.reset();
    const std::filesystem::path dataFolder = made.m_library.Database().parent_path();
    const std::vector<uint8_t> before = ReadFileBytes(made.m_library.Database().string());

    if (geteuid() == 0) {
        // Root may write anything: the commands run as another user, for whom the library is read-only.
        std::filesystem::permissions(made.m_library.Dir(), std::filesystem::perms::owner_all |
                                                               std::filesystem::perms::group_read |
                                                               std::filesystem::perms::group_exec |
                                                               std::filesystem::perms::others_read |
                                                               std::filesystem::perms::others_exec);
        // Tells the child process, through its environment, where the library lies.
        const CScopedVariable fixture(kFixtureVariable, made.m_library.Dir().c_str());
        // Starts this same test program again under the other user. The link is resolved
        // beforehand, because inside setpriv it would name setpriv itself.
        const CToolRun run = RunTool({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                      std::filesystem::read_symlink("/proc/self/exe").string(),
                                      "--gtest_also_run_disabled_tests",
                                      "--gtest_filter=VistrelReadOnly.DISABLED_AsAnotherUser"});
        EXPECT_EQ(run.m_nExitCode, 0) << run.m_strOutput;
        // An exit code of 0 is not enough: gtest also returns it when the filter matches no test.
        EXPECT_NE(run.m_strOutput.find("[  PASSED  ] 1 test"), std::string::npos) << run.m_strOutput;
    } else {
        std::filesystem::permissions(made.m_library.Database(), std::filesystem::perms::owner_read);
        // The folder is locked too, since SQLite creates its journal beside the database.
        std::filesystem::permissions(dataFolder,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        ExpectEveryChangeRefused(made.m_library.Dir());
        // Given back so that the folder can be cleared away. A fatal assertion in the helper
        // returns only from the helper, so this line is still reached.
        std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(ReadFileBytes(made.m_library.Database().string()), before);
    EXPECT_EQ(made.Query("SELECT FolderName FROM Folder WHERE ParentID <> 0"), "Mine\n");
    EXPECT_EQ(made.Query("SELECT ShapeFile FROM Shape"), "Star\n");
}

// Run by the test above as another user; it has nothing to look at on its own.
TEST(VistrelReadOnly, DISABLED_AsAnotherUser) {
    const char* pszFixture = std::getenv(kFixtureVariable);
    // Unset when the test is started by hand, and then it stops here.
    ASSERT_TRUE(pszFixture);
    ExpectEveryChangeRefused(pszFixture);
}
