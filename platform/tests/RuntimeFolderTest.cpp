/*
 * Checks where UserRuntimeFolder puts a user's own folder: under XDG_RUNTIME_DIR when that is set,
 * else in the temporary folder with the user id in its name. Both variables are pointed at a fresh
 * folder of the test.
 */
#include "platform/RuntimeFolder.h"

#include "platform/tests/ScopedVariable.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat reports on a symbolic link itself, not on what it leads to, and the mask drops the file
// type bits.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(RuntimeFolder, MakesAUserOnlyFolderOfTheMaker) {
    CTempDir dir;
    // Declared after dir, so the old value is back before the folder it names is removed.
    const CScopedVariable runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
    const std::filesystem::path folder = UserRuntimeFolder("Quorvane");
    EXPECT_EQ(folder, dir.Path() / "Quorvane");
    EXPECT_EQ(ModeOf(folder), 0700u);

    // A folder that others could enter is closed again.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(UserRuntimeFolder("Quorvane"), folder);
    EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(RuntimeFolder, WithoutTheVariableUsesAFolderOfTheUserInTheTemporaryFolder) {
    CTempDir dir;
    const CScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    const CScopedVariable temp("TMPDIR", dir.Path().c_str());
    EXPECT_EQ(UserRuntimeFolder("Quorvane"), dir.Path() / ("Quorvane-" + std::to_string(getuid())));
}

TEST(RuntimeFolder, ALinkInItsPlaceIsNotTrusted) {
    CTempDir dir;
    const CScopedVariable runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
    std::filesystem::create_directory(dir.Path() / "elsewhere");
    std::filesystem::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / "Quorvane");
    EXPECT_TRUE(UserRuntimeFolder("Quorvane").empty());
}
