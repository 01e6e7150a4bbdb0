// The Debian package of the build (the test packaging.Package makes it as `make package` does):
// checked with Debian's own tools, then installed on the machine and removed again.

#include "app/tests/AppTestEnvironment.h"
#include "packaging/tests/InstalledTree.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>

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

// The .deb files that the packaging made.
std::vector<fs::path> Packages() {
    std::vector<fs::path> packages;
    for (const auto& entry : fs::directory_iterator(VOLTARI_PACKAGE_FOLDER))
        if (entry.path().extension() == ".deb")
            packages.push_back(entry.path());
    return packages;
}

// How dpkg knows the package on this machine: "install ok installed", "deinstall ok config-files",
// or empty when it knows none.
std::string PackageStatus() {
    return RunTool({"dpkg-query", "-W", "-f=${Status}", "voltari"}).m_strOutput;
}

CToolRun Apt(std::vector<std::string> args) {
    // Another apt may hold the lock for a while.
    args.insert(args.begin(), {"apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=600"});
    return RunTool(args, {.m_variables = {"DEBIAN_FRONTEND=noninteractive"}, .m_bErrorsInOutput = true});
}

// The package installed on the machine for one test, purged at its end whatever happened.
class CInstalledPackage {
public:
    explicit CInstalledPackage(const fs::path& package)
        : m_install(Apt({"install", "--no-install-recommends", package.string()})) {}
    CInstalledPackage(const CInstalledPackage&) = delete;
    CInstalledPackage& operator=(const CInstalledPackage&) = delete;
    ~CInstalledPackage() {
        if (!PackageStatus().empty())
            Apt({"purge", "voltari"});
    }

    const CToolRun& Install() const { return m_install; }

private:
    CToolRun m_install;
};

std::vector<fs::path> FilesOfInstalledPackage() {
    std::vector<fs::path> files;
    std::istringstream lines(RunTool({"dpkg-query", "-L", "voltari"}).m_strOutput);
    for (std::string strLine; std::getline(lines, strLine);)
        if (!strLine.empty() && !fs::is_directory(strLine))
            files.emplace_back(strLine);
    return files;
}

} // namespace

TEST(Package, HoldsTheInstallWithComputedDependenciesNoScriptsAndPassesLintian) {
    const std::vector<fs::path> packages = Packages();
    ASSERT_EQ(packages.size(), 1u);
    const fs::path package = packages.front();
    EXPECT_EQ(package.filename().string().rfind(std::string("voltari_") + VOLTARI_VERSION + "_", 0), 0u);
    CTempDir dir;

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

TEST(Package, AptInstallsItForTheDesktopAndRemovesAllButTheSettingsWhichPurgeRemoves) {
    if (geteuid() != 0)
        GTEST_SKIP() << "installing a package on the machine takes root";
    if (!PackageStatus().empty())
        GTEST_SKIP() << "a voltari package is on this machine already, and stays as it is";
    const std::vector<fs::path> packages = Packages();
    ASSERT_EQ(packages.size(), 1u);
    const CAppTestEnvironment env;
    const fs::path settings = "/etc/xdg/Quorvane/Voltari.ini";
    const fs::path mimeCache = "/usr/share/mime/application/x-voltari-design.xml";
    const fs::path menuCache = "/usr/share/applications/mimeinfo.cache";
    const auto menuCacheNames = [&] {
        std::ifstream in(menuCache);
        const std::string strCache(std::istreambuf_iterator<char>(in), {});
        return strCache.find("application/x-voltari-design=com.quorvane.Voltari.desktop;") !=
               std::string::npos;
    };
    std::vector<fs::path> files;
    {
        const CInstalledPackage installed(packages.front());
        ASSERT_EQ(installed.Install().m_nExitCode, 0) << installed.Install().m_strOutput;
        EXPECT_EQ(PackageStatus(), "install ok installed");
        files = FilesOfInstalledPackage();
        EXPECT_EQ(files.size(), FilesInPackage(packages.front()).size());
        EXPECT_EQ(RunTool({"/usr/bin/VOLTARI", "--version"}).m_strOutput,
                  std::string("VOLTARI ") + VOLTARI_VERSION + "\n");
        // The triggers of the desktop's caches ran: the system knows the type and its program.
        EXPECT_TRUE(fs::is_regular_file(mimeCache));
        EXPECT_TRUE(menuCacheNames());

        // A user's own file: a design that the installed program converted.
        const fs::path metafile = env.Path() / "plain.wmf";
        fs::copy_file(fs::path(VOLTARI_METAFILE_FIXTURES) / "plain.wmf", metafile);
        const CToolRun convert = RunTool({"/usr/bin/VOLTARI", "/CONVERT", "/COMMANDLINE", metafile.string()},
                                         {.m_variables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}});
        EXPECT_EQ(convert.m_nExitCode, 0) << convert.m_strErrors;

        ASSERT_EQ(Apt({"remove", "voltari"}).m_nExitCode, 0);
        // The administrator's settings stay until the package is purged.
        EXPECT_EQ(PackageStatus(), "deinstall ok config-files");
        for (const fs::path& file : files)
            EXPECT_EQ(fs::exists(file), file == settings) << file;
        EXPECT_FALSE(fs::exists(mimeCache));
        EXPECT_FALSE(menuCacheNames());

        ASSERT_EQ(Apt({"purge", "voltari"}).m_nExitCode, 0);
        EXPECT_EQ(PackageStatus(), "");
    }
    for (const fs::path& folder :
         {fs::path("/usr") / VOLTARI_LIBRARY_SUBDIR, fs::path("/usr/share/voltari"), settings.parent_path()})
        EXPECT_FALSE(fs::exists(folder)) << folder;
    EXPECT_TRUE(fs::is_regular_file(env.Path() / "plain.ZVD"));
}
