// Row and span operations of the band buffers: runs at every bit offset, raster operations, keyed
// copies and fills.

#include "raster/tests/BandBytes.h"
#include "raster/tests/BandPixels.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

} // namespace

// Puts each run into a random row by two routes and compares the whole row, so a bit spilled
// beside the run fails just like a wrong pixel inside it.
TEST(BandBufferRows, RunsAtEveryOffsetKeepThePixelsAroundThem) {
    for (int nBits : {1, 8, 24}) {
        const auto pBand = NewBandBuffer(nBits);
        for (int32_t x = 0; x < 8; ++x)
            for (int32_t n = 1; n <= 20; ++n) {
                SCOPED_TRACE(std::to_string(nBits) + " bits at " + std::to_string(x) + " for " +
                             std::to_string(n));
                // Sized for 24 bits: the furthest run ends at 7 + 20 = 27, within the 32 pixels
                // that these 96 bytes hold.
                const Bytes before = RandomBytes(32 * 3, uint32_t(x * 100 + n));
                const Bytes src = RandomBytes(20 * 3, uint32_t(x * 1000 + n));
                Bytes viaSpan = before;
                Bytes viaPixels = before;
                // The ends come high first here and low first in GetRowSpan below; the higher one
                // is exclusive, so x = 3 and n = 5 covers pixels 3 to 7.
                ASSERT_EQ(pBand->PutRowSpan(viaSpan.data(), x + n, x, src.data()), 1); // either direction
                ASSERT_EQ(pBand->PutPixels(viaPixels.data(), x, src.data(), n), 1);
                for (int32_t c = 0; c < 32 * 3 * 8 / nBits; ++c) {
                    const uint32_t expected = c >= x && c < x + n ? PixelAt(src.data(), nBits, c - x)
                                                                  : PixelAt(before.data(), nBits, c);
                    ASSERT_EQ(PixelAt(viaSpan.data(), nBits, c), expected) << "pixel " << c;
                    ASSERT_EQ(PixelAt(viaPixels.data(), nBits, c), expected) << "pixel " << c;
                }
                Bytes got(20 * 3, 0);
                ASSERT_EQ(pBand->GetRowSpan(got.data(), before.data(), x, x + n), 1);
                for (int32_t c = 0; c < n; ++c)
                    ASSERT_EQ(PixelAt(got.data(), nBits, c), PixelAt(before.data(), nBits, x + c));
            }
        Bytes row(8, 0);
        EXPECT_EQ(pBand->PutRowSpan(row.data(), 3, 3, row.data()), 0);
        EXPECT_EQ(pBand->PutPixels(row.data(), 3, row.data(), 0), 0);
    }
}

TEST(BandBufferRows, JoinRunsPutsTheSecondRunRightBehindTheFirst) {
    for (int nBits : {1, 8, 24}) {
        const auto pBand = NewBandBuffer(nBits);
        // At 1 bit the second run starts on a byte edge after 0 or 8 pixels and inside a byte
        // after 3 or 13, where its bits have to be shifted.
        for (int32_t nA : {0, 3, 8, 13}) {
            SCOPED_TRACE(std::to_string(nBits) + " bits, first run " + std::to_string(nA));
            const Bytes a = RandomBytes(16 * 3, uint32_t(nA + 1));
            const Bytes b = RandomBytes(16 * 3, uint32_t(nA + 2));
            Bytes joined(32 * 3, 0);
            ASSERT_EQ(pBand->JoinRuns(joined.data(), nA ? a.data() : nullptr, nA, b.data(), 11), 1);
            for (int32_t c = 0; c < nA + 11; ++c)
                ASSERT_EQ(PixelAt(joined.data(), nBits, c),
                          c < nA ? PixelAt(a.data(), nBits, c) : PixelAt(b.data(), nBits, c - nA));
        }
        Bytes out(8);
        // A null first run is accepted with length 0, as above, but not with length 2. Two empty
        // runs also return 0.
        EXPECT_EQ(pBand->JoinRuns(out.data(), nullptr, 2, out.data(), 1), 0);
        EXPECT_EQ(pBand->JoinRuns(out.data(), nullptr, 0, nullptr, 0), 0);
    }
}

TEST(BandBufferRows, CopyPixelsShiftsARunToTheRowStart) {
    CMonoBandBuffer mono;
    const Bytes src = {0b10110011, 0b01011100, 0b11110000};
    // The limit 24 - nOffset keeps the run within the three source bytes. From offset 3, a run of
    // 8 joins 10011 and 010 and gives 0x9A.
    for (int32_t nOffset = 0; nOffset < 8; ++nOffset)
        for (int32_t n = 1; n <= 24 - nOffset; ++n) {
            Bytes dst(3, 0);
            ASSERT_EQ(mono.CopyPixels(dst.data(), src.data(), n, nOffset), 1);
            for (int32_t c = 0; c < n; ++c)
                ASSERT_EQ(PixelAt(dst.data(), 1, c), PixelAt(src.data(), 1, c + nOffset))
                    << nOffset << " " << n;
        }
    Bytes dst(3);
    EXPECT_EQ(mono.CopyPixels(dst.data(), src.data(), 4, 8), 0);
}

