/*
 * Runs CPosixFile against the real system and checks both its results and the causes it assigns to
 * refusals. CauseOf turns a raised exception into a value, so that raising calls can be compared
 * in one line or listed in a table. The remaining tests cover the open modes and how offsets,
 * lengths and short reads behave.
 */
#include "platform/file/PosixFile.h"

#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives none when fn raises nothing. Exceptions of other types pass through and fail the test.
CFileException::Cause CauseOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const CFileException& e) {
        return e.m_cause;
    }
    return CFileException::none;
}

} // namespace

TEST(PosixFile, FailedOpenReportsWithoutRaising) {
    CTempDir dir;
    CPosixFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(dir.File("missing.bin"), CPosixFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // The raw errno is kept beside the mapped cause.
    EXPECT_EQ(error.m_nOsError, ENOENT);
    EXPECT_EQ(error.m_strFileName, dir.File("missing.bin"));
    EXPECT_FALSE(file.IsOpen());
}

TEST(PosixFile, UnopenedFileRaisesFileNotFoundOnUse) {
    CTempDir dir;
    CPosixFile file;
    // A caller that ignores the failed open meets it as a missing file, whatever the reason.
    file.Open(dir.File("no/such/folder.bin"), CPosixFile::modeRead);
    char c;
    EXPECT_EQ(CauseOf([&] { file.Read(&c, 1); }), CFileException::fileNotFound);
    EXPECT_EQ(CauseOf([&] { file.Write(&c, 1); }), CFileException::fileNotFound);
    EXPECT_EQ(CauseOf([&] { file.Seek(0, CPosixFile::begin); }), CFileException::fileNotFound);
    EXPECT_EQ(CauseOf([&] { file.GetPosition(); }), CFileException::fileNotFound);
    EXPECT_EQ(CauseOf([&] { file.GetLength(); }), CFileException::fileNotFound);
    // Unlike the calls above, these two accept a file that was never opened.
    EXPECT_NO_THROW(file.Close());
    EXPECT_NO_THROW(file.Abort());
}

TEST(PosixFile, SystemRefusalsMapToCauses) {
    CTempDir dir;
    WriteFileBytes(dir.File("plain"), {1, 2, 3});
    struct Case {
        const char* pszWhat;
        std::function<void()> fn;
        CFileException::Cause cause;
    };
    // Shared by all the cases through capture by reference; the loop aborts it after each one, so
    // every case starts with a closed file.
    CPosixFile file;
    const Case cases[] = {
        {"a path through a file",
         [&] {
             // Open does not raise, so the case throws the filled-in error itself to reach CauseOf
             // like the others. Using a plain file as a folder gives ENOTDIR.
             CFileException e;
             if (!file.Open(dir.File("plain") + "/x", CPosixFile::modeRead, &e))
                 throw e;
         },
         CFileException::badPath},
        {"reading a folder",
         [&] {
             // A failed ASSERT leaves only this lambda. CauseOf then returns none, so the
             // comparison in the loop fails as well.
             ASSERT_TRUE(file.Open(dir.Path().string(), CPosixFile::modeRead));
             char c;
             file.Read(&c, 1);
         },
         CFileException::accessDenied},
        {"writing a file opened for reading",
         [&] {
             ASSERT_TRUE(file.Open(dir.File("plain"), CPosixFile::modeRead));
             // The system answers EBADF here, which the mapping counts as a denied access and not
             // as a closed file.
             file.Write("x", 1);
         },
         CFileException::accessDenied},
        {"a seek before the start",
         [&] {
             ASSERT_TRUE(file.Open(dir.File("plain"), CPosixFile::modeRead));
             // lseek refuses a negative result with EINVAL, which has no entry of its own, so the
             // cause comes from the fallback.
             file.Seek(-1, CPosixFile::begin);
         },
         CFileException::badSeek},
        {"a full disk",
         [&] {
             // A Linux device that refuses each write with ENOSPC, so no real disk has to be
             // filled.
             ASSERT_TRUE(file.Open("/dev/full", CPosixFile::modeWrite));
             file.Write("x", 1);
         },
         CFileException::diskFull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CauseOf(c.fn), c.cause) << c.pszWhat;
        file.Abort();
    }
}

TEST(PosixFile, CreateWriteSeekAndRead) {
    CTempDir dir;
    const std::string strPath = dir.File("data.bin");
    // Old contents longer than the new ones, so that any left-over bytes would show in the length.
    WriteFileBytes(strPath, std::vector<uint8_t>(100, 0xEE));

    CPosixFile file;
    ASSERT_TRUE(file.Open(strPath, CPosixFile::modeCreate | CPosixFile::modeReadWrite));
    EXPECT_EQ(file.GetLength(), 0u) << "create empties an existing file";
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_EQ(file.Seek(-2, CPosixFile::current), 4u);
    EXPECT_EQ(file.Seek(1, CPosixFile::begin), 1u);
    char buf[8] = {};
    EXPECT_EQ(file.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "bc");
    // 6 - 1 = 5, so only the 'f' is left for the next read, which asks for 8 bytes.
    EXPECT_EQ(file.Seek(-1, CPosixFile::end), 5u);
    EXPECT_EQ(file.Read(buf, 8), 1u) << "short only at the end of the file";
    EXPECT_EQ(buf[0], 'f');
    EXPECT_EQ(file.Read(buf, 8), 0u);
    EXPECT_EQ(file.GetLength(), 6u);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileBytes(strPath), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST(PosixFile, WriteModeWithoutCreateKeepsTheFile) {
    CTempDir dir;
    const std::string strPath = dir.File("data.bin");
    WriteFileBytes(strPath, {1, 2, 3});
    CPosixFile file;
    ASSERT_TRUE(file.Open(strPath, CPosixFile::modeWrite));
    // Without modeCreate nothing is cut off: writing starts at offset 0 and replaces only the
    // first byte.
    file.Write("\x09", 1);
    file.Close();
    EXPECT_EQ(ReadFileBytes(strPath), (std::vector<uint8_t>{9, 2, 3}));
}
