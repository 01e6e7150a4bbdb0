// The mark program as the user starts it: it makes its folders and runs until it is ended.

#include "platform/ChildProcess.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/ScopedVariable.h"
#include "platform/tests/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(MarkProgram, MakesItsFoldersAndRunsUntilEnded) {
    TestApp();
    CTempDir dir;
    const CScopedVariable home("HOME", (dir.Path() / "home").c_str());
    const CScopedVariable config("XDG_CONFIG_HOME", (dir.Path() / "config").c_str());
    const CScopedVariable data("XDG_DATA_HOME", (dir.Path() / "data").c_str());
    const std::filesystem::path dataFolder = dir.Path() / "data" / "Mirol Systems" / "Lintora";
    const std::filesystem::path documentsFolder =
        dir.Path() / "home" / "Documents" / "Mirol Systems" / "Lintora";

    CChildProcess program;
    ASSERT_TRUE(program.Start(MARK_PROGRAM, {}));
    EXPECT_TRUE(PumpUntil([&] {
        return std::filesystem::is_directory(dataFolder) && std::filesystem::is_directory(documentsFolder);
    }));
    // Still running a while later: only the user ends it.
    EXPECT_FALSE(program.WaitForEnd(1000));
    program.Kill();
    EXPECT_TRUE(program.HasEnded());
}
