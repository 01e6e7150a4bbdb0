// Guards the test set-up itself: a test that wrote to the real home folder would damage the
// developer's own settings, and a scratch folder in the build tree breaks where the checkout lies
// in a private home or under a long path.

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// When set, it makes DISABLED_ShowsItsFolder fail; the parent test sets it to 1 for its failing
// case only.
constexpr const char* kFailVariable = "VOLTARI_SCRATCH_TEST_FAILS";

std::string Scratch() {
    const char* pszScratch = std::getenv("VOLTARI_TEST_SCRATCH");
    return pszScratch ? pszScratch : "";
}

// lstat does not follow links, so a symbolic link to a folder is refused. The folder must belong
// to the effective user and have exactly the mode 0700: 0750 fails, and so does 0500.
bool IsPrivateFolder(const std::string& strPath) {
    struct stat info {};
    return lstat(strPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 0777) == 0700;
}

TEST(TestScratchEnvironment, EveryPerUserFolderLiesInAPrivateScratchFolderOutsideTheBuildTree) {
    const std::string scratch = Scratch();
    ASSERT_FALSE(scratch.empty());
    EXPECT_TRUE(IsPrivateFolder(scratch)) << scratch;
    for (const char* pszName : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS",
                                "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* pszValue = std::getenv(pszName);
        // Stops the test here, since building a std::string from a null pointer is undefined.
        ASSERT_NE(pszValue, nullptr) << pszName;
        // The slash added on both sides makes the prefix end at a folder boundary: /tmp/ab does
        // not pass as lying in /tmp/a, while the scratch folder itself does.
        EXPECT_EQ((std::string(pszValue) + "/").rfind(scratch + "/", 0), 0u) << pszName << "=" << pszValue;
        EXPECT_TRUE(fs::is_directory(pszValue)) << pszName << "=" << pszValue;
    }
    EXPECT_TRUE(IsPrivateFolder(std::getenv("XDG_RUNTIME_DIR")));
    // The build tree is taken as two levels above the running program: /b/tests/prog gives /b.
    const fs::path buildTree = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    EXPECT_NE(scratch.rfind(buildTree.string(), 0), 0u) << scratch << " in " << buildTree;
    ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
}

// Run by the test below as a test program of its own: it shows its scratch folder, and fails when asked.
TEST(TestScratchEnvironment, DISABLED_ShowsItsFolder) {
    // The parent test searches the output for this prefix and reads up to the line end, so both
    // must keep their form.
    std::cout << "scratch " << Scratch() << "\n";
    EXPECT_EQ(std::getenv(kFailVariable), nullptr) << "failing as asked";
}

TEST(TestScratchEnvironment, EachProgramMakesItsOwnInTheTemporaryFolderAndRemovesItUnlessATestFailed) {
    const CTempDir dir;
    // The two names alone have 150 characters, which makes this TMPDIR too long; the child is then
    // expected to use /tmp.
    const fs::path longFolder = dir.Path() / std::string(100, 'a') / std::string(50, 'b');
    fs::create_directories(longFolder);
    const std::string strShort = TemporaryFolder().string();
    // The short cases rest on this: a long folder here could send them to /tmp as well and blur
    // the difference.
    ASSERT_LE(strShort.size(), 40u) << "the test's own temporary folder is short";
    const struct {
        const char* pszName;
        std::string strTmpDir;
        bool bFails;
        std::string strParent; // of the child's scratch folder
    } cases[] = {
        {"short TMPDIR", strShort, false, strShort},
        {"long TMPDIR", longFolder.string(), false, "/tmp"},
        {"failing test", strShort, true, strShort},
    };
    const std::string strSelf = fs::read_symlink("/proc/self/exe").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The scratch variable goes in without a value, because the child has to make a folder of
        // its own instead of using the parent's.
        std::vector<std::string> variables{"VOLTARI_TEST_SCRATCH", "TMPDIR=" + c.strTmpDir};
        variables.push_back(c.bFails ? std::string(kFailVariable) + "=1" : kFailVariable);
        // The program starts itself again with the filter on the one disabled test, which runs
        // only with the extra flag.
        const CToolRun run = RunTool({strSelf, "--gtest_also_run_disabled_tests",
                                      "--gtest_filter=TestScratchEnvironment.DISABLED_ShowsItsFolder"},
                                     {.m_variables = variables});
        const size_t nAt = run.m_strOutput.find("scratch ");
        ASSERT_NE(nAt, std::string::npos) << run.m_strOutput << run.m_strErrors;
        // 8 is the length of "scratch ", so the path starts at nAt + 8 and ends before the line
        // break.
        const std::string strScratch =
            run.m_strOutput.substr(nAt + 8, run.m_strOutput.find('\n', nAt) - nAt - 8);
        EXPECT_NE(strScratch, Scratch());
        EXPECT_EQ(fs::path(strScratch).parent_path(), c.strParent);
        EXPECT_EQ(run.m_nExitCode, c.bFails ? 1 : 0);
        // The folder must be gone after a passing run and still be there after a failing one.
        EXPECT_EQ(fs::exists(strScratch), c.bFails);
        if (c.bFails) {
            EXPECT_NE(run.m_strErrors.find("kept for a look: " + strScratch + "\n"), std::string::npos)
                << run.m_strErrors;
            // The failing child leaves its folder behind, so it is removed here.
            fs::remove_all(strScratch);
        }
    }
}

} // namespace
