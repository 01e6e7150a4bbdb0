/*
 * Checks where the viewer finds its installation and the files below it: the install path from two
 * profiles, then templates, thumbnails and the design program from a real folder tree.
 */
#include "library-viewer/LibraryPlaces.h"

#include "library-viewer/tests/LibraryFixture.h"
#include "platform/MemoryProfileStore.h"

#include <gtest/gtest.h>

TEST(LibraryPlaces, TheInstallPathComesFromEitherEditionsSetup) {
    CMemoryProfileStore voltari;
    CMemoryProfileStore lumbrae;
    EXPECT_EQ(ReadInstallPath(voltari, lumbrae), "");
    lumbrae.SetMachineValue("Setup", "InstallPath", "/opt/lumbrae");
    EXPECT_EQ(ReadInstallPath(voltari, lumbrae), "/opt/lumbrae");
    // With both set, the first profile wins; the second is only the fallback.
    voltari.SetMachineValue("Setup", "InstallPath", "/opt/voltari");
    EXPECT_EQ(ReadInstallPath(voltari, lumbrae), "/opt/voltari");
    // A value of the user's own is no installation.
    CMemoryProfileStore userOnly;
    // WriteString stores in the user's scope, while the install path is read from the machine's
    // values.
    userOnly.WriteString("Setup", "InstallPath", "/home/x");
    EXPECT_EQ(ReadInstallPath(userOnly, CMemoryProfileStore()), "");
}

TEST(LibraryPlaces, FilesBelowTheInstallFolderMatchIgnoringCase) {
    CLibraryFixture fixture;
    std::filesystem::rename(fixture.Install() / "Vistrel", fixture.Install() / "VISTREL");
    const CLibraryPlaces places(fixture.Install(), fixture.Dir() / "bin");
    // The extension is added to the name, not put in place of its last part, so "Heart.Big" does
    // not lead to Heart.zvt.
    EXPECT_EQ(places.TemplateOf("stars"), fixture.Templates() / "STARS.ZVT");
    EXPECT_EQ(places.TemplateOf("Heart.Big"), fixture.Templates() / "Heart.Big.zvt");
    EXPECT_FALSE(places.TemplateOf("Heart.Small"));
    // "0" is the name read from a cell without one. The path in the next check would lead to an
    // existing Star.zvt, so its refusal shows that a name may not walk through folders.
    EXPECT_FALSE(places.TemplateOf("0"));
    EXPECT_FALSE(places.TemplateOf("../Templates/Star"));
    EXPECT_EQ(places.ThumbnailOf("star"), fixture.Install() / "VISTREL" / "Thumbnail" / "Star.gif");
    EXPECT_EQ(places.ThumbnailOf("LuckyStar"), fixture.Install() / "VISTREL" / "Thumbnail" / "default.gif");
    // The design program stands beside the viewer, not in the install folder of the data.
    EXPECT_EQ(places.DesignProgram(), fixture.Dir() / "bin" / "VOLTARI");
    // LuckyStar has no thumbnail of its own, so without the default picture nothing is left to
    // show.
    std::filesystem::remove(fixture.Install() / "VISTREL" / "Thumbnail" / "default.gif");
    EXPECT_FALSE(places.ThumbnailOf("LuckyStar"));
}
