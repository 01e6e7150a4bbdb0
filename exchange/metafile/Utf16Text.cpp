/*
 * Turns the text of metafile records into UTF-8 and pushes one unit count per character, so the
 * counts before a character add up to the index of its first unit.
 */
#include "exchange/metafile/Utf16Text.h"

#include "platform/CodePage.h"
#include "platform/Utf8.h"

#include <memory>
#include <string_view>

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

} // namespace

CRecordText DecodeUtf16(const CEmfBytes& bytes, size_t nOffset, size_t nUnits) {
    CRecordText out;
    for (size_t i = 0; i < nUnits; ++i) {
        const uint32_t unit = bytes.U16(nOffset + 2 * i);
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < nUnits) {
            const uint32_t low = bytes.U16(nOffset + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, one character of
                // two units.
                AppendUtf8(out.utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                out.unitsPerChar.push_back(2);
                ++i;
                continue;
            }
        }
        // A high surrogate without its low half is replaced alone; the unit after it is decoded in
        // the next pass.
        AppendUtf8(out.utf8, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
        out.unitsPerChar.push_back(1);
    }
    return out;
}

std::string Utf16ToUtf8(const CEmfBytes& bytes, size_t nOffset, size_t nUnits) {
    return DecodeUtf16(bytes, nOffset, nUnits).utf8;
}

CRecordText DecodeCharSet(const CEmfBytes& bytes, size_t nOffset, size_t nCount, uint8_t nCharSet) {
    CRecordText out;
    const std::string_view text(reinterpret_cast<const char*>(bytes.At(nOffset)), nCount);
    const std::unique_ptr<CCodePage> pCodePage = CCodePage::ForCharSet(nCharSet);
    if (!pCodePage) {
        for (const char c : text) {
            if (c == 0)
                break;
            // Without the cast, a signed char such as 0xE9 would widen to 0xFFFFFFE9.
            AppendUtf8(out.utf8, static_cast<uint8_t>(c));
            out.unitsPerChar.push_back(1);
        }
        return out;
    }
    for (const uint32_t nCode : pCodePage->SplitCharacters(text)) {
        if (nCode == 0)
            break;
        AppendUtf8(out.utf8, pCodePage->ToUnicode(nCode).value_or(kReplacement));
        // Undefined codes still count their bytes, which keeps later characters matched to their
        // units.
        out.unitsPerChar.push_back(nCode > 0xFF ? 2 : 1);
    }
    return out;
}
