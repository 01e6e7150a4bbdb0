#include "raster/tests/BandBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

struct RowCase {
    std::string strName;
    Bytes row;
    Bytes expected; // the whole stream of the one-row block
};

Bytes WithBytes(size_t nSize, std::initializer_list<std::pair<size_t, uint8_t>> set) {
    Bytes row(nSize, 0);
    for (const auto& [nAt, value] : set)
        row[nAt] = value;
    return row;
}

} // namespace

// The row codec reads rows a word at a time and stops coding a row once it cannot shrink: runs
// across a word's edge, a row's last partial word and a code just short of the row's size.
TEST(RowCodec, RunsAtWordEdgesAndTheLiteralThreshold) {
    const Bytes literal = {0x0F, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
    const std::vector<RowCase> cases = {
        {"black pair across the word edge",
         WithBytes(16, {{7, 0x01}, {8, 0x80}}),
         {0x00, 0x01, 0x00, 0x80, 0x3E, 0x90, 0x00, 0x02}},
        {"black from the second word on",
         WithBytes(
             16,
             {{8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0xFF}, {13, 0xFF}, {14, 0xFF}, {15, 0xFF}}),
         {0x00, 0x01, 0x00, 0x80, 0x3F, 0x3F, 0x00, 0x02}},
        {"last pixel of a 96-pixel row",
         WithBytes(12, {{11, 0x01}}),
         {0x00, 0x01, 0x00, 0x60, 0x41, 0xE8, 0x00, 0x02}},
        {"code of five bytes in an eight-byte row",
         {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF},
         {0x00, 0x01, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x02}},
        {"code of six bytes sent as literal bytes",
         literal,
         {0x00, 0x01, 0x00, 0x40, 0x05, 0x08, 0x0F, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x02}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.strName);
        const int32_t nRowBytes = int32_t(c.row.size());
        EXPECT_EQ(EncodeBlock(1, c.row, 1, nRowBytes * 8, nRowBytes), c.expected);
        EXPECT_EQ(DecodeBlock(1, c.expected, 1, nRowBytes * 8, nRowBytes), c.row);
    }
}
