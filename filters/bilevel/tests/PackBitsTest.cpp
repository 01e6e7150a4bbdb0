/*
 * Checks PackBits rows in both directions against fixed byte sequences. Decoding cases cover runs,
 * literals, skipped bytes and input that is too long or too short. Encoding cases pin down how
 * bytes are split into runs and literals, and each result is decoded again to the same row.
 */
#include "filters/bilevel/PackBits.h"

#include "filters/testing/FilterTestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(PackBits, DecodesRowsAndRefusesRunsPastThem) {
    struct Case {
        Bytes coded;
        size_t nRowBytes;
        int32_t nCode;
        Bytes row;
    };
    // A count byte below 0x80 is followed by that many literals plus one, and one above 0x80
    // repeats the next byte 257 minus count times: 0xFE gives 257 - 254 = 3 copies. 0x80 yields
    // nothing and is skipped.
    const Case cases[] = {
        {{0xFE, 0xAA}, 3, 0, {0xAA, 0xAA, 0xAA}},
        {{0x80, 0x00, 0x55}, 1, 0, {0x55}},
        {{0x01, 0x10, 0x20, 0xFF, 0x30}, 4, 0, {0x10, 0x20, 0x30, 0x30}},
        {{0xFD, 0xAA}, 3, 106, {0, 0, 0}},       // four copies for three bytes
        {{0x03, 0x01, 0x02}, 3, 106, {0, 0, 0}}, // four literal bytes for three
        {{0x02, 0x01}, 3, 101, {0x01, 0, 0}},    // the input ends
    };
    for (const Case& c : cases) {
        Bytes row(c.nRowBytes + 2, 0); // two guard bytes past the row
        CTestBytes source(c.coded);
        EXPECT_EQ(DecodePackBitsRow(source, row.data(), c.nRowBytes), c.nCode)
            << testing::PrintToString(c.coded);
        EXPECT_EQ(Bytes(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(c.nRowBytes)), c.row);
        EXPECT_EQ(row[c.nRowBytes], 0) << "nothing written past the row";
    }
}

TEST(PackBits, EncodesByTheRunRules) {
    Bytes row300(300, 0x00);
    Bytes row130(129, 0xAA);
    row130.push_back(0x01);
    struct Case {
        Bytes row;
        Bytes coded;
    };
    // Runs stop at 128 copies, so 300 zeros become 128 + 128 + 44, and 257 - 44 = 213 is 0xD5. Of
    // the 129 bytes of 0xAA, the one left over joins 0x01 as a literal pair.
    const Case cases[] = {
        {{0x11, 0x11, 0x11, 0x22}, {0xFE, 0x11, 0x00, 0x22}},
        {{0xAA, 0xAA}, {0x01, 0xAA, 0xAA}},
        {row300, {0x81, 0x00, 0x81, 0x00, 0xD5, 0x00}},
        {row130, {0x81, 0xAA, 0x01, 0xAA, 0x01}},
        // two equal bytes start a run only when no literal byte waits, and never as the last two
        {{0x05, 0x05, 0x07, 0x08}, {0xFF, 0x05, 0x01, 0x07, 0x08}},
        {{0x01, 0x05, 0x05, 0x07, 0x07, 0x07}, {0x02, 0x01, 0x05, 0x05, 0xFE, 0x07}},
        {{0x01, 0x02, 0x03, 0x03}, {0x03, 0x01, 0x02, 0x03, 0x03}},
    };
    // Shared by the cases, so the comparison also requires the encoder to replace the old contents
    // instead of appending.
    Bytes coded;
    for (const Case& c : cases) {
        EncodePackBitsRow(c.row.data(), c.row.size(), coded);
        EXPECT_EQ(coded, c.coded) << testing::PrintToString(c.row);
        Bytes decoded(c.row.size());
        CTestBytes source(coded);
        EXPECT_EQ(DecodePackBitsRow(source, decoded.data(), decoded.size()), 0);
        EXPECT_EQ(decoded, c.row);
    }
}

TEST(PackBits, LongLiteralRowsSplitAt128) {
    Bytes row(200);
    for (size_t i = 0; i < row.size(); ++i) {
        row[i] = static_cast<uint8_t>(i);
    }
    Bytes coded;
    EncodePackBitsRow(row.data(), row.size(), coded);
    // 200 bytes split into 128 and 72 literals, each group with one count byte: 1 + 128 + 1 + 72 =
    // 202. The second count stands at index 129 and holds 72 - 1.
    ASSERT_EQ(coded.size(), 202u);
    EXPECT_EQ(coded[0], 127);
    EXPECT_EQ(coded[129], 71);
}

} // namespace
