/*
 * Checks how the external controller program is started and how its end is reported.
 * CControllerStart takes the program path from the profile, builds the switches, hands both to a
 * launcher that waits for the end, and leaves the result in m_nControllerExitCode.
 * LaunchController returns whether the program started, not whether it succeeded, and
 * RunController adds a message when it didn't start. The first fixture plays back queued ends,
 * while RealController runs a shell script through the pumping launcher.
 */
#include "document/ControllerStart.h"

#include "common/SettingsContext.h"
#include "document/tests/FakeDocumentHost.h"
#include "output/JobSettings.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/MemoryProfileStore.h"
#include "platform/PumpingLauncher.h"
#include "platform/RecordingLauncher.h"
#include "platform/tests/TempDir.h"

#include <fstream>
#include <gmock/gmock.h>
#include <sys/stat.h>

namespace {

using ::testing::ElementsAre;

constexpr const char* kController = "/opt/zevo/controller";

class ControllerStart : public ::testing::Test {
protected:
    // The path is set after m_controller has been built, which works because the profile is read
    // at launch. The profile and the launcher are declared before the controller that is given
    // them.
    ControllerStart() { m_profile.SetMachineValue("Zevo Controller", "EXENAME", kController); }

    CMemoryProfileStore m_profile;
    CRecordingLauncher m_launcher;
    CControllerStart m_controller{m_profile, m_launcher, {false, 42}};
    CScriptedPrompter m_prompter;
};

TEST_F(ControllerStart, RunsTheProfilesProgramAndKeepsHowItEnded) {
    struct Case {
        CProcessExit exit;
        uint32_t nExpected;
    };
    for (const Case& c : {Case{{ProcessEnd::exited, 2}, 2}, Case{{ProcessEnd::exited, 199}, 199},
                          Case{{ProcessEnd::exited, 0}, 0},
                          // A crash or a kill is no exit code the job loop knows.
                          Case{{ProcessEnd::crashed, -1}, CControllerStart::kNoExitCode},
                          Case{{ProcessEnd::aborted, -1}, CControllerStart::kNoExitCode}}) {
        if (c.exit.Exited())
            m_launcher.QueueExitCode(c.exit.m_nExitCode);
        else
            m_launcher.QueueEnd(c.exit.m_end);
        // A crash counts as started too, so the launch is true for all five ends. The end must be
        // queued before the launch that uses it.
        ASSERT_TRUE(m_controller.LaunchController(101));
        EXPECT_EQ(m_controller.m_nControllerExitCode, c.nExpected);
    }
    ASSERT_EQ(m_launcher.Runs().size(), 5u);
    EXPECT_EQ(m_launcher.Runs()[0].m_program, kController);
    EXPECT_THAT(m_launcher.Runs()[0].m_args, ElementsAre("/OWNER42", "/MODEL,LM14"));
}

TEST_F(ControllerStart, WithoutAProgramOrAStartThereIsNoRunAndRunControllerSaysSo) {
    m_launcher.QueueEnd(ProcessEnd::notStarted);
    EXPECT_FALSE(m_controller.LaunchController(101));
    m_prompter.QueueAnswer(IDOK);
    m_launcher.QueueEnd(ProcessEnd::notStarted);
    m_controller.RunController(101, m_prompter);
    ASSERT_EQ(m_prompter.Shown().size(), 1u);
    EXPECT_EQ(m_prompter.Shown()[0].m_stringId, 1643u);
    EXPECT_EQ(m_prompter.Shown()[0].m_icon, PromptIcon::exclamation);

    // No program set: nothing is started (the recording launcher would throw).
    CMemoryProfileStore empty;
    CControllerStart unset(empty, m_launcher, {});
    EXPECT_FALSE(unset.LaunchController(101));
    EXPECT_FALSE(unset.LaunchControllerForOutput(101, CJobSettings{}, false));
    // The two failed starts were still handed to the launcher and count as runs. The two calls on
    // unset ended before reaching it.
    EXPECT_EQ(m_launcher.Runs().size(), 2u);
}

TEST_F(ControllerStart, RunControllerIsQuietWhenTheControllerRan) {
    m_launcher.QueueExitCode(7);
    m_controller.RunController(101, m_prompter);
    EXPECT_TRUE(m_prompter.Shown().empty());
    EXPECT_EQ(m_launcher.Runs().size(), 1u);
}

// A launcher whose run tries a second start, as a menu command could while the wait pumps.
class CReenteringLauncher : public CProgramLauncher {
public:
    CProcessExit Run(const std::filesystem::path&, const std::vector<std::string>&) override {
        ++m_nRuns;
        // With a controller set, the nested call comes while the outer LaunchController is still
        // waiting. It must be refused before it reaches Run, or Run would call itself without end.
        if (m_pController) {
            m_bRunningSeen = m_pController->IsRunning();
            m_bSecondStart = m_pController->LaunchController(101);
        }
        return {ProcessEnd::exited, 2};
    }

