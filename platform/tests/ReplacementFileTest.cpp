/*
 * Checks how CReplacementFile swaps new contents into a file. Create picks a temporary path for a
 * target, the test writes its bytes there, and Commit puts them in the target's place. The tests
 * share a fixture that gives each a fresh folder and a target path inside it. Where the folder's
 * entries are counted at the end, a single name shows that no temporary file was left behind, be
 * the change committed, dropped or refused.
 */
#include "platform/ReplacementFile.h"

#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> kOld{'o', 'l', 'd'};
const std::vector<uint8_t> kNew{'n', 'e', 'w', '!'};

class ReplacementFileTest : public ::testing::Test {
protected:
    // Must stay ahead of m_strTarget, whose initializer calls m_dir.File().
    CTempDir m_dir;
    const std::string m_strTarget = m_dir.File("doc.zvd");
};

} // namespace

TEST_F(ReplacementFileTest, CommitPutsTheNewBytesInPlaceAndKeepsThePermissions) {
    WriteFileBytes(m_strTarget, kOld);
    ::chmod(m_strTarget.c_str(), 0640);
    {
        CReplacementFile replacement;
        ASSERT_TRUE(replacement.Create(m_strTarget));
        EXPECT_EQ(replacement.GetTempPath().parent_path(), m_dir.Path());
        WriteFileBytes(replacement.GetTempPath().string(), kNew);
        EXPECT_EQ(ReadFileBytes(m_strTarget), kOld); // nothing changes before the commit
        ASSERT_TRUE(replacement.Commit());
    }
    EXPECT_EQ(ReadFileBytes(m_strTarget), kNew);
    // The mask keeps the nine permission bits; 0640 is read and write for the owner and read for
    // the group.
    EXPECT_EQ(fs::status(m_strTarget).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(m_dir.Names().size(), 1u);
}

TEST_F(ReplacementFileTest, WithoutCommitTheTargetStaysAndTheNewFileGoes) {
    WriteFileBytes(m_strTarget, kOld);
    {
        // Leaving this scope without Commit makes the destructor responsible for removing the
        // temporary file.
        CReplacementFile replacement;
        ASSERT_TRUE(replacement.Create(m_strTarget));
        WriteFileBytes(replacement.GetTempPath().string(), kNew);
    }
    EXPECT_EQ(ReadFileBytes(m_strTarget), kOld);
    EXPECT_EQ(m_dir.Names().size(), 1u);
}

TEST_F(ReplacementFileTest, ALinkIsFollowedAndStays) {
    fs::create_directory(m_dir.File("real"));
    const std::string strReal = m_dir.File("real/doc.zvd");
    WriteFileBytes(strReal, kOld);
    // The link's text is relative, so it resolves against the folder that holds the link, m_dir.
    fs::create_symlink("real/doc.zvd", m_strTarget);
    CReplacementFile replacement;
    ASSERT_TRUE(replacement.Create(m_strTarget));
    WriteFileBytes(replacement.GetTempPath().string(), kNew);
    ASSERT_TRUE(replacement.Commit());
    EXPECT_TRUE(fs::is_symlink(m_strTarget));
    EXPECT_EQ(ReadFileBytes(strReal), kNew);
}

TEST_F(ReplacementFileTest, RefusesAMissingFolderAndAFolderAsTarget) {
    fs::create_directory(m_dir.File("folder"));
    for (const std::string& strTarget : {m_dir.File("missing/doc.zvd"), m_dir.File("folder")}) {
        CReplacementFile replacement;
        EXPECT_FALSE(replacement.Create(strTarget)) << strTarget;
    }
    // The one entry is "folder" itself: the refused calls made neither a temporary file nor the
    // parent "missing".
    EXPECT_EQ(m_dir.Names().size(), 1u);
}

TEST_F(ReplacementFileTest, RefusesAReadOnlyTarget) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "a privileged user may write any file";
    WriteFileBytes(m_strTarget, kOld);
    ::chmod(m_strTarget.c_str(), 0444);
    CReplacementFile replacement;
    EXPECT_FALSE(replacement.Create(m_strTarget));
    EXPECT_EQ(ReadFileBytes(m_strTarget), kOld);
    EXPECT_EQ(m_dir.Names().size(), 1u);
}