TEST(BandBufferRows, ReverseRowTurnsThePixelsRound) {
    for (int nBits : {1, 8, 24}) {
        const auto pBand = NewBandBuffer(nBits);
        for (int32_t n : {1, 2, 7, 8, 13, 33}) {
            // The row has its full stride, but only the first n pixels are compared, so the test
            // leaves open what happens to the padding.
            const Bytes before = RandomBytes(size_t(pBand->RowStride(n)), uint32_t(n));
            Bytes row = before;
            pBand->ReverseRow(row.data(), n);
            for (int32_t c = 0; c < n; ++c)
                ASSERT_EQ(PixelAt(row.data(), nBits, c), PixelAt(before.data(), nBits, n - 1 - c))
                    << nBits << " bits, " << n;
        }
    }
}

TEST(BandBufferRows, RasterOperationsCombineEveryBit) {
    using Op = void (CBandBuffer::*)(uint8_t*, const uint8_t*, int32_t) const;
    // With d = 1100 and s = 1010, "and" gives 1000, hence 0x88. The names that start with "not"
    // give the result of inverting d, combining, and inverting again: "not and" is ~(~d & s) =
    // 1101, the same 0xDD as "or not".
    const struct {
        const char* pszName;
        Op op;
        uint8_t result; // of d = 1100, s = 1010 in each nibble
    } cases[] = {
        {"and", &CBandBuffer::RowAnd, 0x88},        {"or", &CBandBuffer::RowOr, 0xEE},
        {"xor", &CBandBuffer::RowXor, 0x66},        {"not and", &CBandBuffer::RowNotAnd, 0xDD},
        {"not or", &CBandBuffer::RowNotOr, 0x44},   {"not xor", &CBandBuffer::RowNotXor, 0x66},
        {"and not", &CBandBuffer::RowAndNot, 0x44}, {"or not", &CBandBuffer::RowOrNot, 0xDD},
        {"xor not", &CBandBuffer::RowXorNot, 0x99},
    };
    CGrayBandBuffer grey;
    CMonoBandBuffer mono;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Bytes d(7, 0xCC);
        const Bytes s(7, 0xAA);
        (grey.*c.op)(d.data(), s.data(), 6); // word-wise, then byte-wise
        EXPECT_EQ(d, Bytes({c.result, c.result, c.result, c.result, c.result, c.result, 0xCC}));
        Bytes bits(2, 0xCC);
        (mono.*c.op)(bits.data(), s.data(), 12); // the tail bits are cleared
        // Twelve pixels fill the first byte and the high nibble of the second; the low nibble
        // becomes 0 and does not keep its old 0xC.
        EXPECT_EQ(bits, Bytes({c.result, uint8_t(c.result & 0xF0)}));
    }
    Bytes inverted(2, 0);
    mono.CopyInverted(inverted.data(), Bytes({0x0F, 0x00}).data(), 10);
    EXPECT_EQ(inverted, Bytes({0xF0, 0xC0}));
}

TEST(BandBufferRows, FillAndKeyedCopyByPixelWidth) {
    CColorBandBuffer colour;
    Bytes row(9, 0);
    colour.FillRow(row.data(), 0x112233, 3);
    EXPECT_EQ(row, Bytes({0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11}));
    // The key is the pixel read as a colour value, red in the low byte.
    const Bytes src = {0x33, 0x22, 0x11, 1, 2, 3, 0x11, 0x22, 0x33};
    Bytes dst(9, 0xEE);
    // The key 0x332211 matches the bytes 33 22 11, the opposite order to a FillRow value. Read
    // like a fill value, it would skip the last pixel instead of the first.
    colour.CopyKeyed(dst.data(), src.data(), 3, 0x332211);
    EXPECT_EQ(dst, Bytes({0xEE, 0xEE, 0xEE, 1, 2, 3, 0x11, 0x22, 0x33}));

    CGrayBandBuffer grey;
    Bytes greyRow(5, 0);
    grey.FillRow(greyRow.data(), 0x1AB, 4);
    EXPECT_EQ(greyRow, Bytes({0xAB, 0xAB, 0xAB, 0xAB, 0}));
    Bytes greyDst(4, 9);
    grey.CopyKeyed(greyDst.data(), Bytes({1, 7, 2, 7}).data(), 4, 0x107);
    EXPECT_EQ(greyDst, Bytes({1, 9, 2, 9}));

    CMonoBandBuffer mono;
    Bytes monoRow(3, 0x55);
    // A mono fill writes whole bytes: 12 pixels set all 16 bits of two bytes, including the four
    // behind the run, and leave the third byte alone.
    mono.FillRow(monoRow.data(), 1, 12);
    EXPECT_EQ(monoRow, Bytes({0xFF, 0xFF, 0x55}));
    Bytes keepBlack = {0xF0};
    // Source pixels equal to the key leave the destination as it is. Key 1 thus amounts to 0xF0 &
    // 0x3C = 0x30, and key 0 below to 0xF0 | 0x3C = 0xFC.
    mono.CopyKeyed(keepBlack.data(), Bytes({0x3C}).data(), 8, 1);
    EXPECT_EQ(keepBlack[0], 0x30);
    Bytes keepWhite = {0xF0};
    mono.CopyKeyed(keepWhite.data(), Bytes({0x3C}).data(), 8, 0);
    EXPECT_EQ(keepWhite[0], 0xFC);
}
