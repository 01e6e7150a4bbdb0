// Linked into every test program: points the per-user folders of the test process, and of every
// program it starts, at the build tree's scratch folder before anything reads them, so that no
// test can touch the real home folder.

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// A test program that a test starts keeps the environment that test gave it.
constexpr const char* kScratchSet = "VOLTARI_TEST_SCRATCH_SET";

__attribute__((constructor(101))) void PointFoldersAtScratch() {
    if (std::getenv(kScratchSet) != nullptr)
        return;
    setenv(kScratchSet, "1", 1);
    const std::string scratch = VOLTARI_TEST_SCRATCH;
    setenv("HOME", scratch.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (scratch + "/cache").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (scratch + "/etc-xdg").c_str(), 1);
    const std::string runtime = scratch + "/run";
    chmod(runtime.c_str(), 0700); // a run-time folder is the user's alone
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TMPDIR", (scratch + "/tmp").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace
