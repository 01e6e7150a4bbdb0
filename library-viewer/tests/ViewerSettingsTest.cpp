/*
 * Checks how the viewer's settings are read from and written to a profile store, using one kept in
 * memory. The first test covers readable and unreadable values, the second absent ones, and the
 * third a round trip and the reset of the update date.
 */
#include "library-viewer/ViewerSettings.h"

#include "platform/MemoryProfileStore.h"

#include <gtest/gtest.h>

TEST(ViewerSettings, StoredValuesAreReadAndAnUnreadableNumberWarnsOnce) {
    // One case: the two stored texts, then the settings and the warning expected from them.
    struct CCase {
        const char* m_pszSize;
        const char* m_pszExpand;
        int m_nSize;
        bool m_bExpand;
        std::string m_strFolder;
        bool m_bWarning;
    };
    // Only "0" turns the expand setting off; "yes" counts as on. The number must fill the whole
    // text, so "1 " with its trailing blank is unreadable. One unreadable number discards the
    // other values as well: the stored view 1 is read as 0, the folder as empty and the expand
    // setting as false.
    for (const CCase& row : {CCase{"2", "0", 2, false, "Hearts", false},
                             CCase{"7", "yes", 7, true, "Hearts", false}, CCase{"x", "1", 0, false, "", true},
                             CCase{"", "1", 0, false, "", true}, CCase{"1 ", "1", 0, false, "", true}}) {
        CMemoryProfileStore profile;
        profile.WriteString("Vistrel", "ImageSize", row.m_pszSize);
        profile.WriteString("Vistrel", "ImageView", "1");
        profile.WriteString("Vistrel", "ExpandSubFolders", row.m_pszExpand);
        profile.WriteString("Vistrel", "LastFolder", "Hearts");
        const CSettingsRead read = ReadViewerSettings(profile);
        EXPECT_EQ(read.m_settings.m_nImageSize, row.m_nSize) << row.m_pszSize;
        EXPECT_EQ(read.m_settings.m_nImageView, row.m_bWarning ? 0 : 1) << row.m_pszSize;
        EXPECT_EQ(read.m_settings.m_bExpandSubFolders, row.m_bExpand) << row.m_pszSize;
        EXPECT_EQ(read.m_settings.m_strLastFolder, row.m_strFolder) << row.m_pszSize;
        EXPECT_EQ(read.m_warning.has_value(), row.m_bWarning) << row.m_pszSize;
        // Without a warning the fallback text is the prefix itself, so those rows pass; with one,
        // rfind from position 0 tests that it starts with the prefix.
        EXPECT_EQ(read.m_warning.value_or("Read registry warning (102)\r\r")
                      .rfind("Read registry warning (102)\r\r", 0),
                  0u);
    }
}

TEST(ViewerSettings, MissingValuesTakeTheirDefaults) {
    // An absent number takes its default silently, unlike the stored empty text above, which
    // warns.
    CMemoryProfileStore empty;
    const CSettingsRead none = ReadViewerSettings(empty);
    EXPECT_FALSE(none.m_warning);
    EXPECT_EQ(none.m_settings.m_nImageSize, 0);
    EXPECT_TRUE(none.m_settings.m_bExpandSubFolders);
    CMemoryProfileStore numbersOnly;
    numbersOnly.WriteString("Vistrel", "ImageSize", "1");
    numbersOnly.WriteString("Vistrel", "ImageView", "0");
    const CSettingsRead read = ReadViewerSettings(numbersOnly);
    EXPECT_FALSE(read.m_warning);
    EXPECT_TRUE(read.m_settings.m_bExpandSubFolders);
    EXPECT_EQ(read.m_settings.m_strLastFolder, "");
}

TEST(ViewerSettings, WrittenSettingsReadBackAndTheForcedDateIsTheOldestOne) {
    CMemoryProfileStore profile;
    // The fields are image size, image view, last folder and expand setting. A negative size
    // survives the round trip.
    ASSERT_TRUE(WriteViewerSettings(profile, {-1, 1, "O'Brien", false}));
    EXPECT_EQ(profile.GetString(ProfileScope::user, "Vistrel", "ImageSize", ""), "-1");
    EXPECT_EQ(profile.GetString(ProfileScope::user, "Vistrel", "ExpandSubFolders", ""), "0");
    const CSettingsRead read = ReadViewerSettings(profile);
    EXPECT_EQ(read.m_settings.m_nImageSize, -1);
    EXPECT_EQ(read.m_settings.m_strLastFolder, "O'Brien");
    CMemoryProfileStore update;
    ASSERT_TRUE(ResetLastUpdateDate(update));
    EXPECT_EQ(update.GetString(ProfileScope::user, "VistrelUpdate", "LastDate", ""), "12/30/1899");
}
