// The Vistrel program as the user starts it, with its profiles and folders in a test's own place.

#include "library-viewer/tests/LibraryFixture.h"
#include "platform/ChildProcess.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/ScopedVariable.h"

namespace {

std::filesystem::path Made(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return folder;
}

} // namespace

TEST(VistrelProgram, FindsTheInstallationAndKeepsItsLibraryWhereTheProfilesSay) {
    TestApp();
    CLibraryFixture fixture;
    const std::filesystem::path home = fixture.Dir() / "home";
    const CScopedVariable config("XDG_CONFIG_HOME", Made(home / "config").c_str());
    const CScopedVariable machine("XDG_CONFIG_DIRS", Made(home / "etc").c_str());
    const CScopedVariable data("XDG_DATA_HOME", Made(home / "data").c_str());
    const CScopedVariable runtime("XDG_RUNTIME_DIR", Made(home / "run").c_str());
    // Only the other edition's setup names the installation.
    std::filesystem::create_directories(home / "etc" / "Quorvane");
    std::ofstream(home / "etc" / "Quorvane" / "Voltari for Lumbrae.ini")
        << "[Setup]\nInstallPath=" << fixture.Install().string() << "\n";
    const std::filesystem::path library = home / "data" / "Quorvane" / "Vistrel" / "Data" / "Vistrel.db";

    CChildProcess first;
    ASSERT_TRUE(first.Start(VISTREL_PROGRAM, {}));
    // The library is made, then its roots are stored: it is asked, politely and not too often,
    // until it holds them.
    const std::string strRoots = "1|0|My Digital Designs|1\n2|0|Search Results|4\n";
    std::string strFound;
    for (int nTry = 0; nTry < 300 && strFound != strRoots && !first.HasEnded(); ++nTry) {
        QTest::qWait(100);
        strFound = RunTool({"sqlite3", "-readonly", "-cmd", ".timeout 5000", library.string(),
                            "SELECT * FROM Folder"})
                       .m_strOutput;
    }
    EXPECT_EQ(strFound, strRoots);
    EXPECT_FALSE(first.HasEnded());

    CChildProcess second;
    ASSERT_TRUE(second.Start(VISTREL_PROGRAM, {}));
    EXPECT_TRUE(PumpUntil([&] { return second.HasEnded(); }));
    EXPECT_TRUE(second.Exit().Exited());
    EXPECT_EQ(second.Exit().m_nExitCode, 0);
    EXPECT_FALSE(first.HasEnded());
    first.Kill();
}
