/*
 * Checks the band codecs in three ways: exact streams for small blocks, round trips over many
 * widths and contents, and damaged streams that must be turned down. Blocks mostly go through
 * EncodeBlock and DecodeBlock, which each create their own codec, so only the stream and the
 * block's dimensions pass from one side to the other. Both helpers answer a failure with an empty
 * vector, and the tests rely on this to tell failure from data. The decoder is told the
 * dimensions, and where a stream carries its own, the two have to agree.
 */
#include "raster/BandCodec.h"

#include "raster/RowCodec.h"
#include "raster/tests/BandBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// nRowBytes is the full row with its padding, so it can exceed what nWidth pixels need, as in the
// case of 3 pixels in 4 bytes.
struct ExactCase {
    std::string strName;
    uint32_t nKind;
    Bytes block;
    int32_t nRows, nWidth, nRowBytes;
    Bytes expected;
};

Bytes Repeated(size_t n, uint8_t v) {
    return Bytes(n, v);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A 64-pixel 1-bit row with a few black runs: its run code is far shorter than the row.
Bytes LineArtRow() {
    Bytes row(8, 0);
    // Bytes 1 and 2 form one run of 8 black pixels, 12 to 19, across a byte edge; byte 5 adds the
    // single pixels 40 and 47.
    row[1] = 0x0F;
    row[2] = 0xF0;
    row[5] = 0x81;
    return row;
}

} // namespace

TEST(BandCodec, EncodesTheKnownStreams) {
    const Bytes lineArt = LineArtRow();
    const Bytes lineArtCode = EncodeBlock(1, lineArt, 1, 64, 8);
    ASSERT_GE(lineArtCode.size(), 6u);
    // Header, the row's run code, then whatever the case adds before the end-of-data code.
    const Bytes runCode(lineArtCode.begin() + 4, lineArtCode.end() - 1);
    Bytes blackFirst(8, 0);
    blackFirst[0] = 0x80;

    // Kind 2 literals begin with 0 and a count of at least 3, because 0 1 ends the block and 0 2
    // is a delta; one or two lone pixels therefore become runs of one. Its runs stop at 255, so
    // 300 is 255 + 45 (0x2D). In PackBits a control byte c above 128 repeats 257 - c times: 0x81
    // gives 128 and 0xD5 gives 44, and 128 + 128 + 44 = 300.
    const std::vector<ExactCase> cases = {
        {"all white 512 x 512", 1, Bytes(512 * 64, 0), 512, 512, 64, {0x02, 0x00, 0x02, 0x00, 0x00, 0x02}},
        {"row starting black", 1, blackFirst, 1, 64, 8, {0x00, 0x01, 0x00, 0x40, 0x07, 0x80, 0x00, 0x02}},
        {"one repeat", 1, Concat({lineArt, lineArt}), 2, 64, 8,
         Concat({{0x00, 0x02, 0x00, 0x40}, runCode, {0x04, 0x02}})},
        {"two repeats", 1, Concat({lineArt, lineArt, lineArt}), 3, 64, 8,
         Concat({{0x00, 0x03, 0x00, 0x40}, runCode, {0x03, 0x02, 0x02}})},
        {"trailing white copies left to the end code", 1, Concat({lineArt, Bytes(8, 0), Bytes(8, 0)}), 3, 64,
         8, Concat({{0x00, 0x03, 0x00, 0x40}, runCode, {0x00, 0x02}})},
        {"incompressible row as a literal",
         1,
         {0xAA, 0x55, 0xAA, 0x55},
         1,
         32,
         4,
         {0x00, 0x01, 0x00, 0x20, 0x05, 0x04, 0xAA, 0x55, 0xAA, 0x55, 0x00, 0x02}},
        {"run of four", 2, {7, 7, 7, 7}, 1, 4, 4, {0x04, 7, 0x00, 0x01}},
        {"four literals", 2, {1, 2, 3, 4}, 1, 4, 4, {0x00, 0x04, 1, 2, 3, 4, 0x00, 0x01}},
        {"odd literal padded, then a run",
         2,
         {1, 2, 3, 4, 5, 9, 9, 9, 9, 9, 9, 9},
         1,
         12,
         12,
         {0x00, 0x05, 1, 2, 3, 4, 5, 0x00, 0x07, 9, 0x00, 0x01}},
        {"one or two literals as single runs",
         2,
         {1, 2, 2, 2, 2, 3, 4, 5, 5, 5, 5, 5},
         1,
         12,
         12,
         {0x01, 1, 0x04, 2, 0x01, 3, 0x01, 4, 0x05, 5, 0x00, 0x01}},
        {"padding repeats the last pixel", 2, {1, 1, 2, 0x99}, 1, 3, 4, {0x00, 0x04, 1, 1, 2, 2, 0x00, 0x01}},
        {"rows end with 0 0 and the last with 0 1",
         2,
         {6, 6, 6, 6, 8, 8, 8, 8},
         2,
         4,
         4,
         {0x04, 6, 0x00, 0x00, 0x04, 8, 0x00, 0x01}},
        {"runs cut at 255", 2, Repeated(300, 0x33), 1, 300, 300, {0xFF, 0x33, 0x2D, 0x33, 0x00, 0x01}},
        {"PackBits run of 300", 3, Repeated(300, 0x41), 1, 300, 300, {0x81, 0x41, 0x81, 0x41, 0xD5, 0x41}},
        {"PackBits pair inside a literal", 3, {1, 2, 2, 3}, 1, 4, 4, {0x03, 1, 2, 2, 3}},
        {"PackBits pair at a literal's start", 3, {2, 2, 3, 4}, 1, 4, 4, {0xFF, 2, 0x01, 3, 4}},
        {"PackBits run of three breaks a literal",
         3,
         {1, 5, 5, 5, 6, 7, 8, 9},
         1,
         8,
         8,
         {0x00, 1, 0xFE, 5, 0x03, 6, 7, 8, 9}},
        {"raw", 0, {1, 2, 3, 4}, 1, 1, 4, {1, 2, 3, 4}},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.strName);
        EXPECT_EQ(EncodeBlock(c.nKind, c.block, c.nRows, c.nWidth, c.nRowBytes), c.expected);
        // Comparing sizes is enough to tell success from the empty result of a failure. The
        // padding case could not return its block unchanged, as its 0x99 is not in the stream.
        EXPECT_EQ(DecodeBlock(c.nKind, c.expected, c.nRows, c.nWidth, c.nRowBytes).size(), c.block.size());
    }
}

