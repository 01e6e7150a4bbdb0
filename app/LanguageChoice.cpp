/*
 * Picks the interface language from the user's language id and loads its texts. LoadLanguage joins
 * the two lookups: RunLanguageOf decides which id the program runs under, TranslationFileName
 * which file holds the texts. If either leads nowhere, or the file cannot be read, the built-in
 * language is used.
 */
#include "app/LanguageChoice.h"

#include "app/TranslationFile.h"
#include "common/StringTable.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array kKnownLanguages{1031,  1033,  1034,  1036,  1040,  1041,  1049,  2052,  2055,  2058,
                                     2060,  2064,  2070,  3079,  3082,  3084,  4103,  4106,  4108,  5127,
                                     5130,  5132,  6154,  6156,  7178,  8202,  9226,  10250, 11274, 12298,
                                     13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490};

struct CSuffixRow {
    std::string_view m_suffix;
    std::array<int, 20> m_languages; // 0 ends the list
};

// Several ids share one file: 1031 and 2055 both lead to VOLTARI_GER.lang.
constexpr std::array kSuffixRows = std::to_array<CSuffixRow>({
    {"GER", {1031, 2055, 3079, 4103, 5127}},
    {"FRE", {1036, 2060, 3084, 4108, 5132, 6156}},
    {"ITA", {1040, 2064}},
    {"SPA", {1034,  2058,  3082,  4106,  5130,  6154,  7178,  8202,  9226,  10250,
             11274, 12298, 13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490}},
    {"PTG", {2070}},
    {"RUS", {1049}},
    {"CHI", {2052}},
    {"JPN", {1041}},
});

template <typename Range> bool Contains(const Range& range, int nValue) {
    return std::find(std::begin(range), std::end(range), nValue) != std::end(range);
}

} // namespace

int RunLanguageOf(int nUserLanguageId) {
    return Contains(kKnownLanguages, nUserLanguageId) ? nUserLanguageId : kBuiltInLanguageId;
}

std::string TranslationFileName(int nUserLanguageId) {
    // The shorter lists are padded with zeros, so without the test for 0 that id would match the
    // first row.
    for (const CSuffixRow& row : kSuffixRows)
        if (nUserLanguageId != 0 && Contains(row.m_languages, nUserLanguageId))
            return "VOLTARI_" + std::string(row.m_suffix) + ".lang";
    return {};
}

// Takes any id, also ones that kKnownLanguages lacks, such as 1028.
bool IsSingleByteLanguage(int nLanguageId) {
    return !Contains(std::array{1028, 2052, 3076, 4100, 1041, 1042}, nLanguageId);
}

int LoadLanguage(int nUserLanguageId, const std::filesystem::path& dataFolder) {
    const int nRunLanguage = RunLanguageOf(nUserLanguageId);
    const std::string strFileName = TranslationFileName(nUserLanguageId);
    if (nRunLanguage != kBuiltInLanguageId && !strFileName.empty())
        if (auto texts = ReadTranslationFile(dataFolder / strFileName)) {
            SetLanguageStrings(std::move(*texts));
            // The user's own id is returned, not the first id of the file's row.
            return nRunLanguage;
        }
    // An empty set goes in on every failed path, so the texts agree with the id returned.
    SetLanguageStrings({});
    return kBuiltInLanguageId;
}
