#include "filters/bilevel/CcittCodes.h"

#include <gtest/gtest.h>

namespace {

// Every code set is a complete-enough prefix code: no code starts another, and every run has one code.
void ExpectPrefixFree(const std::vector<CcittCode>& codes) {
    for (const CcittCode& a : codes) {
        for (const CcittCode& b : codes) {
            if (&a == &b || a.nLength > b.nLength) {
                continue;
            }
            EXPECT_NE(b.nCode >> (b.nLength - a.nLength), a.nCode) << a.nRun << " is a prefix of " << b.nRun;
        }
    }
}

TEST(CcittCodes, RunCodesArePrefixFreeAndCoverEveryRun) {
    for (const bool bBlack : {false, true}) {
        const std::vector<CcittCode>& codes = CcittRunCodes(bBlack);
        ASSERT_EQ(codes.size(), 64u + 27u + 13u);
        ExpectPrefixFree(codes);
        for (size_t i = 0; i < codes.size(); ++i) {
            const int nExpected = i < 64 ? static_cast<int>(i) : static_cast<int>(64 * (i - 63));
            EXPECT_EQ(codes[i].nRun, nExpected);
        }
        // No run code may begin like an EOL (eleven zeros and a one).
        for (const CcittCode& code : codes) {
            EXPECT_FALSE(code.nLength >= 11 && (code.nCode >> (code.nLength - 11)) == 0);
        }
    }
    ExpectPrefixFree(CcittModeCodes());
}

} // namespace
