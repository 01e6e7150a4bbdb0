/*
 * Decides whether a UTF-8 name can be spelled in single bytes of the interface's code page.
 * Refused characters are looked for first, plain ASCII passes at once, and only other names are
 * matched against a table built from the code page.
 */
#include "document/CardFileName.h"

#include "common/SettingsContext.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kRefusedCharacters = "/:*?\\\"<>|";
constexpr int32_t kShiftJisCharSet = 128;
constexpr int32_t kAnsiCharSet = 0;

// The UTF-8 spelling of every character above ASCII that the code page holds in a single byte.
std::vector<std::string> SingleByteCharacters(const CCodePage& codePage) {
    std::vector<std::string> characters;
    for (unsigned nByte = 0x80; nByte <= 0xFF; ++nByte) {
        // A lead byte is only half of a character. In Shift-JIS this leaves the half-width
        // katakana.
        if (codePage.IsLeadByte(static_cast<uint8_t>(nByte)))
            continue;
        if (codePage.ToUnicode(nByte))
            characters.push_back(codePage.ToUtf8(std::string(1, static_cast<char>(nByte))));
    }
    return characters;
}

} // namespace

bool IsUsableCardName(std::string_view strName) {
    if (strName.find_first_of(kRefusedCharacters) != std::string_view::npos)
        return false;
    // An empty name passes here as well, and no code page is needed.
    if (std::all_of(strName.begin(), strName.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        return true;
    const auto pCodePage =
        CCodePage::ForCharSet(GetSettingsContext().IsJapaneseInterface() ? kShiftJisCharSet : kAnsiCharSet);
    if (!pCodePage)
        return false;
    const std::vector<std::string> characters = SingleByteCharacters(*pCodePage);
    for (size_t i = 0; i < strName.size();) {
        if (static_cast<uint8_t>(strName[i]) < 0x80) {
            ++i;
            continue;
        }
        const auto it = std::find_if(characters.begin(), characters.end(),
                                     [&](const std::string& s) { return strName.substr(i, s.size()) == s; });
        if (it == characters.end())
            return false;
        // Steps over the whole UTF-8 sequence: three bytes for a half-width katakana, two for an
        // accented Latin letter.
        i += it->size();
    }
    return true;
}