TEST(BandCodec, RefusesWhatItCannotCode) {
    CRowCodec rowCodec;
    Bytes out(rowCodec.MaxEncodedSize(1, 6));
    const Bytes row(6, 0);
    EXPECT_EQ(rowCodec.Encode(out, row.data(), 1, 48, 6), 0u); // rows of 6 bytes are no band's stride
    EXPECT_EQ(EncodeBlock(2, {}, 0, 4, 4), Bytes());
    EXPECT_EQ(EncodeBlock(3, {}, 0, 4, 4), Bytes());
    EXPECT_EQ(EncodeBlock(4, {}, 0, 4, 12), Bytes());
    // An unknown kind gives null, so EncodeBlock and DecodeBlock, which use the codec at once,
    // need a known one. 258 is 0x102, with the known kind 2 in its low byte.
    EXPECT_EQ(CreateBandCodec(5), nullptr);
    EXPECT_NE(CreateBandCodec(258), nullptr); // only the low byte names the codec
}

namespace {

struct RoundTripKind {
    uint32_t nKind;
    int nBitsPerPixel;
    bool bKeepsPadding; // the codec gives back the padding bytes as well
};

int32_t StrideOf(int32_t nWidth, int nBits) {
    // Rounds up to whole 32-bit words: 33 pixels at 1 bit give 64 / 32 * 4 = 8 bytes, and 7 pixels
    // at 24 bits give 24.
    return (nWidth * nBits + 31) / 32 * 4;
}

} // namespace

TEST(BandCodec, EveryCodecGivesBackItsRowsAtEveryWidth) {
    const RoundTripKind kinds[] = {{0, 24, true}, {1, 1, true}, {2, 8, false}, {3, 8, true}, {4, 24, false}};
    const int32_t widths[] = {1, 7, 8, 31, 33, 511, 512};
    uint32_t nSeed = 1;
    for (const RoundTripKind& kind : kinds)
        for (int32_t nWidth : widths)
            for (int nContent = 0; nContent < 3; ++nContent) {
                SCOPED_TRACE("kind " + std::to_string(kind.nKind) + " width " + std::to_string(nWidth) +
                             " content " + std::to_string(nContent));
                const int32_t nRows = 13;
                const int32_t nStride = StrideOf(nWidth, kind.nBitsPerPixel);
                const int32_t nDataBytes = (nWidth * kind.nBitsPerPixel + 7) / 8;
                Bytes block = RandomBytes(size_t(nRows) * size_t(nStride), nSeed++);
                // r / 4 keeps up to four rows alike and i / 5 makes runs of five equal bytes: rows
                // 0 to 3 are 0xFF in bytes 0 to 4, 15 to 19 and so on, as far as the stride
                // reaches.
                if (nContent == 1) // line art: long runs, repeated rows
                    for (int32_t r = 0; r < nRows; ++r)
                        for (int32_t i = 0; i < nStride; ++i)
                            block[size_t(r * nStride + i)] = (r / 4 + i / 5) % 3 == 0 ? 0xFF : 0x00;
                if (nContent == 2) // one colour
                    std::fill(block.begin(), block.end(), 0x00);
                const Bytes stream = EncodeBlock(kind.nKind, block, nRows, nWidth, nStride);
                ASSERT_FALSE(stream.empty());
                const Bytes back = DecodeBlock(kind.nKind, stream, nRows, nWidth, nStride);
                ASSERT_EQ(back.size(), block.size());
                for (int32_t r = 0; r < nRows; ++r) {
                    // Seven 24-bit pixels take 21 of 24 bytes; a codec that does not keep the
                    // padding is compared over those 21 only.
                    const size_t nCompared = size_t(kind.bKeepsPadding ? nStride : nDataBytes);
                    ASSERT_TRUE(std::equal(block.begin() + r * nStride,
                                           block.begin() + r * nStride + nCompared,
                                           back.begin() + r * nStride))
                        << "row " << r;
                }
            }
}

