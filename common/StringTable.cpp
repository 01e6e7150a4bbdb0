/*
 * Finds interface texts by id in two maps: the language's texts first, then the built-in rows,
 * which are compiled in from the included lists. SetLanguageStrings swaps the first map as a whole
 * and leaves the second alone, so English is always there to fall back on.
 */
#include "common/StringTable.h"

#include <algorithm>
#include <array>

namespace {

struct CStringRow {
    uint32_t m_nId;
    const char* m_pszText;
};

// Each subsystem keeps its rows in its own file; a row is `{id, "text"},`.
constexpr CStringRow kBuiltInRows[] = {
#include "common/strings/App.inc"
#include "common/strings/Browser.inc"
#include "common/strings/Commands.inc"
#include "common/strings/Dialogs.inc"
#include "common/strings/DocDialogs.inc"
#include "common/strings/Exchange.inc"
#include "common/strings/Model.inc"
#include "common/strings/Output.inc"
#include "common/strings/OutputDialogs.inc"
#include "common/strings/Preview.inc"
#include "common/strings/Printing.inc"
#include "common/strings/Raster.inc"
#include "common/strings/Scanning.inc"
#include "common/strings/ViewCommands.inc"
#include "common/strings/ViewDrag.inc"
#include "common/strings/Templates.inc"
#include "common/strings/ToolHints.inc"
#include "common/strings/Welding.inc"
};

// Sorting puts equal ids side by side for adjacent_find. A duplicate has to stop the build,
// because emplace in BuiltInTexts would silently keep just the first row.
consteval bool IdsAreUnique() {
    std::array<uint32_t, std::size(kBuiltInRows)> ids{};
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = kBuiltInRows[i].m_nId;
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}
static_assert(IdsAreUnique(), "a string id is given twice in common/strings");

using CTexts = std::unordered_map<uint32_t, std::string>;

const CTexts& BuiltInTexts() {
    static const CTexts texts = [] {
        CTexts built;
        for (const CStringRow& row : kBuiltInRows)
            built.emplace(row.m_nId, row.m_pszText);
        return built;
    }();
    return texts;
}

// Created on first use, so a lookup from another global's constructor also finds a constructed
// map.
CTexts& LanguageTexts() {
    static CTexts texts;
    return texts;
}

} // namespace

const std::string& LoadString(uint32_t id) {
    static const std::string empty;
    // The first map that has the id wins, even if its text is empty.
    for (const CTexts* pTexts : std::array<const CTexts*, 2>{&LanguageTexts(), &BuiltInTexts()})
        if (const auto found = pTexts->find(id); found != pTexts->end())
            return found->second;
    return empty;
}

void SetLanguageStrings(std::unordered_map<uint32_t, std::string> texts) {
    LanguageTexts() = std::move(texts);
}
