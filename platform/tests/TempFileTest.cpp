/*
 * Checks that CTempFile makes a file with the given prefix and mode 0600, deletes it along with
 * the object, and reports failure when the folder it is given does not exist.
 */
#include "platform/TempFile.h"

#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(TempFile, IsMadeInTheGivenFolderForTheOwnerOnlyAndGoesWithTheObject) {
    CTempDir dir;
    std::filesystem::path path;
    {
        CTempFile file;
        ASSERT_TRUE(file.Create("VXQ", dir.Path()));
        path = file.GetPath();
        EXPECT_EQ(path.parent_path(), dir.Path());
        EXPECT_EQ(path.filename().string().substr(0, 3), "VXQ");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    CTempFile missing;
    EXPECT_FALSE(missing.Create("VXQ", dir.Path() / "none"));
}
