/*
 * Checks that CPumpingLauncher starts a program, waits for it while pumping the current progress
 * sink, and reports how it ended, with the user abort flag ending the wait early. A test may hand
 * the launcher a wait of its own, which then takes the place of the pumping one. The fixture
 * installs a counting sink for the length of each test.
 */
#include "platform/PumpingLauncher.h"

#include "common/UserAbort.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/ProcessWait.h"

#include <gtest/gtest.h>

namespace {

// Pumps the way the window program's sink would, and presses Escape at the chosen pump.
class CEscapeSink : public CHeadlessProgressSink {
public:
    // The count is raised first, so the default m_nEscapeAt of 0 never matches and no Escape is
    // pressed.
    void Pump() override {
        if (++m_nPumps == m_nEscapeAt)
            g_bUserAbort = 1;
    }
    int m_nPumps = 0;
    int m_nEscapeAt = 0;
};

class PumpingLauncher : public ::testing::Test {
protected:
    // m_sink is declared before m_pPrevious, so it is already built when its address is installed.
    PumpingLauncher() : m_pPrevious(InstallProgressSink(&m_sink)) { g_bUserAbort = 0; }
    ~PumpingLauncher() override {
        InstallProgressSink(m_pPrevious);
        g_bUserAbort = 0;
    }

    CEscapeSink m_sink;
    CProgressSink* m_pPrevious;
};

TEST_F(PumpingLauncher, WaitsPumpingForTheExitCode) {
    CPumpingLauncher launcher;
    const CProcessExit exit = launcher.Run("/bin/sh", {"-c", "sleep 0.1; exit 101"});
    EXPECT_EQ(exit.m_end, ProcessEnd::exited);
    EXPECT_EQ(exit.m_nExitCode, 101);
    EXPECT_GT(m_sink.m_nPumps, 0);
}

TEST_F(PumpingLauncher, EscapeEndsAHungProgramAsAborted) {
    m_sink.m_nEscapeAt = 2;
    CPumpingLauncher launcher;
    EXPECT_EQ(launcher.Run("/bin/sleep", {"1000"}).m_end, ProcessEnd::aborted);
}

TEST_F(PumpingLauncher, AProgramThatCannotStartIsNotWaitedFor) {
    bool bWaited = false;
    CPumpingLauncher launcher([&](CChildProcess&) {
        bWaited = true;
        return CProcessExit{ProcessEnd::exited, 2};
    });
    EXPECT_EQ(launcher.Run("/nonexistent/controller", {}).m_end, ProcessEnd::notStarted);
    EXPECT_FALSE(bWaited);
}

TEST_F(PumpingLauncher, AWaitOfItsOwnRunsWhileTheProgramRuns) {
    bool bRunningAtTheWait = false;
    CPumpingLauncher launcher([&](CChildProcess& process) {
        bRunningAtTheWait = !process.HasEnded();
        return WaitPumping(
            process, [] {}, [] { return false; });
    });
    const CProcessExit exit = launcher.Run("/bin/sh", {"-c", "sleep 0.2; exit 2"});
    EXPECT_TRUE(bRunningAtTheWait);
    EXPECT_EQ(exit.m_nExitCode, 2);
    // The wait above was given an empty pump, so the sink sees nothing.
    EXPECT_EQ(m_sink.m_nPumps, 0);
}

} // namespace
