/*
 * Checks that CutToCharacters shortens UTF-8 text to a number of characters without splitting one.
 */
#include "common/TextCut.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCut, CutsWholeCharactersOnly) {
    struct Case {
        const char* pszText;
        size_t nMax;
        const char* pszExpected;
    };
    // The limit counts characters, not bytes: with 2, the three bytes of the a and the accented
    // letter stay and the b goes.
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"ab", 3, "ab"},
        {"", 3, ""},
        {"abc", 0, ""},
        {"a\xC3\xA9"
         "b",
         2, "a\xC3\xA9"}, // two-byte character kept whole
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 2, "\xE6\x97\xA5\xE6\x9C\xAC"}, // three-byte characters
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},                            // four bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutToCharacters(c.pszText, c.nMax), c.pszExpected) << c.pszText << " / " << c.nMax;
}

} // namespace
