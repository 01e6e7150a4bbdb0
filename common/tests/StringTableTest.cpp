/*
 * Checks the lookup of texts by id, first with the built-in English ones and then with a
 * language's texts laid over them.
 */
#include "common/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTable, BuiltInTextsByIdAndEmptyForUnknownIds) {
    EXPECT_EQ(LoadString(1127), "OK");
    EXPECT_EQ(LoadString(1131), "&Abort");
    EXPECT_EQ(LoadString(1133), "Cont&inuous");
    EXPECT_EQ(LoadString(1128), "");
    EXPECT_EQ(LoadString(0), "");
}

TEST(StringTable, LanguageTextsReplaceTheEnglishOnesTheyHave) {
    SetLanguageStrings({{1129, "&Hai"}, {5, "extra"}});
    EXPECT_EQ(LoadString(1129), "&Hai");
    EXPECT_EQ(LoadString(1130), "&No");
    EXPECT_EQ(LoadString(5), "extra");

    // An empty set drops both overrides, so later tests see the built-in texts again.
    SetLanguageStrings({});
    EXPECT_EQ(LoadString(1129), "&Yes");
    EXPECT_EQ(LoadString(5), "");
}