TEST(BandCodec, PngGrowsItsBufferForABandThatDoesNotCompress) {
    const int32_t nWidth = 512;
    const int32_t nRows = 512;
    const Bytes noise = RandomBytes(size_t(nRows) * nWidth * 3, 99);
    const Bytes stream = EncodeBlock(4, noise, nRows, nWidth, nWidth * 3);
    // For PNG the maximum is a starting size and no upper limit: Encode gets the vector itself and
    // can enlarge it.
    EXPECT_GT(stream.size(), CreateBandCodec(4)->MaxEncodedSize(nRows, nWidth * 3));
    EXPECT_EQ(DecodeBlock(4, stream, nRows, nWidth, nWidth * 3), noise);
}

namespace {

struct DamagedCase {
    std::string strName;
    uint32_t nKind;
    Bytes stream;
    int32_t nRows, nWidth, nRowBytes;
};

} // namespace

TEST(BandCodec, DamagedStreamsFailInsideTheirBuffers) {
    // This stream is intact and fails only through the dimensions given with it. Width 3 has the
    // same 12-byte stride as width 4, so only the width stored in the PNG can show the mismatch.
    const Bytes png = EncodeBlock(4, Bytes(8 * 12, 0x40), 8, 4, 12);
    const Bytes pngCut(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    // The limits are small enough to check by hand: a header of 3 rows for a band of 2, a run of 5
    // in a row of 4 pixels, or 0x81 asking for 128 bytes in a block of 4.
    const std::vector<DamagedCase> cases = {
        {"row codec: other row count", 1, {0x00, 0x03, 0x00, 0x20, 0x02}, 2, 32, 4},
        {"row codec: other row size", 1, {0x00, 0x01, 0x00, 0x40, 0x02}, 1, 32, 4},
        {"row codec: invalid code", 1, {0x00, 0x01, 0x00, 0x20, 0x06}, 1, 32, 4},
        {"row codec: stream ends inside a row", 1, {0x00, 0x02, 0x00, 0x20, 0x00}, 2, 32, 4},
        {"row codec: run past the row", 1, {0x00, 0x01, 0x00, 0x20, 0x40, 0xFF, 0x00, 0x02}, 1, 32, 4},
        {"row codec: repeat past the rows", 1, {0x00, 0x02, 0x00, 0x20, 0x00, 0x03, 0x05, 0x02}, 2, 32, 4},
        {"row codec: literal past the row",
         1,
         {0x00, 0x01, 0x00, 0x20, 0x05, 0x05, 1, 2, 3, 4, 5, 0x00},
         1,
         32,
         4},
        {"run-length: delta code", 2, {0x00, 0x02, 0x01, 0x01}, 1, 4, 4},
        {"run-length: run past the row", 2, {0x05, 0x01, 0x00, 0x01}, 1, 4, 4},
        {"run-length: literal past the row", 2, {0x00, 0x05, 1, 2, 3, 4, 5, 0, 0x00, 0x01}, 1, 4, 4},
        {"run-length: row left short", 2, {0x03, 0x01, 0x00, 0x01}, 1, 4, 4},
        {"run-length: literal cut short", 2, {0x00, 0x04, 1, 2}, 1, 4, 4},
        {"run-length: no end of row", 2, {0x04, 0x01}, 1, 4, 4},
        {"run-length: bytes after the last row", 2, {0x04, 0x01, 0x00, 0x01, 0x04, 0x01}, 1, 4, 4},
        {"PackBits: repeat past the block", 3, {0x81, 0x41}, 1, 4, 4},
        {"PackBits: literal past the block", 3, {0x05, 1, 2, 3, 4, 5, 6}, 1, 4, 4},
        {"PackBits: literal cut short", 3, {0x03, 1, 2}, 1, 4, 4},
        {"PNG: more rows than the band", 4, png, 7, 4, 12},
        {"PNG: fewer rows than the band", 4, png, 9, 4, 12},
        {"PNG: another width", 4, png, 8, 3, 12},
        {"PNG: cut short", 4, pngCut, 8, 4, 12},
        {"raw: longer than the block", 0, Bytes(17, 1), 1, 4, 16},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.strName);
        EXPECT_EQ(DecodeBlock(c.nKind, c.stream, c.nRows, c.nWidth, c.nRowBytes), Bytes());
    }
}
