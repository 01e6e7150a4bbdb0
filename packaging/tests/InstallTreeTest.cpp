// What an install puts where: every program, library and plug-in, the factory data, the desktop's
// files and the machine-wide settings; the binaries find each other in the tree and nothing of the
// build tree.

#include "filters/FilterFileInfo.h"
#include "packaging/tests/InstalledTree.h"
#include "platform/PrivateProfile.h"
#include "platform/ProgramFolders.h"
#include "platform/module/ModuleLibrary.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "welding/WeldRecordBlock.h"

#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The libraries that ldd names for the file, by name, with where they resolve to.
std::vector<std::pair<std::string, std::string>> Resolved(const fs::path& file) {
    std::vector<std::pair<std::string, std::string>> libraries;
    std::istringstream lines(RunTool({"ldd", file.string()}).m_strOutput);
    for (std::string strLine; std::getline(lines, strLine);) {
        const size_t nArrow = strLine.find(" => ");
        if (nArrow == std::string::npos)
            continue;
        const size_t nStart = strLine.find_first_not_of(" \t");
        const std::string strTarget = strLine.substr(nArrow + 4);
        libraries.emplace_back(strLine.substr(nStart, nArrow - nStart),
                               strTarget.substr(0, strTarget.find(" (")));
    }
    return libraries;
}

} // namespace

TEST(InstallTree, HoldsEveryProgramLibraryPlugInAndTheDataInTheirFolders) {
    for (const fs::path& file : InstalledBinaries()) {
        SCOPED_TRACE(file.string());
        EXPECT_TRUE(fs::is_regular_file(file));
    }
    for (const std::string& strProgram : kProgramNames)
        EXPECT_TRUE((fs::status(kInstalledPrograms / strProgram).permissions() & fs::perms::others_exec) !=
                    fs::perms::none)
            << strProgram;
    // Nothing else lands among the programs: no test program, no library.
    std::vector<std::string> programs;
    for (const auto& entry : fs::directory_iterator(kInstalledPrograms))
        programs.push_back(entry.path().filename().string());
    std::sort(programs.begin(), programs.end());
    std::vector<std::string> expected = kProgramNames;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(programs, expected);

    const fs::path share = kInstallTree / "usr" / "share";
    for (const fs::path& file :
         {kInstalledData / "DefSettings" / "Default.zcf", kInstalledData / "ZEVOHINT.HTML",
          kInstalledData / "mark.html", kInstalledData / "Vistrel.html",
          share / "applications" / "com.quorvane.Voltari.desktop",
          share / "applications" / "com.quorvane.Mark.desktop",
          share / "applications" / "com.quorvane.Vistrel.desktop",
          share / "mime" / "packages" / "voltari.xml",
          share / "metainfo" / "com.quorvane.Voltari.metainfo.xml", share / "doc" / "voltari" / "copyright",
          share / "doc" / "voltari" / "changelog.gz"}) {
        SCOPED_TRACE(file.string());
        EXPECT_TRUE(fs::is_regular_file(file));
    }
}

TEST(InstallTree, TheMachineWideSettingsNameTheDataFolderAsTheInstallation) {
    const fs::path settings = kInstallTree / "etc" / "xdg" / "Quorvane" / "Voltari.ini";
    ASSERT_TRUE(fs::is_regular_file(settings));
    const std::string strPath = GetPrivateProfileString("Setup", "InstallPath", "", settings);
    EXPECT_EQ(strPath, "/usr/share/voltari");
    // The folder that the programs of /usr/bin take their data from.
    EXPECT_EQ(DataFolderOf("/usr/bin"), fs::path(strPath));
}

