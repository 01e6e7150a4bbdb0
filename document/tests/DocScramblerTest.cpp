#include "document/DocScrambler.h"

#include "document/CardHeaders.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>

namespace {

using Area = std::array<uint8_t, CDocScrambler::kAreaSize>;

Area RandomBytes(std::mt19937& random) {
    Area bytes;
    std::generate(bytes.begin(), bytes.end(), [&random] { return static_cast<uint8_t>(random()); });
    return bytes;
}

} // namespace

// Every row of the table is met: by the area's first byte for a partial area, by the last source
// byte, which lands on that first byte, for a full one. A row that repeated or skipped a position
// would lose a byte here.
TEST(DocScrambler, GatherTakesBackWhatScatterPutForEveryRowAndLength) {
    std::mt19937 random(1106);
    for (int n = 0; n <= 16; ++n) {
        for (uint8_t nRow = 0; nRow < 16; ++nRow) {
            Area area = RandomBytes(random);
            Area source = RandomBytes(random);
            area[0] = static_cast<uint8_t>((area[0] & 0xF0) | nRow);
            // Another row than the area's, which a full area overwrites.
            source[15] = static_cast<uint8_t>((source[15] & 0xF0) | ((nRow + 7) & 0x0F));
            ASSERT_TRUE(CDocScrambler::Scatter(area, source.data(), n));
            Area gathered{};
            ASSERT_TRUE(CDocScrambler::Gather(area, gathered.data(), n));
            EXPECT_TRUE(std::equal(source.begin(), source.begin() + n, gathered.begin()))
                << "n " << n << ", row " << int{nRow};
        }
    }
}

TEST(DocScrambler, LengthsOutsideTheAreaChangeNothing) {
    std::mt19937 random(7);
    const Area before = RandomBytes(random);
    const std::array<uint8_t, 17> source{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (const int n : {17, 0, -1}) {
        Area area = before;
        EXPECT_EQ(CDocScrambler::Scatter(area, source.data(), n), n <= 16) << n;
        EXPECT_EQ(area, before) << n;
        std::array<uint8_t, 17> destination{};
        EXPECT_EQ(CDocScrambler::Gather(area, destination.data(), n), n <= 16) << n;
        EXPECT_EQ(destination, (std::array<uint8_t, 17>{})) << n;
    }
}

TEST(CardHeaders, TheJobHeaderKeepsItsFieldsAndHidesSixteenZeros) {
    CPlotWriter::SdJobHeader jobHeader{};
    for (size_t i = 0; i < jobHeader.size(); ++i)
        jobHeader[i] = static_cast<uint8_t>(0x80 + i);
    uint32_t nCarry = 0;
    for (int nRun = 0; nRun < 8; ++nRun) {
        CardHeader second;
        BuildCardJobHeader(second, jobHeader, nCarry);
        EXPECT_TRUE(std::equal(jobHeader.begin(), jobHeader.begin() + 36, second.begin()));
        EXPECT_EQ(second[kCardScrambleFlag] & 1, 1);
        Area hidden;
        hidden.fill(0xFF);
        ASSERT_TRUE(CDocScrambler::Gather(
            std::span<const uint8_t, 16>(second.data() + kCardProtectedArea, 16), hidden.data(), 16));
        EXPECT_EQ(hidden, Area{});
    }
}

TEST(CardHeaders, TheFirstHeaderCopiesTheMagicAndTheDocumentsFourWords) {
    CardHeader docHeader{};
    for (size_t i = 0; i < docHeader.size(); ++i)
        docHeader[i] = static_cast<uint8_t>(i);
    uint32_t nCarry = 0;
    CardHeader first;
    BuildCardHeader(first, docHeader, nCarry);
    EXPECT_EQ(std::string(first.begin(), first.begin() + 16), "QUORVANE PRT&CUT");
    EXPECT_TRUE(std::equal(docHeader.begin() + 16, docHeader.begin() + 32, first.begin() + 16));
}

// Both headers of one file are filled within the same second; only the carry tells them apart.
TEST(CardHeaders, TheCarryOfOneFillChangesTheNext) {
    std::array<uint8_t, 97> first{};
    uint32_t nCarry = 0;
    FillRandom(first.data(), first.size(), &nCarry);
    for (size_t i = 0; i + 1 < 96; i += 2)
        EXPECT_LE(first[i + 1], 0x7F) << "15-bit values only";
    EXPECT_EQ(nCarry, static_cast<uint32_t>(first[94] | first[95] << 8));
    if (nCarry == 0)
        GTEST_SKIP() << "a zero carry leaves the seed as it was";
    std::array<uint8_t, 97> second{};
    FillRandom(second.data(), second.size(), &nCarry);
    EXPECT_NE(first, second);
}
