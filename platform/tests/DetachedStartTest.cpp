/*
 * Checks that StartDetached runs a program with its arguments intact, leaves the caller no child
 * to wait for, and returns the errno of a failed start. The first test starts a shell stub that
 * reports its parent and arguments through a file, since a detached program cannot be waited on.
 * The second tries paths that cannot be executed.
 */
#include "platform/DetachedStart.h"

#include "platform/tests/TempDir.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteFile(const std::filesystem::path& file, const std::string& strText, std::filesystem::perms perms) {
    // The temporary stream closes at the end of this statement, so the text is on file and no
    // longer open for writing when the program is started.
    std::ofstream(file, std::ios::binary) << strText;
    std::filesystem::permissions(file, perms);
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(DetachedStart, TheProgramGetsEachArgumentWholeAndIsNoChildOfTheStarter) {
    CTempDir dir;
    const std::filesystem::path out = dir.Path() / "out";
    const std::filesystem::path stub = dir.Path() / "stub";
    // Written to a side file and renamed, so that the test never reads half of it.
    WriteFile(stub,
              "#!/bin/sh\nprintf '%s\\n' \"$PPID\" \"$#\" \"$@\" > \"$0.tmp\"\nmv \"$0.tmp\" \"" +
                  out.string() + "\"\n",
              std::filesystem::perms::owner_all);

    ASSERT_EQ(StartDetached(stub, {"/a folder/Heart Big.zvt", "--x", ""}), 0);
    // Polls every 10 ms for up to about 5 seconds; if the file never appears, the line count below
    // fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        usleep(10000);
    const std::vector<std::string> lines = Lines(out);
    // Parent id, argument count and three arguments; the empty last argument still prints a line
    // of its own.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0], std::to_string(getpid()));
    EXPECT_EQ(lines[1], "3");
    EXPECT_EQ(lines[2], "/a folder/Heart Big.zvt");
    EXPECT_EQ(lines[3], "--x");
    EXPECT_EQ(lines[4], "");
    // The middle process was reaped, and the program is not ours to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(DetachedStart, AFailedStartTellsItsErrno) {
    CTempDir dir;
    WriteFile(dir.Path() / "plain", "#!/bin/sh\n", std::filesystem::perms::owner_read);
    // The count of 18 takes in the literal's closing zero. The file is executable but has no known
    // format, hence ENOEXEC below.
    WriteFile(dir.Path() / "garbage", std::string("\x7f\x01\x02 not a program", 18),
              std::filesystem::perms::owner_all);
    struct CCase {
        std::filesystem::path m_program;
        int m_nErrno;
    };
    for (const CCase& row : {CCase{dir.Path() / "missing", ENOENT}, CCase{dir.Path() / "garbage", ENOEXEC},
                             CCase{dir.Path(), EACCES}}) {
        EXPECT_EQ(StartDetached(row.m_program, {}), row.m_nErrno) << row.m_program;
    }
    // Root may read any file, but may run only what has an execute bit.
    EXPECT_EQ(StartDetached(dir.Path() / "plain", {}), EACCES);
}
