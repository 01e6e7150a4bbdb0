// The desktop's side of mark: its menu entry passes the desktop's own check, and its data files
// are known as its documents by their extension in any case.

#include "platform/tests/ScopedVariable.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

const std::filesystem::path kDesktopDir = MARK_DESKTOP_DIR;

} // namespace

TEST(MarkDesktop, TheMenuEntryPassesTheDesktopsCheck) {
    // The validator can print hints and still exit with 0, so the output must be empty as well.
    const CToolRun run = RunTool({"desktop-file-validate", (kDesktopDir / "mark.desktop").string()});
    EXPECT_EQ(run.m_nExitCode, 0);
    EXPECT_EQ(run.m_strOutput, "");
}

TEST(MarkDesktop, DataFilesAreMarkDocumentsInAnyCase) {
    CTempDir dir;
    const std::filesystem::path mime = dir.Path() / "mime";
    std::filesystem::create_directories(mime / "packages");
    std::filesystem::copy_file(kDesktopDir / "mark-dokument.xml", mime / "packages" / "mark-dokument.xml");
    // With both variables on the temporary directory, the lookup uses the database built here and
    // not the types installed on the machine.
    const CScopedVariable dataHome("XDG_DATA_HOME", dir.Path().c_str());
    const CScopedVariable dataDirs("XDG_DATA_DIRS", dir.Path().c_str());
    // The XML package has no effect until it is compiled into the database, so this must come
    // before the gio calls.
    ASSERT_EQ(RunTool({"update-mime-database", mime.string()}).m_nExitCode, 0);
    for (const char* pszName : {"haus.ZMK", "haus.zmk", "haus.Zmk", "haus.txt"}) {
        // The four files get the same bytes, so haus.txt shows that the extension decides the type
        // and not the content.
        std::ofstream(dir.Path() / pszName, std::ios::binary) << "\x1BZiru for QUORVAN Version1.0";
        const CToolRun run =
            RunTool({"gio", "info", "-a", "standard::content-type", (dir.Path() / pszName).string()});
        const bool bMark = std::string(pszName) != "haus.txt";
        EXPECT_EQ(run.m_strOutput.find("application/x-mark-dokument") != std::string::npos, bMark) << pszName;
    }
}