TEST(InstallTree, EveryBinaryResolvesItsLibrariesInTheTreeOrTheSystemNeverInTheBuild) {
    // The build's program folder holds every library of the suite: nothing may lead there.
    const std::string strBuildPrograms = (fs::path(VOLTARI_BUILD_DIR).lexically_normal() / "bin").string();
    for (const fs::path& file : InstalledBinaries()) {
        SCOPED_TRACE(file.string());
        const CToolRun ldd = RunTool({"ldd", file.string()});
        EXPECT_EQ(ldd.m_nExitCode, 0);
        EXPECT_EQ(ldd.m_strOutput.find("not found"), std::string::npos) << ldd.m_strOutput;
        EXPECT_EQ(ldd.m_strOutput.find(strBuildPrograms), std::string::npos) << ldd.m_strOutput;
        // A run path relative to the file only: the programs' leads to the library folder, the
        // libraries need none.
        const CToolRun dynamic = RunTool({"readelf", "-d", file.string()});
        const bool bProgram = file.parent_path() == kInstalledPrograms;
        const std::string strRunPath =
            bProgram ? "Library runpath: [$ORIGIN/../" + std::string(VOLTARI_LIBRARY_SUBDIR) + "]"
                     : "runpath";
        EXPECT_EQ(dynamic.m_strOutput.find(strRunPath) != std::string::npos, bProgram) << dynamic.m_strOutput;
        EXPECT_EQ(dynamic.m_strOutput.find("(RPATH)"), std::string::npos) << dynamic.m_strOutput;
    }
    // The design program finds the dispatcher it links in the tree's library folder.
    const auto libraries = Resolved(kInstalledPrograms / "VOLTARI");
    const auto found = std::find_if(libraries.begin(), libraries.end(),
                                    [](const auto& entry) { return entry.first == "libPIXFFLT.so"; });
    ASSERT_NE(found, libraries.end());
    EXPECT_EQ(fs::canonical(found->second), fs::canonical(kInstalledLibraries / "libPIXFFLT.so"));
}

TEST(InstallTree, FromItsProgramFolderTheLibrariesPlugInsAndFactoryMediaAreFound) {
    EXPECT_EQ(LibraryFolderOf(kInstalledPrograms), kInstalledLibraries);
    EXPECT_EQ(DataFolderOf(kInstalledPrograms), kInstalledData);

    // The dispatcher of the tree reads a picture through the tree's own plug-in.
    CTempDir dir;
    const fs::path picture = dir.Path() / "red.bmp";
    ASSERT_EQ(RunTool({"convert", "-size", "5x3", "xc:red", "BMP3:" + picture.string()}).m_nExitCode, 0);
    CModuleLibrary dispatcher;
    ASSERT_TRUE(dispatcher.Open(kInstalledLibraries / "libPIXFFLT.so")) << dispatcher.GetError();
    const auto pfnGetFileInfo = dispatcher.FindFunction<FltGetFileInfoFunction>("FltGetFileInfo");
    ASSERT_NE(pfnGetFileInfo, nullptr);
    FilterFileInfo info{};
    info.size = FLT_INFO_SIZE;
    info.typeCode = FLT_TYPE_BMP;
    info.page = 1;
    std::strncpy(info.fileName, picture.c_str(), sizeof info.fileName - 1);
    EXPECT_EQ(pfnGetFileInfo(&info), 0);
    EXPECT_EQ(info.width, 5u);
    EXPECT_EQ(info.height, 3u);

    // HALVERN, where the design program looks for it, welds two overlapping squares into one.
    CModuleLibrary welding;
    ASSERT_TRUE(welding.Open(LibraryFolderOf(kInstalledPrograms) / "HALVERN.so")) << welding.GetError();
    const auto pfnWeld = welding.FindFunction<GetWeldingExecFunction>(kGetWeldingExecName);
    ASSERT_NE(pfnWeld, nullptr);
    CWeldRecordBlock block;
    block.AddPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    block.AddPolyline({{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
    void* pResult = nullptr;
    int32_t nCount = 0;
    EXPECT_EQ(pfnWeld(block.Data(), block.RecordCount(), &pResult, &nCount, 0.0, 0, 5.0, 2.0), 1);
    EXPECT_EQ(nCount, 1);
    std::free(pResult);

    // The factory media, as the media list reads them.
    const fs::path media = DataFolderOf(kInstalledPrograms) / "DefSettings";
    for (const char* pszMedium : {"Default.zcf", "Vinyl.zcf", "Paper.zcf"}) {
        SCOPED_TRACE(pszMedium);
        const int nSpeed = GetPrivateProfileInt("Settings", "Speed", -1, media / pszMedium);
        EXPECT_GE(nSpeed, 0);
        EXPECT_LE(nSpeed, 100);
    }
}
