// Linked into every test program: before anything reads them, points the per-user folders of the
// test process, and of every program it starts, at a scratch folder of its own, so that no test
// can touch the real home folder. The folder is made in the temporary folder, not in the build
// tree: it is its user's alone wherever the checkout lies, and its paths stay short enough for
// socket addresses. It is removed at the end unless a test failed; then its path is printed.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The scratch folder; a test program that a test starts keeps the folders it was given.
constexpr const char* kScratchVariable = "VOLTARI_TEST_SCRATCH";
// A longer $TMPDIR is passed over for /tmp, so that socket paths in the scratch folder fit.
constexpr size_t kMaxParentLength = 40;

// Plain data only: these are set before the program's other globals are constructed.
char g_szScratch[PATH_MAX];
pid_t g_nCreator = -1;

const char* ScratchParent() {
    const char* pszTmp = std::getenv("TMPDIR");
    return pszTmp && pszTmp[0] == '/' && std::strlen(pszTmp) <= kMaxParentLength ? pszTmp : "/tmp";
}

[[noreturn]] void Refuse(const char* pszWhat, const std::string& strPath) {
    std::fprintf(stderr, "cannot make the test's scratch folder %s: %s\n", strPath.c_str(), pszWhat);
    std::_Exit(1);
}

__attribute__((constructor(101))) void PointFoldersAtScratch() {
    if (const char* pszSet = std::getenv(kScratchVariable); pszSet && *pszSet)
        return;
    std::string strScratch = std::string(ScratchParent()) + "/voltari-test-XXXXXX";
    if (!mkdtemp(strScratch.data())) // mode 0700
        Refuse(std::strerror(errno), strScratch);
    for (const char* pszSub : {"/config", "/data", "/etc-xdg", "/cache", "/run", "/tmp"}) {
        if (mkdir((strScratch + pszSub).c_str(), 0700) != 0)
            Refuse(std::strerror(errno), strScratch + pszSub);
    }
    strScratch.copy(g_szScratch, sizeof g_szScratch - 1);
    g_nCreator = getpid();
    setenv(kScratchVariable, strScratch.c_str(), 1);
    setenv("HOME", strScratch.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (strScratch + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (strScratch + "/data").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (strScratch + "/etc-xdg").c_str(), 1);
    setenv("XDG_CACHE_HOME", (strScratch + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (strScratch + "/run").c_str(), 1);
    setenv("TMPDIR", (strScratch + "/tmp").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void RemoveOrShowScratch() {
    if (getpid() != g_nCreator) // a forked child leaves the folder to the test program
        return;
    if (testing::UnitTest::GetInstance()->Failed()) {
        std::fprintf(stderr, "The test's scratch folder is kept for a look: %s\n", g_szScratch);
        return;
    }
    // A test may have left a folder without write access behind.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(g_szScratch, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(g_szScratch, error);
}

// Made here, the test registry outlives the exit handler, which runs before it is destroyed.
[[maybe_unused]] const bool g_bCleanupRegistered = g_nCreator > 0 &&
                                                   testing::UnitTest::GetInstance() !=
                                                       nullptr&& std::atexit(RemoveOrShowScratch) == 0;

} // namespace
