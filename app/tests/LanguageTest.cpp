/*
 * Checks how a locale name becomes a Windows language id, how that id selects a translation file,
 * and how the file's texts then replace the built-in ones. When the file for a language is absent,
 * loading falls back to 2057 and the built-in texts. The files are written into a temporary
 * folder, so each case controls which translations exist.
 */
#include "app/LanguageChoice.h"
#include "app/LanguageIds.h"
#include "app/TranslationFile.h"
#include "common/StringTable.h"
#include "platform/tests/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

TEST(Language, LocaleNamesGiveWindowsLanguageIds) {
    struct CCase {
        const char* m_pszLocale;
        int m_nId;
    };
    // Encoding and modifier are ignored, and a hyphen works like an underscore. An unlisted region
    // such as de_BE falls back to 1031, while a language with no entry gives 0.
    for (const CCase& row :
         {CCase{"de_DE.UTF-8", 1031}, CCase{"de_CH", 2055}, CCase{"de_AT@euro", 3079}, CCase{"de_BE", 1031},
          CCase{"ja_JP.UTF-8", 1041}, CCase{"ko_KR", 1042}, CCase{"zh_CN", 2052}, CCase{"zh-TW", 1028},
          CCase{"es_AR", 11274}, CCase{"en_GB", 2057}, CCase{"en_US", 1033}, CCase{"pt_BR", 1046},
          CCase{"nl_NL", 0}, CCase{"C", 0}, CCase{"", 0}})
        EXPECT_EQ(WindowsLanguageId(row.m_pszLocale), row.m_nId) << row.m_pszLocale;
}

TEST(Language, TheProgramRunsInTheUsersLanguageOnlyWithItsTexts) {
    CTempDir dir;
    std::ofstream(dir.File("VOLTARI_JPN.lang")) << "57344=Voltari JP\n";

    EXPECT_EQ(LoadLanguage(1041, dir.Path()), 1041);
    EXPECT_FALSE(IsSingleByteLanguage(1041));
    EXPECT_EQ(LoadString(57344), "Voltari JP");

    // Korean has no texts of the program at all; Chinese has, but not here.
    for (const int nUser : {1042, 2052, 1033, 0}) {
        // The Japanese text loaded above must also be gone after each fallback.
        EXPECT_EQ(LoadLanguage(nUser, dir.Path()), 2057) << nUser;
        EXPECT_EQ(LoadString(57344), "Voltari");
    }
    EXPECT_TRUE(IsSingleByteLanguage(2057));
    EXPECT_EQ(TranslationFileName(1042), "");
    EXPECT_EQ(TranslationFileName(2052), "VOLTARI_CHI.lang");
    // Variants share a file by primary language, the low ten bits: 4103 is 4 * 1024 + 7 and 1031
    // is 1024 + 7.
    EXPECT_EQ(TranslationFileName(4103), "VOLTARI_GER.lang");
    EXPECT_EQ(TranslationFileName(1033), "");
    EXPECT_EQ(RunLanguageOf(1042), 2057);
    EXPECT_EQ(RunLanguageOf(20490), 20490);
}

TEST(Language, TranslationFilesKeepEscapesAndSkipWhatIsNoText) {
    CTempDir dir;
    std::ofstream(dir.File("t.lang"), std::ios::binary) << "; comment\n# comment\n\n"
                                                           "620=Datei (*.ZVD)|*.ZVD||\r\n"
                                                           "102=\\nKELMOR\\tx\\\\y\\q\n"
                                                           "abc=skipped\n"
                                                           "12x=skipped\n"
                                                           "no equals sign\n"
                                                           "1131=&Abbrechen=jetzt\n";
    const auto texts = ReadTranslationFile(dir.File("t.lang"));
    ASSERT_TRUE(texts);
    // Three entries survive: 620 loses its carriage return, 102 keeps the unknown escape \q as
    // written, and 1131 is split at its first equals sign.
    EXPECT_EQ(texts->size(), 3u);
    EXPECT_EQ(texts->at(620), "Datei (*.ZVD)|*.ZVD||");
    EXPECT_EQ(texts->at(102), "\nKELMOR\tx\\y\\q");
    EXPECT_EQ(texts->at(1131), "&Abbrechen=jetzt");
    EXPECT_FALSE(ReadTranslationFile(dir.File("missing.lang")));
}
