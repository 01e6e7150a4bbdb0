/*
 * Checks the Sun run coding on single runs, on decoded rows and on encoded rows. The decoder and
 * the encoder both carry an open run from one row to the next, so one object must serve all rows
 * of an image in order. The encoder holds back its last run until Flush.
 */
#include "filters/PIXFSUN/SunRunCoder.h"

#include "filters/testing/FilterTestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(SunRunCoder, RunsAreWrittenByTheirLength) {
    struct Case {
        size_t nLength;
        uint8_t value;
        Bytes coded;
    };
    // A run is 0x80, its length less one, and the value. 300 is split into 256 and 44, hence FF
    // and 2B; two equal bytes stay plain, as the escape would take three.
    const Case cases[] = {
        {300, 9, {0x80, 0xFF, 0x09, 0x80, 0x2B, 0x09}},
        {2, 5, {0x05, 0x05}},
        {3, 5, {0x80, 0x02, 0x05}},
        {1, 128, {0x80, 0x00}},
        {2, 128, {0x80, 0x01, 0x80}},
        {256, 7, {0x80, 0xFF, 0x07}},
        {257, 7, {0x80, 0xFF, 0x07, 0x07}},
    };
    for (const Case& c : cases) {
        Bytes coded;
        PutSunRun(c.nLength, c.value, coded);
        EXPECT_EQ(coded, c.coded) << c.nLength << " x " << int{c.value};
    }
}

TEST(SunRunCoder, DecodesEscapesAndRunsAcrossRows) {
    // Five 7s, an escaped 128 and a 1. The first row uses up three of the 7s and leaves two for
    // the second.
    CTestBytes source({0x80, 0x04, 0x07, 0x80, 0x00, 0x01});
    CSunRunDecoder decoder;
    Bytes first(2);
    Bytes second(4);
    ASSERT_TRUE(decoder.DecodeRow(source, first.data(), 2, 3)); // a stride of 3, 2 kept
    ASSERT_TRUE(decoder.DecodeRow(source, second.data(), 4, 4));
    EXPECT_EQ(first, (Bytes{7, 7}));
    EXPECT_EQ(second, (Bytes{7, 7, 128, 1}));
    Bytes third(1);
    EXPECT_FALSE(decoder.DecodeRow(source, third.data(), 1, 1)) << "the data has ended";
}

TEST(SunRunCoder, RowsCodeIntoOneRunAcrossTheirEnds) {
    // Two white rows of a 1-bit image of width 20: a stride of 4, one run of 8 zero bytes.
    const Bytes row{0x00, 0x00, 0x00};
    CSunRunEncoder encoder;
    Bytes coded;
    encoder.EncodeRow(row.data(), 3, 4, coded);
    encoder.EncodeRow(row.data(), 3, 4, coded);
    EXPECT_TRUE(coded.empty()) << "the run stays open";
    encoder.Flush(coded);
    EXPECT_EQ(coded, (Bytes{0x80, 0x07, 0x00}));
    // The padding repeats the row's last data byte.
    const Bytes odd{0x11, 0x22, 0x33};
    coded.clear();
    CSunRunEncoder padded;
    padded.EncodeRow(odd.data(), 3, 4, coded);
    padded.Flush(coded);
    EXPECT_EQ(coded, (Bytes{0x11, 0x22, 0x33, 0x33}));
}

} // namespace
