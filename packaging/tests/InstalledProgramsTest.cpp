// The installed programs as a user starts them from a terminal: their help and version, their one
// line without a display, the batch conversion that needs none, and the design program's start from
// the tree with a design and nothing of the build tree in it.

#include "app/tests/AppTestEnvironment.h"
#include "packaging/tests/InstalledTree.h"
#include "packaging/tests/VirtualDisplay.h"
#include "platform/ChildProcess.h"
#include "platform/PrivateProfile.h"
#include "platform/tests/ScopedVariable.h"
#include "platform/tests/ToolRun.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Installed(const std::string& strProgram) {
    return (kInstalledPrograms / strProgram).string();
}

std::string FirstLine(const std::string& strText) {
    return strText.substr(0, strText.find('\n'));
}

// Neither display variable nor a chosen platform, for the time of a test.
class CNoDisplay {
    CScopedVariable m_display{"DISPLAY", nullptr};
    CScopedVariable m_wayland{"WAYLAND_DISPLAY", nullptr};
    CScopedVariable m_platform{"QT_QPA_PLATFORM", nullptr};
};

bool PollFor(const std::function<bool()>& done) {
    for (int nTry = 0; nTry < 600; ++nTry) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

} // namespace

TEST(InstalledPrograms, HelpAndVersionAnswerOnTheTerminalWithTheSwitchesEachTakes) {
    const CNoDisplay noDisplay; // neither needs one
    struct CCase {
        std::string m_strProgram;
        std::string m_strSynopsis;
        std::vector<std::string> m_switches;
    };
    const std::vector<CCase> cases = {
        {"VOLTARI",
         "Usage: VOLTARI [/CONVERT [/COMMANDLINE] [/LINEONLY]] [/DEMO] [FILE...]",
         {"/CONVERT ", "/COMMANDLINE ", "/LINEONLY ", "/DEMO "}},
        {"mark", "Usage: mark [-O<window>] [FILE.ZMK]", {"-O<window> "}},
        {"Vistrel", "Usage: Vistrel", {"InstallPath"}},
        {"ORLINDO", "Usage: ORLINDO FOLDER", {"Exit code 0"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_strProgram);
        const CToolRun help = RunTool({Installed(c.m_strProgram), "--help"});
        EXPECT_EQ(help.m_nExitCode, 0);
        EXPECT_EQ(FirstLine(help.m_strOutput), c.m_strSynopsis);
        for (const std::string& strSwitch : c.m_switches)
            EXPECT_NE(help.m_strOutput.find(strSwitch), std::string::npos) << strSwitch;
        EXPECT_NE(help.m_strOutput.find("\n  --help "), std::string::npos);
        EXPECT_NE(help.m_strOutput.find("\n  --version "), std::string::npos);
        EXPECT_EQ(help.m_strErrors, "");

        // Wherever it stands among the arguments.
        const CToolRun version = RunTool({Installed(c.m_strProgram), "x.ZVD", "--version"});
        EXPECT_EQ(version.m_nExitCode, 0);
        EXPECT_EQ(version.m_strOutput, c.m_strProgram + " " + VOLTARI_VERSION + "\n");
        EXPECT_EQ(version.m_strErrors, "");
    }
}

TEST(InstalledPrograms, WindowProgramsWithoutADisplaySayItInOneLineAndEnd) {
    const CAppTestEnvironment env;
    const CNoDisplay noDisplay;
    const std::string strNoDisplay = ": no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); ";
    const std::string strVoltari =
        "VOLTARI" + strNoDisplay +
        "run it on a desktop, or use /CONVERT /COMMANDLINE to convert metafiles into designs without one\n";
    const std::string strMark = "mark" + strNoDisplay + "run it on a desktop\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{Installed("VOLTARI")}, strVoltari},
        // A design to open, or the conversion without its batch switch, needs the window as well.
        {{Installed("VOLTARI"), "drawing.ZVD"}, strVoltari},
        {{Installed("VOLTARI"), "/CONVERT", "plain.wmf"}, strVoltari},
        {{Installed("mark")}, strMark},
        {{Installed("mark"), "-O12", "haus.ZMK"}, strMark},
        {{Installed("Vistrel")}, "Vistrel" + strNoDisplay + "run it on a desktop\n"},
    };
    for (const auto& [args, strLine] : cases) {
        SCOPED_TRACE(args.back());
        const CToolRun run = RunTool(args);
        EXPECT_EQ(run.m_nExitCode, 1);
        EXPECT_EQ(run.m_strOutput, "");
        EXPECT_EQ(run.m_strErrors, strLine);
    }
    // ORLINDO has no window and needs no display.
    EXPECT_EQ(RunTool({Installed("ORLINDO"), (env.Path() / "config").string()}).m_nExitCode, 0);
}

