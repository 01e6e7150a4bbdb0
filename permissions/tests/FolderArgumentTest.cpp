/*
 * Checks ParseFolderArgument against real entries in a temporary directory: one test takes the
 * accepted spellings of a folder, the other a table of refusals matched by how their reason
 * begins.
 */
#include "permissions/FolderArgument.h"

#include "platform/tests/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

TEST(FolderArgument, TakesAnExistingFolderWithItsTrailingSeparatorsDropped) {
    CTempDir dir;
    const std::filesystem::path folder = dir.Path() / "Shape Library";
    std::filesystem::create_directory(folder);
    for (const std::string& argument : {folder.string(), folder.string() + "/", folder.string() + "///"}) {
        const auto parsed = ParseFolderArgument(argument);
        ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(parsed)) << argument;
        EXPECT_EQ(std::get<std::filesystem::path>(parsed), folder) << argument;
    }
}

TEST(FolderArgument, RefusesWhatIsNoFolderOfItsOwn) {
    CTempDir dir;
    std::ofstream(dir.Path() / "file.txt") << "x";
    std::filesystem::create_directory(dir.Path() / "real");
    std::filesystem::create_directory_symlink(dir.Path() / "real", dir.Path() / "link");
    struct CCase {
        std::string m_strArgument;
        std::string m_strReasonStart;
    };
    // The last row is the link with a slash after it. The system would follow "link/" and report a
    // directory, so this row passes only if the slashes are dropped before the look at the file.
    for (const CCase& row :
         {CCase{"", "no folder given"}, CCase{"/", "refusing the root"}, CCase{"//", "refusing the root"},
          CCase{dir.File("file.txt"), "not a folder"}, CCase{dir.File("missing"), "no such folder"},
          CCase{dir.File("link"), "a link"}, CCase{dir.File("link") + "/", "a link"}}) {
        const auto parsed = ParseFolderArgument(row.m_strArgument);
        ASSERT_TRUE(std::holds_alternative<CFolderRefusal>(parsed)) << row.m_strArgument;
        // A search backwards from position 0 can match only at the start. The end of the reason
        // may hold the temporary path, which differs between runs.
        EXPECT_EQ(std::get<CFolderRefusal>(parsed).m_strReason.rfind(row.m_strReasonStart, 0), 0u)
            << row.m_strArgument << ": " << std::get<CFolderRefusal>(parsed).m_strReason;
    }
}
