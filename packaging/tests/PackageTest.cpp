// The Debian package of the build: what `make package` makes, checked with Debian's own tools.

#include "packaging/tests/InstalledTree.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The files (not folders) below the folder, as "./relative/path".
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            files.insert("./" + fs::relative(entry.path(), folder).string());
    return files;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files that dpkg-deb lists in the package.
std::set<std::string> FilesInPackage(const fs::path& package) {
    std::set<std::string> files;
    const CToolRun listing = RunTool({"dpkg-deb", "-c", package.string()});
    std::istringstream rows(listing.m_strOutput);
    for (std::string strRow; std::getline(rows, strRow);) {
        // "-rw-r--r-- root/root 1234 2026-12-20 12:00 ./usr/share/..." (names may hold blanks)
        const size_t nName = strRow.find(" ./");
        if (strRow.empty() || strRow.front() == 'd' || nName == std::string::npos)
            continue;
        files.insert(strRow.substr(nName + 1));
    }
    return files;
}

} // namespace

TEST(Package, HoldsTheInstallWithComputedDependenciesNoScriptsAndPassesLintian) {
    CTempDir dir;
    const CToolRun cpack =
        RunTool({"cpack", "--config", std::string(VOLTARI_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                 dir.Path().string()});
    ASSERT_EQ(cpack.m_nExitCode, 0) << cpack.m_strOutput;
    std::vector<fs::path> packages;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().extension() == ".deb")
            packages.push_back(entry.path());
    ASSERT_EQ(packages.size(), 1u);
    const fs::path package = packages.front();
    EXPECT_EQ(package.filename().string().rfind(std::string("voltari_") + VOLTARI_VERSION + "_", 0), 0u);

    EXPECT_EQ(FilesInPackage(package), FilesBelow(kInstallTree));

    // The control part: the dependencies that dpkg-shlibdeps found, the settings as a configuration
    // file, and no maintainer script (the desktop's caches have triggers of their own).
    const fs::path control = dir.Path() / "control";
    ASSERT_EQ(RunTool({"dpkg-deb", "-e", package.string(), control.string()}).m_nExitCode, 0);
    std::set<std::string> controlFiles;
    for (const auto& entry : fs::directory_iterator(control))
        controlFiles.insert(entry.path().filename().string());
    EXPECT_EQ(controlFiles, (std::set<std::string>{"conffiles", "control", "md5sums"}));
    EXPECT_EQ(ReadText(control / "conffiles"), "/etc/xdg/Quorvane/Voltari.ini\n");
    const std::string strDepends = RunTool({"dpkg-deb", "-f", package.string(), "Depends"}).m_strOutput;
    for (const char* pszPackage : {"acl", "libc6", "libqt6widgets6", "libsqlite3-0", "libjpeg62-turbo"})
        EXPECT_NE(strDepends.find(pszPackage), std::string::npos) << pszPackage << " in " << strDepends;

    const CToolRun lintian = RunTool({"lintian", "--tag-display-limit", "0", package.string()});
    EXPECT_EQ(lintian.m_nExitCode, 0) << lintian.m_strOutput;
    EXPECT_EQ(lintian.m_strOutput.find("E: "), std::string::npos) << lintian.m_strOutput;
}
