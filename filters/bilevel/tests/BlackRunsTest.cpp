// Rows split into black runs and set again from them, across byte boundaries and with pad bits.

#include "filters/bilevel/BlackRuns.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TEST(BlackRuns, RowsRebuiltFromTheirRunsAreTheRowsWithoutPadBits) {
    std::mt19937 random(4242);
    std::vector<BlackRun> runs;
    for (int nRound = 0; nRound < 300; ++nRound) {
        const uint32_t nWidth = 1 + random() % 90;
        const size_t nBytes = (nWidth + 7) / 8;
        std::vector<uint8_t> row(nBytes);
        for (uint8_t& byte : row) {
            const unsigned nKind = random() % 3; // whole bytes of one colour, so that they are skipped
            byte = static_cast<uint8_t>(nKind == 0 ? 0x00 : nKind == 1 ? 0xFF : random());
        }
        FindBlackRuns(row.data(), nWidth, runs);
        std::vector<uint8_t> rebuilt(nBytes);
        uint32_t nLastEnd = 0;
        for (const BlackRun& run : runs) {
            ASSERT_LT(run.nStart, run.nEnd);
            ASSERT_LE(run.nEnd, nWidth);
            ASSERT_TRUE(run.nStart > nLastEnd || (nLastEnd == 0 && run.nStart == 0)) << "runs are apart";
            nLastEnd = run.nEnd;
            SetBlackPixels(rebuilt.data(), run.nStart, run.nEnd);
        }
        if (nWidth % 8 != 0) {
            row.back() &= static_cast<uint8_t>(0xFF << (8 - nWidth % 8));
        }
        ASSERT_EQ(rebuilt, row) << "width " << nWidth << " round " << nRound;
    }
}

} // namespace
