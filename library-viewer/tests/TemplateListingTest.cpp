/*
 * Checks how template file names become design names, and which designs the listing and the search
 * return from a directory on disk.
 */
#include "library-viewer/TemplateListing.h"

#include "library-viewer/tests/LibraryFixture.h"

#include <gtest/gtest.h>

using CNames = std::vector<std::string>;

TEST(TemplateListing, ADesignIsNamedByEverythingBeforeItsLastExtension) {
    EXPECT_EQ(DesignNameOf("Heart.Big.zvt"), "Heart.Big");
    EXPECT_EQ(DesignNameOf("STARS.ZVT"), "STARS");
    EXPECT_EQ(DesignNameOf("Plain"), "Plain");
}

TEST(TemplateListing, ListsTheTemplatesOfAnyCaseAndNothingElse) {
    CLibraryFixture fixture;
    std::ofstream(fixture.Templates() / "notes.txt") << "x";
    // A directory with the template extension must not be listed as a design.
    std::filesystem::create_directory(fixture.Templates() / "Folder.zvt");
    // The order ignores case: by plain byte values STARS would come before Star.
    EXPECT_EQ(ListTemplates(fixture.Templates()),
              (CNames{"Heart", "Heart.Big", "LuckyStar", "Star", "STARS"}));
    EXPECT_TRUE(ListTemplates(fixture.Dir() / "missing").empty());
}

TEST(TemplateListing, SearchMatchesTheTextLiterallyIgnoringCase) {
    CLibraryFixture fixture;
    std::ofstream(fixture.Dir() / "Outside.zvt") << "x";
    EXPECT_EQ(SearchTemplates(fixture.Templates(), "star"), (CNames{"LuckyStar", "Star", "STARS"}));
    EXPECT_EQ(SearchTemplates(fixture.Templates(), "T.B"), CNames{"Heart.Big"});
    // Wildcards and path parts are ordinary text that no name contains, and "zvt" finds nothing
    // because the extension is not searched.
    for (const char* pszText : {"", "*", "?", "../", "../Outside", "St*r", "zvt"})
        EXPECT_TRUE(SearchTemplates(fixture.Templates(), pszText).empty()) << pszText;
}