TEST(InstalledPrograms, TheBatchConversionTurnsAMetafileIntoADesignWithoutADisplay) {
    const CAppTestEnvironment env;
    const CNoDisplay noDisplay;
    const fs::path metafile = env.Path() / "plain.wmf";
    fs::copy_file(fs::path(VOLTARI_METAFILE_FIXTURES) / "plain.wmf", metafile);
    const CToolRun run = RunTool({Installed("VOLTARI"), "/CONVERT", "/COMMANDLINE", metafile.string()});
    EXPECT_EQ(run.m_nExitCode, 0) << run.m_strErrors;
    std::ifstream design(env.Path() / "plain.ZVD", std::ios::binary);
    std::string strMagic(16, '\0');
    design.read(strMagic.data(), 16);
    EXPECT_EQ(strMagic, "QUORVANE PRT&CUT");
}

TEST(InstalledPrograms, TheDesignProgramOpensADesignFromTheTreeWithNothingOfTheBuildAndRemembersIt) {
    const CAppTestEnvironment env;
    const CNoDisplay noDisplay;
    const fs::path metafile = env.Path() / "plain.wmf";
    fs::copy_file(fs::path(VOLTARI_METAFILE_FIXTURES) / "plain.wmf", metafile);
    ASSERT_EQ(RunTool({Installed("VOLTARI"), "/CONVERT", "/COMMANDLINE", metafile.string()}).m_nExitCode, 0);
    const fs::path design = env.Path() / "plain.ZVD";

    // A display in memory, so that the program can be ended by its own Exit command, as a user
    // ends it; it writes its settings then.
    const CVirtualDisplay display;
    ASSERT_FALSE(display.Name().empty());
    const CScopedVariable displayName("DISPLAY", display.Name().c_str());
    // On a display, Qt reaches the desktop's message bus, whose library keeps a buffer to the end.
    const fs::path suppressions = env.Path() / "leaks.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    const CScopedVariable leaks("LSAN_OPTIONS", ("suppressions=" + suppressions.string()).c_str());
    CChildProcess voltari;
    ASSERT_TRUE(voltari.Start(Installed("VOLTARI"), {design.string()}));
    std::string strWindow;
    ASSERT_TRUE(PollFor([&] {
        strWindow =
            FirstLine(RunTool({"xdotool", "search", "--onlyvisible", "--name", "^VOLTARI$"}).m_strOutput);
        return !strWindow.empty() || voltari.HasEnded();
    }));
    ASSERT_FALSE(voltari.HasEnded());
    std::ifstream maps("/proc/" + std::to_string(voltari.Id()) + "/maps");
    const std::string strMaps(std::istreambuf_iterator<char>(maps), {});
    const fs::path dispatcher = fs::canonical(kInstalledLibraries / "libPIXFFLT.so");
    EXPECT_NE(strMaps.find(dispatcher.string()), std::string::npos);
    EXPECT_EQ(strMaps.find(fs::path(VOLTARI_BUILD_DIR).lexically_normal().string() + "/bin"),
              std::string::npos);

    // File Exit by its short cut; given again while the window may not take keys yet.
    EXPECT_TRUE(PollFor([&] {
        RunTool({"xdotool", "windowfocus", "--sync", strWindow, "key", "ctrl+q"});
        return voltari.WaitForEnd(1000);
    }));
    EXPECT_TRUE(voltari.Exit().Exited());
    EXPECT_EQ(voltari.Exit().m_nExitCode, 0);
    // The design was opened: it heads the recent files.
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", "", env.UserProfile()), design.string());
}
