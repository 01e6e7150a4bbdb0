/*
 * Runs real /bin/sh children through WaitPumping and checks how each ending is reported: exited
 * with a code, crashed, aborted or notStarted. The wait takes a pump, called while the child runs,
 * and a predicate that ends the wait and the child once it gives true. Where a child's timing or
 * fate matters, it and the test signal through a file in a temporary folder.
 */
#include "platform/ProcessWait.h"

#include "platform/ChildProcess.h"
#include "platform/tests/TempDir.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The abort predicate never gives true, so only the child's own end finishes the wait.
CProcessExit RunShell(const std::string& script) {
    CChildProcess process;
    EXPECT_TRUE(process.Start("/bin/sh", {"-c", script}));
    return WaitPumping(
        process, [] {}, [] { return false; });
}

pid_t ReadPid(const std::string& file) {
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// Signal 0 delivers nothing and only asks whether the pid exists. A child that ended but was not
// reaped still exists, so true also means it was reaped.
bool ProcessGone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

TEST(ProcessWait, KeepsTheExitCode) {
    for (const int nCode : {0, 1, 7, 101, 199, 255}) {
        const CProcessExit exit = RunShell("exit " + std::to_string(nCode));
        EXPECT_EQ(exit.m_end, ProcessEnd::exited) << nCode;
        EXPECT_EQ(exit.m_nExitCode, nCode);
    }
}

TEST(ProcessWait, CrashOrKillIsNoExitCode) {
    for (const char* pszSignal : {"SEGV", "KILL", "TERM"}) {
        const CProcessExit exit = RunShell(std::string("kill -") + pszSignal + " $$");
        EXPECT_EQ(exit.m_end, ProcessEnd::crashed) << pszSignal;
        EXPECT_FALSE(exit.Exited());
    }
}

TEST(ProcessWait, ArgumentsReachTheProgramUnchanged) {
    CChildProcess process;
    // The shell takes the word after the script as $0, so the last string is $1 and $# is 1.
    ASSERT_TRUE(
        process.Start("/bin/sh", {"-c", "[ \"$1\" = 'a b;c \"d\"' ] && [ $# -eq 1 ]", "sh", "a b;c \"d\""}));
    const CProcessExit exit = WaitPumping(
        process, [] {}, [] { return false; });
    EXPECT_EQ(exit.m_end, ProcessEnd::exited);
    EXPECT_EQ(exit.m_nExitCode, 0);
}

TEST(ProcessWait, MissingProgramDoesNotStart) {
    CChildProcess process;
    EXPECT_FALSE(process.Start("/nonexistent/controller", {}));
    int nPumps = 0;
    const CProcessExit exit = WaitPumping(
        process, [&] { ++nPumps; }, [] { return false; });
    EXPECT_EQ(exit.m_end, ProcessEnd::notStarted);
    EXPECT_EQ(nPumps, 0);
}

TEST(ProcessWait, PumpsWhileTheProgramRuns) {
    CTempDir dir;
    const std::string flag = dir.File("go");
    CChildProcess process;
    // The program ends only once the pump has run.
    ASSERT_TRUE(
        process.Start("/bin/sh", {"-c", "while [ ! -e '" + flag + "' ]; do sleep 0.01; done; exit 3"}));
    int nPumps = 0;
    const CProcessExit exit = WaitPumping(
        process,
        [&] {
            if (++nPumps == 1)
                std::ofstream(flag).put('x');
        },
        [] { return false; });
    EXPECT_GE(nPumps, 1);
    EXPECT_EQ(exit.m_end, ProcessEnd::exited);
    EXPECT_EQ(exit.m_nExitCode, 3);
}

TEST(ProcessWait, AbortEndsTheWaitAndTheProgram) {
    CTempDir dir;
    const std::string pidFile = dir.File("pid");
    CChildProcess process;
    // exec keeps the shell's pid, so the pid in the file is that of sleep.
    ASSERT_TRUE(process.Start("/bin/sh", {"-c", "echo $$ > '" + pidFile + "'; exec sleep 1000"}));
    bool bAbort = false;
    // The redirection creates the file before echo fills it, so a readable byte, not existence, is
    // the signal to abort.
    const CProcessExit exit = WaitPumping(
        process, [&] { bAbort = std::ifstream(pidFile).peek() != EOF; }, [&] { return bAbort; });
    EXPECT_EQ(exit.m_end, ProcessEnd::aborted);
    EXPECT_TRUE(ProcessGone(ReadPid(pidFile)));
}

TEST(ProcessWait, ProgramStillRunningEndsWithItsProcessObject) {
    CTempDir dir;
    const std::string pidFile = dir.File("pid");
    {
        CChildProcess process;
        ASSERT_TRUE(process.Start("/bin/sh", {"-c", "echo $$ > '" + pidFile + "'; exec sleep 1000"}));
        while (std::ifstream(pidFile).peek() == EOF)
            process.WaitForEnd(10);
    }
    EXPECT_TRUE(ProcessGone(ReadPid(pidFile)));
}
