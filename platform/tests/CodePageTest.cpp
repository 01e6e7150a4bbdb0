/*
 * Checks how a Windows character set number leads to a code page, and how that page splits bytes
 * into characters and converts them to and from Unicode. A double-byte character is handled as one
 * number with the lead byte on top, so 0x82 0xA0 becomes 0x82A0. Several tests call the same
 * object again after a refused conversion, because a failure must not leave anything behind in its
 * converter.
 */
#include "platform/CodePage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<CCodePage> CodePageOf(int32_t nCharSet) {
    std::unique_ptr<CCodePage> codePage = CCodePage::ForCharSet(nCharSet);
    EXPECT_NE(codePage, nullptr) << "character set " << nCharSet;
    return codePage;
}

} // namespace

TEST(CodePage, CharacterSetsChooseTheirWindowsCodePage) {
    // Western, default and symbol sets share 1252, and so does -5, which is no character set at
    // all: an unknown number falls back to 1252.
    const std::vector<std::pair<int32_t, uint32_t>> cases{
        {0, 1252},   {1, 1252},   {2, 1252},   {128, 932},  {129, 949},  {134, 936},
        {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
        {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {-5, 1252},
    };
    for (const auto& [nCharSet, nCodePage] : cases) {
        EXPECT_EQ(CodePageOf(nCharSet)->GetCodePage(), nCodePage) << "character set " << nCharSet;
    }
}

TEST(CodePage, SplitsDoubleByteCharactersAtTheirLeadBytes) {
    // The literal below is broken before the B because \x takes in all hex digits that follow, and
    // \xFAB would be a single escape.
    const auto sjis = CodePageOf(128);
    // Half-width katakana (0xB1) and ASCII are single bytes; 0x82 and 0x93 lead.
    EXPECT_EQ(sjis->SplitCharacters("A\x82\xA0\xB1\x93\xFA"
                                    "B"),
              (std::vector<uint32_t>{0x41, 0x82A0, 0xB1, 0x93FA, 0x42}));
    // A lead byte's trail is taken whatever it is, even one that could lead itself.
    EXPECT_EQ(sjis->SplitCharacters("\xE0\x81\x9F"), (std::vector<uint32_t>{0xE081, 0x9F}));
    // A lead byte at the very end has no trail to take and comes out as a character of its own.
    EXPECT_EQ(sjis->SplitCharacters("\x82"), (std::vector<uint32_t>{0x82}));
    EXPECT_TRUE(sjis->SplitCharacters("").empty());

    // 0xA0 is a lead byte in 936 but stands last, so it is left single. In 1252 no byte leads, and
    // the same kind of pair gives two characters.
    EXPECT_EQ(CodePageOf(134)->SplitCharacters("\xC4\xE3\xA0"), (std::vector<uint32_t>{0xC4E3, 0xA0}));
    EXPECT_EQ(CodePageOf(0)->SplitCharacters("\x82\xA0"), (std::vector<uint32_t>{0x82, 0xA0}));
}

TEST(CodePage, LeadByteRangesFollowTheCodePage) {
    const auto sjis = CodePageOf(128);
    const auto gbk = CodePageOf(134);
    const auto latin = CodePageOf(0);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never reach 256.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        // Shift-JIS has two ranges of lead bytes, as 0xA1 to 0xDF between them are single-byte
        // katakana; 936 has one unbroken range.
        EXPECT_EQ(sjis->IsLeadByte(byte), (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) << b;
        EXPECT_EQ(gbk->IsLeadByte(byte), b >= 0x81 && b <= 0xFE) << b;
        EXPECT_FALSE(latin->IsLeadByte(byte)) << b;
    }
}

TEST(CodePage, ConvertsCharacterCodesToUnicode) {
    struct Case {
        int32_t nCharSet;
        uint32_t nCode;
        char32_t expected;
    };
    // 0x80 in 1252 is the euro sign, U+20AC, so codes above ASCII cannot simply be passed through
    // as Unicode.
    const std::vector<Case> cases{
        {128, 0x82A0, U'\u3042'}, {128, 0x93FA, U'\u65E5'}, {128, 0xB1, U'\uFF71'},   {128, 0x41, U'A'},
        {129, 0xB0A1, U'\uAC00'}, {134, 0xC4E3, U'\u4F60'}, {136, 0xA440, U'\u4E00'}, {0, 0x80, U'\u20AC'},
        {0, 0xE9, U'\u00E9'},     {204, 0xC0, U'\u0410'},   {161, 0xC1, U'\u0391'},   {163, 0x41, U'A'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePageOf(c.nCharSet)->ToUnicode(c.nCode), c.expected)
            << "character set " << c.nCharSet << " code " << std::hex << c.nCode;
    }
}

TEST(CodePage, UndefinedCodesConvertToNothingAndLeaveTheConverterUsable) {
    const auto sjis = CodePageOf(128);
    EXPECT_FALSE(sjis->ToUnicode(0x82).has_value()); // a lead byte without its trail
    // Cut to 16 bits this would be 0x41 and convert to A, so the size of the code has to be
    // checked first.
    EXPECT_FALSE(sjis->ToUnicode(0x10041).has_value());
    // The same object has just refused two codes; a lead byte left over from the first would spoil
    // this one.
    EXPECT_EQ(sjis->ToUnicode(0x82A0), U'\u3042');
    EXPECT_FALSE(CodePageOf(0)->ToUnicode(0x81).has_value());
}

TEST(CodePage, FaceNameBytesBecomeUtf8) {
    // The two pairs become full-width M and S. The lone lead byte at the end becomes U+FFFD, as
    // ToUtf8 replaces what it cannot read, where ToUnicode returns nothing.
    EXPECT_EQ(CodePageOf(128)->ToUtf8("\x82\x6C\x82\x72 Gothic\x82"),
              "\xEF\xBC\xAD\xEF\xBC\xB3 Gothic\xEF\xBF\xBD");
    EXPECT_EQ(CodePageOf(0)->ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
}

TEST(CodePage, Utf8TextsBecomeTheCodePagesBytesOrNothingWhenACharacterHasNoCodeThere) {
    struct Case {
        int32_t nCharSet;
        const char* pszUtf8;
        std::optional<std::string> expected;
    };
    // An empty text converts to an empty string, which is a result and not a refusal; nullopt is
    // kept for texts with a character the page lacks or with broken UTF-8.
    const std::vector<Case> cases{
        {128,
         "\xE3\x81\x82"
         "A\xEF\xBD\xB1",
         std::string("\x82\xA0"
                     "A\xB1")},
        {0, "Caf\xC3\xA9 \xE2\x82\xAC", std::string("Caf\xE9 \x80")},
        {204, "\xD0\x90", std::string("\xC0")},
        {0, "", std::string()},
        // Japanese in a Western set, a Latin accent in Shift-JIS, a lone continuation byte.
        {0, "\xE3\x81\x82", std::nullopt},
        {128, "\xC3\xA9", std::nullopt},
        {0, "A\x80", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto codePage = CodePageOf(c.nCharSet);
        EXPECT_EQ(codePage->FromUtf8(c.pszUtf8), c.expected) << c.nCharSet << " " << c.pszUtf8;
        // Only texts that converted can be turned back, and they must give the same UTF-8 again.
        if (c.expected) {
            EXPECT_EQ(codePage->ToUtf8(*c.expected), c.pszUtf8) << "back again";
        }
    }
    // A refusal leaves the converter as it was.
    const auto sjis = CodePageOf(128);
    // The first character has a code, 0x93FA, and the second has none, so the whole text is
    // refused. The next call must then return those two bytes once, with nothing left from this
    // attempt in front.
    EXPECT_FALSE(sjis->FromUtf8("\xE6\x97\xA5\xC3\xA9").has_value());
    EXPECT_EQ(sjis->FromUtf8("\xE6\x97\xA5"), std::string("\x93\xFA"));
}
