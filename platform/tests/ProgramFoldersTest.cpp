// The program folder's factory data and libraries, in the build tree's layout and the installed one.

#include "platform/ProgramFolders.h"

#include "platform/tests/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The library folder counts only if it is on disk; none is made here, so the program folder itself
// is the answer.
TEST(ProgramFolders, TheBuildTreeKeepsItsLibrariesBesideThePrograms) {
    CTempDir dir;
    const fs::path bin = dir.Path() / "build" / "bin";
    fs::create_directories(bin);
    fs::create_directories(dir.Path() / "build" / "share" / "voltari");
    EXPECT_EQ(LibraryFolderOf(bin), bin);
    EXPECT_EQ(DataFolderOf(bin), dir.Path() / "build" / "share" / "voltari");
}

TEST(ProgramFolders, AnInstalledTreeHasItsOwnLibraryFolder) {
    CTempDir dir;
    const fs::path prefix = dir.Path() / "usr";
    const fs::path libraries = prefix / VOLTARI_LIBRARY_SUBDIR;
    fs::create_directories(prefix / "bin");
    fs::create_directories(libraries);
    // However the program folder is written.
    for (const fs::path& bin : {prefix / "bin", prefix / "bin" / "", prefix / "." / "bin" / "."}) {
        // A trailing slash or dot must not count as a level: the plain parent of usr/bin/ is
        // usr/bin, not usr.
        SCOPED_TRACE(bin.string());
        EXPECT_EQ(LibraryFolderOf(bin), libraries);
        // This folder was never created, so the data path comes from the program folder's path
        // alone.
        EXPECT_EQ(DataFolderOf(bin), prefix / "share" / "voltari");
    }
}

TEST(ProgramFolders, OnlyALibraryFolderMakesTheInstalledLayout) {
    CTempDir dir;
    const fs::path prefix = dir.Path() / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(fs::path(prefix / VOLTARI_LIBRARY_SUBDIR).parent_path());
    // An entry of the right name exists, so a check for mere existence would pick the installed
    // layout.
    std::ofstream(prefix / VOLTARI_LIBRARY_SUBDIR) << "a file, not the folder";
    EXPECT_EQ(LibraryFolderOf(prefix / "bin"), prefix / "bin");
}

TEST(ProgramFolders, AnUnknownProgramFolderHasNeither) {
    // An empty path stays empty and does not become one relative to the working directory.
    EXPECT_EQ(LibraryFolderOf({}), fs::path());
    EXPECT_EQ(DataFolderOf({}), fs::path());
}
