/*
 * Writes, replaces and reads back files in a temporary folder, and checks the result codes, the
 * content and what remains in the folder. The cases cover missing files, failed writes, links,
 * permissions and files that report no size. Each test builds its own folder, so none depends on
 * another.
 */
#include "platform/WholeFile.h"

#include "platform/tests/FileSizeLimit.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Read(const std::filesystem::path& path) {
    std::string text;
    EXPECT_EQ(ReadWholeFile(path, text), WholeFileRead::ok) << path;
    return text;
}

} // namespace

TEST(WholeFile, ReadTellsAMissingFileFromAnUnreadableOne) {
    CTempDir dir;
    // The old text must be gone after a failed lookup, so the string does not start empty.
    std::string text = "stale";
    EXPECT_EQ(ReadWholeFile(dir.Path() / "none", text), WholeFileRead::missing);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ReadWholeFile(dir.Path(), text), WholeFileRead::failed);
}

TEST(WholeFile, ReplacementKeepsThePermissionsAndLeavesNoTemporaryFile) {
    CTempDir dir;
    const std::filesystem::path path = dir.Path() / "a.ini";
    ASSERT_TRUE(WriteWholeFileSafely(path, "one"));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    // Long content goes before short, so that a tail left over from the old file would show up in
    // the comparison.
    ASSERT_TRUE(WriteWholeFileSafely(path, std::string(100000, 'x')));
    ASSERT_TRUE(WriteWholeFileSafely(path, "two"));
    EXPECT_EQ(Read(path), "two");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.ini"});
}

TEST(WholeFile, LinkStaysAndItsFileIsReplaced) {
    CTempDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    const std::filesystem::path target = dir.Path() / "real" / "a.ini";
    const std::filesystem::path link = dir.Path() / "a.ini";
    ASSERT_TRUE(WriteWholeFileSafely(target, "old"));
    // The link is relative and so counts from its own folder, not from the working directory.
    std::filesystem::create_symlink("real/a.ini", link);

    ASSERT_TRUE(WriteWholeFileSafely(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
}

TEST(WholeFile, FailedWriteLeavesTheOldFileWhole) {
    CTempDir dir;
    const std::filesystem::path path = dir.Path() / "a.ini";
    ASSERT_TRUE(WriteWholeFileSafely(path, "old content"));

    // A file-size limit makes the write fail halfway, also for a privileged user.
    ExpectTrueUnderFileSizeLimit(4096, [&] { return !WriteWholeFileSafely(path, std::string(65536, 'x')); });
    EXPECT_EQ(Read(path), "old content");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.ini"});
}

TEST(WholeFile, ReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "a privileged user may write any file";
    CTempDir dir;
    const std::filesystem::path path = dir.Path() / "a.ini";
    ASSERT_TRUE(WriteWholeFileSafely(path, "old"));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    // The folder stays writable, so a rename alone would succeed; the refusal has to come from the
    // file's own mode.
    EXPECT_FALSE(WriteWholeFileSafely(path, "new"));
    EXPECT_EQ(Read(path), "old");
}

TEST(WholeFile, ReadGivesEveryByteOfLargeFilesAndOfFilesWithoutASize) {
    CTempDir dir;
    std::string bytes(100003, '\0');
    // i * 7 alone repeats every 256 bytes. The added i / 251 makes byte 0 and byte 256 differ (0
    // and 1), so swapped or repeated blocks are noticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    const std::filesystem::path path = dir.Path() / "large.bin";
    ASSERT_TRUE(WriteWholeFileSafely(path, bytes));
    EXPECT_EQ(Read(path), bytes);
    // The kernel's files report no size but have text.
    EXPECT_NE(Read("/proc/self/status").find("Name:"), std::string::npos);
}
