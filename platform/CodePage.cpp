/*
 * Converts text between the code page of a character set number and Unicode by means of iconv.
 * ForCharSet opens one converter for each direction, and the object owns both until it is
 * destroyed. ToUtf8 works character by character through SplitCharacters and ToUnicode, so a bad
 * character costs only itself, while FromUtf8 converts the text in one piece and fails as a whole.
 * The converters carry state, so each conversion resets its own first, and two threads must not
 * share an object, although the methods are const.
 */
#include "platform/CodePage.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <array>

namespace {

struct CharSetCodePage {
    int32_t nCharSet;
    uint32_t nCodePage;
    const char* pszIconvName;
};

constexpr CharSetCodePage kDefaultCodePage{0, 1252, "CP1252"};

constexpr std::array kCharSetCodePages{
    CharSetCodePage{128, 932, "CP932"},   CharSetCodePage{129, 949, "CP949"},
    CharSetCodePage{134, 936, "CP936"},   CharSetCodePage{136, 950, "CP950"},
    CharSetCodePage{161, 1253, "CP1253"}, CharSetCodePage{162, 1254, "CP1254"},
    CharSetCodePage{163, 1258, "CP1258"}, CharSetCodePage{177, 1255, "CP1255"},
    CharSetCodePage{178, 1256, "CP1256"}, CharSetCodePage{186, 1257, "CP1257"},
    CharSetCodePage{204, 1251, "CP1251"}, CharSetCodePage{222, 874, "CP874"},
    CharSetCodePage{238, 1250, "CP1250"},
};

} // namespace

std::unique_ptr<CCodePage> CCodePage::ForCharSet(int32_t nCharSet) {
    const auto* it = std::find_if(kCharSetCodePages.begin(), kCharSetCodePages.end(),
                                  [nCharSet](const CharSetCodePage& e) { return e.nCharSet == nCharSet; });
    // A number that is not in the table, 0 included, gets code page 1252, so an unknown character
    // set is no failure.
    const CharSetCodePage& entry = it != kCharSetCodePages.end() ? *it : kDefaultCodePage;
    const auto failed = reinterpret_cast<iconv_t>(-1);
    // The byte order is named so that iconv writes no byte order mark, which ToUnicode would take
    // for the first character.
    iconv_t cd = iconv_open("UTF-32LE", entry.pszIconvName);
    if (cd == failed) {
        return nullptr;
    }
    iconv_t cdFromUtf8 = iconv_open(entry.pszIconvName, "UTF-8");
    if (cdFromUtf8 == failed) {
        // No object owns the first converter yet, so it has to be closed by hand.
        iconv_close(cd);
        return nullptr;
    }
    return std::unique_ptr<CCodePage>(new CCodePage(entry.nCodePage, cd, cdFromUtf8));
}

CCodePage::~CCodePage() {
    iconv_close(m_cd);
    iconv_close(m_cdFromUtf8);
}

// Tells whether a byte opens a two-byte character. In 932 the range has a gap, as 0xA0 to 0xDF are
// not lead bytes there; code pages not listed have single bytes only.
bool CCodePage::IsLeadByte(uint8_t byte) const {
    switch (m_nCodePage) {
    case 932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

std::vector<uint32_t> CCodePage::SplitCharacters(std::string_view text) const {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        // With code page 932 the bytes 0x82 0xA0 become the one code 0x82A0. A lead byte at the
        // very end has no partner and is kept as a code of its own.
        if (IsLeadByte(byte) && i + 1 < text.size()) {
            codes.push_back(byte * 256u + static_cast<uint8_t>(text[++i]));
        } else {
            codes.push_back(byte);
        }
    }
    return codes;
}

std::optional<char32_t> CCodePage::ToUnicode(uint32_t nCharCode) const {
    if (nCharCode > 0xFFFF) {
        return std::nullopt;
    }
    std::array<char, 2> in{};
    size_t inLeft = 0;
    // Undoes the joining in SplitCharacters: 0x82A0 is fed as 0x82 and 0xA0, while a code up to
    // 0xFF is fed as one byte.
    if (nCharCode > 0xFF) {
        in[inLeft++] = static_cast<char>(nCharCode >> 8);
    }
    in[inLeft++] = static_cast<char>(nCharCode & 0xFF);

    // Room for a character that decomposes into several code points; the first one counts.
    std::array<unsigned char, 16> out{};
    char* pIn = in.data();
    auto* pOut = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size();
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    const size_t converted = iconv(m_cd, &pIn, &inLeft, &pOut, &outLeft);
    // Stateful code pages hold a base character back until they see what follows it.
    const size_t flushed = iconv(m_cd, nullptr, nullptr, &pOut, &outLeft);
    // Fewer than four bytes written means that not even one UTF-32 code point came out.
    if (converted == static_cast<size_t>(-1) || flushed == static_cast<size_t>(-1) || inLeft != 0 ||
        out.size() - outLeft < 4) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return std::nullopt;
    }
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<uint32_t>(out[3]) << 24));
}

std::string CCodePage::ToUtf8(std::string_view text) const {
    std::string utf8;
    for (uint32_t code : SplitCharacters(text)) {
        AppendUtf8(utf8, ToUnicode(code).value_or(U'\uFFFD'));
    }
    return utf8;
}

std::optional<std::string> CCodePage::FromUtf8(std::string_view utf8) const {
    std::string in(utf8);
    // A code page character is at most two bytes for every UTF-8 character of at least one.
    std::string out(in.size() * 2 + 8, '\0');
    char* pIn = in.data();
    size_t inLeft = in.size();
    char* pOut = out.data();
    size_t outLeft = out.size();
    iconv(m_cdFromUtf8, nullptr, nullptr, nullptr, nullptr);
    const size_t converted = iconv(m_cdFromUtf8, &pIn, &inLeft, &pOut, &outLeft);
    const size_t flushed = iconv(m_cdFromUtf8, nullptr, nullptr, &pOut, &outLeft);
    // No replacement character is put in here: if iconv reports an error or leaves input over, the
    // part already converted is thrown away.
    if (converted == static_cast<size_t>(-1) || flushed == static_cast<size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    // Cuts the buffer down to the bytes that iconv wrote.
    out.resize(out.size() - outLeft);
    return out;
}