    CControllerStart* m_pController = nullptr;
    int m_nRuns = 0;
    bool m_bRunningSeen = false;
    // Starts as true so that a false seen later must come from the refused call.
    bool m_bSecondStart = true;
};

TEST_F(ControllerStart, ASecondStartIsRefusedWhileOneRuns) {
    CReenteringLauncher launcher;
    CControllerStart controller(m_profile, launcher, {});
    launcher.m_pController = &controller;
    ASSERT_TRUE(controller.LaunchController(101));
    EXPECT_TRUE(launcher.m_bRunningSeen);
    EXPECT_FALSE(launcher.m_bSecondStart);
    EXPECT_EQ(launcher.m_nRuns, 1);
    // The run is over: nothing stays recorded.
    EXPECT_FALSE(controller.IsRunning());
    launcher.m_pController = nullptr;
    EXPECT_TRUE(controller.LaunchController(101));
    EXPECT_EQ(launcher.m_nRuns, 2);
}

// Counts the pumps of the wait.
class CCountingSink : public CHeadlessProgressSink {
public:
    void Pump() override { ++m_nPumps; }
    int m_nPumps = 0;
};

// A real controller program: a script that keeps its arguments, one a line.
class RealController : public ::testing::Test {
protected:
    // m_sink is declared before m_pPrevious and so is already built when it is installed. The
    // destructor puts the former sink back before m_sink goes away.
    RealController() : m_pPrevious(InstallProgressSink(&m_sink)) {}
    ~RealController() override { InstallProgressSink(m_pPrevious); }

    void WriteScript(const std::string& strBody) {
        const std::string strPath = m_dir.File("controller");
        // The stream is a temporary that closes at the end of the statement, so the script is
        // complete before it is made executable and run.
        std::ofstream(strPath) << "#!/bin/sh\n" << strBody << "\n";
        chmod(strPath.c_str(), 0755);
        m_profile.SetMachineValue("Zevo Controller", "EXENAME", strPath);
    }
    std::string Arguments() const {
        std::ifstream in(m_dir.File("args"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    CTempDir m_dir;
    CCountingSink m_sink;
    CProgressSink* m_pPrevious;
    CMemoryProfileStore m_profile;
    CPumpingLauncher m_launcher;
    CControllerStart m_controller{m_profile, m_launcher, {}};
};

TEST_F(RealController, GetsEachSwitchAsOneArgumentAndTheWaitPumps) {
    // printf writes one argument a line, so a split argument would show as an extra line. The
    // sleep gives the waiting launcher time to pump.
    WriteScript("printf '%s\\n' \"$@\" > '" + m_dir.File("args") + "'; sleep 0.2; exit 101");
    CJobSettings job;
    // Quotes, blanks, the semicolon and $HOME must arrive as typed. A shell between the launcher
    // and the program would split or expand them.
    job.m_output.m_strPrinter = "a \"quoted\" name; rm -rf $HOME";
    ASSERT_TRUE(m_controller.LaunchControllerForOutput(1002, job, true));
    EXPECT_EQ(m_controller.m_nControllerExitCode, 101u);
    EXPECT_EQ(Arguments(), "/OWNER0\n/MODEL,Quorvane HX9615\n/DRIVER,a \"quoted\" name; rm -rf $HOME\n"
                           "/RM\n/CUTMODE\n/NOTRM\n/IR0\n/FN0\n");
    EXPECT_GT(m_sink.m_nPumps, 0);
}

TEST_F(RealController, ACrashOrAMissingProgramIsNoSuccess) {
    // The shell sends the signal to itself and dies without an exit code. It had started, so the
    // launch is true; a path with no file behind it can't start and gives false.
    WriteScript("kill -SEGV $$");
    ASSERT_TRUE(m_controller.LaunchController(101));
    EXPECT_EQ(m_controller.m_nControllerExitCode, CControllerStart::kNoExitCode);

    m_profile.SetMachineValue("Zevo Controller", "EXENAME", m_dir.File("no-such-program"));
    EXPECT_FALSE(m_controller.LaunchController(101));
}

} // namespace
