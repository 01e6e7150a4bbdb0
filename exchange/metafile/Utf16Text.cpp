#include "exchange/metafile/Utf16Text.h"

namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr uint32_t kReplacement = 0xFFFD;

} // namespace

std::string Utf16ToUtf8(const CEmfBytes& bytes, size_t nOffset, size_t nUnits) {
    std::string out;
    for (size_t i = 0; i < nUnits; ++i) {
        const uint32_t unit = bytes.U16(nOffset + 2 * i);
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < nUnits) {
            const uint32_t low = bytes.U16(nOffset + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
    }
    return out;
}

std::string Latin1ToUtf8(const CEmfBytes& bytes, size_t nOffset, size_t nCount) {
    std::string out;
    for (size_t i = 0; i < nCount; ++i)
        AppendUtf8(out, bytes.U8(nOffset + i));
    return out;
}
