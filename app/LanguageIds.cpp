/*
 * Turns a locale name into a numeric language identifier by searching one constant table. The name
 * is first cut down to language and territory and given the table's '_' spelling. It is then
 * looked up twice at most: whole, and after a miss by the language part alone. Zero stands for
 * "not found" in both steps, so no row of the table may carry 0 as its identifier.
 */
#include "app/LanguageIds.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

struct CLanguageRow {
    std::string_view m_name; // language, or language_TERRITORY
    int m_nId;
};

// The languages the program has rules for, with their territories; a bare language gives the
// identifier of its main territory.
constexpr std::array kLanguageRows = std::to_array<CLanguageRow>({
    {"de", 1031},     {"de_DE", 1031},  {"de_CH", 2055},  {"de_AT", 3079},  {"de_LU", 4103},
    {"de_LI", 5127},  {"en", 1033},     {"en_US", 1033},  {"en_GB", 2057},  {"en_AU", 3081},
    {"en_CA", 4105},  {"en_NZ", 5129},  {"en_IE", 6153},  {"es", 3082},     {"es_MX", 2058},
    {"es_ES", 3082},  {"es_GT", 4106},  {"es_CR", 5130},  {"es_PA", 6154},  {"es_DO", 7178},
    {"es_VE", 8202},  {"es_CO", 9226},  {"es_PE", 10250}, {"es_AR", 11274}, {"es_EC", 12298},
    {"es_CL", 13322}, {"es_UY", 14346}, {"es_PY", 15370}, {"es_BO", 16394}, {"es_SV", 17418},
    {"es_HN", 18442}, {"es_NI", 19466}, {"es_PR", 20490}, {"fr", 1036},     {"fr_FR", 1036},
    {"fr_BE", 2060},  {"fr_CA", 3084},  {"fr_CH", 4108},  {"fr_LU", 5132},  {"fr_MC", 6156},
    {"it", 1040},     {"it_IT", 1040},  {"it_CH", 2064},  {"ja", 1041},     {"ja_JP", 1041},
    {"ko", 1042},     {"ko_KR", 1042},  {"pt", 1046},     {"pt_BR", 1046},  {"pt_PT", 2070},
    {"ru", 1049},     {"ru_RU", 1049},  {"zh", 2052},     {"zh_CN", 2052},  {"zh_TW", 1028},
    {"zh_HK", 3076},  {"zh_SG", 4100},  {"zh_MO", 5124},
});

int Lookup(std::string_view name) {
    // The comparison is exact and case-sensitive, so "DE_de" finds nothing. Were a name listed
    // twice, the first row would win.
    const auto found = std::find_if(kLanguageRows.begin(), kLanguageRows.end(),
                                    [name](const CLanguageRow& row) { return row.m_name == name; });
    return found != kLanguageRows.end() ? found->m_nId : 0;
}

} // namespace

int WindowsLanguageId(std::string_view localeName) {
    // "ll_TT.encoding@modifier": the encoding and modifier say nothing of the language.
    localeName = localeName.substr(0, localeName.find_first_of(".@"));
    std::string name(localeName);
    // The table is written with '_', so "de-CH" has to become "de_CH" to find 2055.
    std::replace(name.begin(), name.end(), '-', '_');
    if (const int nId = Lookup(name))
        return nId;
    // "de_BE" has no row, so "de" answers with 1031. A name without '_' is searched whole a second
    // time, which again gives 0.
    return Lookup(std::string_view(name).substr(0, name.find('_')));
}
