#include "filters/PIXFBMP/Rle8Coder.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

struct CodeCase {
    Bytes row;
    size_t nStride;
    Bytes coded;
};

TEST(Rle8Coder, CodesRowsOverTheirStride) {
    const CodeCase cases[] = {
        // the stride's extra pixels repeat the last one
        {{7, 7, 7, 7, 9}, 8, {4, 7, 4, 9, 0, 0}},
        {{1, 2, 3, 4, 5}, 8, {0, 4, 1, 2, 3, 4, 4, 5, 0, 0}},
        {{1, 2, 2, 2, 2, 2}, 8, {1, 1, 7, 2, 0, 0}},
        // runs of two or three join the literal bytes; a literal run of odd length is padded
        {{1, 2, 2, 3, 4, 4, 4, 4}, 8, {0, 4, 1, 2, 2, 3, 4, 4, 0, 0}},
        {{1, 2, 3, 5, 5, 5, 5, 5}, 8, {0, 3, 1, 2, 3, 0, 5, 5, 0, 0}},
        {{5, 6, 5, 6, 5, 6, 5, 6}, 8, {0, 8, 5, 6, 5, 6, 5, 6, 5, 6, 0, 0}},
        // one or two bytes before a long run are single pairs
        {{1, 2, 9, 9, 9, 9, 9, 9}, 8, {1, 1, 1, 2, 6, 9, 0, 0}},
    };
    Bytes coded;
    for (const CodeCase& c : cases) {
        EncodeRle8Row(c.row.data(), c.row.size(), c.nStride, false, coded);
        EXPECT_EQ(coded, c.coded) << testing::PrintToString(c.row);
    }
}

TEST(Rle8Coder, SplitsLongRunsAndLiteralsAt255) {
    Bytes coded;
    const Bytes same(300, 4);
    EncodeRle8Row(same.data(), same.size(), same.size(), false, coded);
    EXPECT_EQ(coded, (Bytes{255, 4, 45, 4, 0, 0}));

    // 257 bytes without a long run: one literal run of 255, then the last two as pairs
    Bytes varied(257);
    for (size_t i = 0; i < varied.size(); ++i) {
        varied[i] = static_cast<uint8_t>(i % 2);
    }
    EncodeRle8Row(varied.data(), varied.size(), varied.size(), true, coded);
    ASSERT_EQ(coded.size(), 2 + 255 + 1 + 4 + 2u);
    EXPECT_EQ(coded[0], 0);
    EXPECT_EQ(coded[1], 255);
    EXPECT_EQ(Bytes(coded.end() - 7, coded.end()), (Bytes{0, 1, 1, 1, 0, 0, 1}))
        << "pad byte, the two pairs, end of bitmap";

    // 258: 255 and a new literal run of three
    varied.push_back(9);
    EncodeRle8Row(varied.data(), varied.size(), varied.size(), false, coded);
    EXPECT_EQ(Bytes(coded.end() - 8, coded.end()), (Bytes{0, 3, 1, 0, 9, 0, 0, 0}));
}

TEST(Rle8Coder, DecodesWhatItCodes) {
    const Bytes row{3, 3, 3, 3, 3, 1, 2, 1, 8, 8, 0, 0, 0, 0, 0, 0, 5};
    Bytes coded;
    EncodeRle8Row(row.data(), row.size(), 20, false, coded);
    Bytes decoded(row.size(), 0xEE);
    CMemoryByteSource source(coded.data(), coded.size());
    ASSERT_TRUE(DecodeRle8Row(source, decoded.data(), decoded.size(), 20));
    EXPECT_EQ(decoded, row);
}

TEST(Rle8Coder, DecoderRefusesDeltasOverflowsAndCutRows) {
    const Bytes cases[] = {
        {0, 2, 1, 1, 0, 0},    // delta
        {5, 1, 0, 0},          // five pixels in a stride of four
        {0, 5, 1, 2, 3, 4, 5}, // literal run past the stride
        {2, 1, 0},             // no end code
        {0, 3, 1, 2, 3},       // odd literal run without its pad byte
    };
    for (const Bytes& coded : cases) {
        Bytes row(4);
        CMemoryByteSource source(coded.data(), coded.size());
        EXPECT_FALSE(DecodeRle8Row(source, row.data(), row.size(), 4)) << testing::PrintToString(coded);
    }
}

} // namespace
