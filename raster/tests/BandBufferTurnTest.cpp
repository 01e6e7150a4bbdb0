// Quarter and half turns of bands of every pixel width against a naive map of the turn, on the way
// out of the store (BeginRead) and in place (Rotate).

#include "raster/tests/BandBytes.h"
#include "raster/tests/BandPixels.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The block expected after a turn: nWidth counts pixels, nStride counts bytes, and the rows lie in
// bytes one after another.
struct TurnedBlock {
    int32_t nRows;
    int32_t nWidth;
    int32_t nStride;
    Bytes bytes;
};

// The source memory row and pixel of each destination pixel.
TurnedBlock NaiveTurn(const Bytes& src, int nBits, int32_t w, int32_t h, int32_t nSrcStride, int nAngle,
                      const CBandBuffer& band) {
    TurnedBlock out;
    const bool bQuarter = nAngle == 90 || nAngle == 270;
    out.nRows = bQuarter ? w : h;
    out.nWidth = bQuarter ? h : w;
    out.nStride = band.RowStride(out.nWidth);
    // Zeroed first, because the loop sets only nWidth pixels per row and the padding has to stay
    // zero.
    out.bytes.assign(size_t(out.nRows) * size_t(out.nStride), 0);
    for (int32_t r = 0; r < out.nRows; ++r)
        for (int32_t c = 0; c < out.nWidth; ++c) {
            int32_t m = r;
            int32_t x = c;
            // At 90 degrees, destination row r is source column r read from the last memory row
            // up; at 270 it is column w - 1 - r read from the first row down. With w = 3 and h =
            // 2, the first row at 90 degrees is pixel 0 of row 1, then pixel 0 of row 0.
            if (nAngle == 90) {
                m = h - 1 - c;
                x = r;
            } else if (nAngle == 180) {
                m = h - 1 - r;
                x = w - 1 - c;
            } else if (nAngle == 270) {
                m = c;
                x = w - 1 - r;
            }
            SetPixelAt(&out.bytes[size_t(r) * size_t(out.nStride)], nBits, c,
                       PixelAt(&src[size_t(m) * size_t(nSrcStride)], nBits, x));
        }
    return out;
}

// A closed band of random pixels (padding too) in memory order.
Bytes FillBand(CBandBuffer& band, int32_t w, int32_t h, uint32_t nSeed) {
    band.BeginWrite({0, 0, w, h}, 0, true);
    Bytes block = RandomBytes(size_t(h) * size_t(band.Stride()), nSeed);
    EXPECT_EQ(band.WriteRows(block.data(), h), h);
    band.End(true);
    return block;
}

// Everything the open band delivers, in memory order.
Bytes ReadAll(CBandBuffer& band) {
    Bytes all(size_t(band.ReadRowCount()) * size_t(band.ReadStride()));
    for (int32_t r = 0; r < band.ReadRowCount(); ++r)
        EXPECT_EQ(band.ReadRows(&all[size_t(r) * size_t(band.ReadStride())], 1), 1);
    // Once the rows are used up, a further read must return 0. The band stays open, so the caller
    // has to end it.
    EXPECT_EQ(band.ReadRows(all.data(), 1), 0);
    return all;
}

// Pixels equal and, for a turn, nothing but zeros after them.
void ExpectSameBlock(const TurnedBlock& expected, const Bytes& actual, int nBits, bool bTurned) {
    // The size is checked before the loops index into actual. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.bytes.size());
    for (int32_t r = 0; r < expected.nRows; ++r) {
        const uint8_t* pActual = &actual[size_t(r) * size_t(expected.nStride)];
        const uint8_t* pExpected = &expected.bytes[size_t(r) * size_t(expected.nStride)];
        for (int32_t c = 0; c < expected.nWidth; ++c)
            ASSERT_EQ(PixelAt(pActual, nBits, c), PixelAt(pExpected, nBits, c))
                << "row " << r << " pixel " << c;
        // A plain read hands back the band's random padding, so only turned rows are held to zero
        // padding.
        if (bTurned) {
            ASSERT_TRUE(PaddingIsZero(pActual, nBits, expected.nWidth, expected.nStride)) << "row " << r;
        }
    }
}

} // namespace

TEST(BandBufferTurns, ReadingAndRotatingMatchTheNaiveMapAtRandomSizes) {
    // The seed is fixed, so a failing size and its pixels come up again on each run with the same
    // standard library.
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int32_t> side(1, 600);
    for (int nBits : {1, 8, 24})
        for (int nTrial = 0; nTrial < 6; ++nTrial) {
            // Small sides show the tile edges; large ones the column groups.
            const int32_t w = nTrial < 2 ? 1 + nTrial * 16 : side(rng);
            const int32_t h = nTrial < 2 ? 7 + nTrial : side(rng);
            for (int nAngle : {0, 90, 180, 270}) {
                SCOPED_TRACE(std::to_string(nBits) + " bits, " + std::to_string(w) + " x " +
                             std::to_string(h) + ", " + std::to_string(nAngle));
                // Each angle gets its own band, since Rotate below changes the stored pixels and
                // the rectangle.
                auto pBand = NewBandBuffer(nBits);
                const Bytes src = FillBand(*pBand, w, h, uint32_t(rng()));
                const TurnedBlock expected = NaiveTurn(src, nBits, w, h, pBand->Stride(), nAngle, *pBand);

                ASSERT_EQ(pBand->BeginRead(nAngle, true), 1);
                ASSERT_EQ(pBand->ReadRowCount(), expected.nRows);
                ASSERT_EQ(pBand->ReadStride(), expected.nStride);
                ExpectSameBlock(expected, ReadAll(*pBand), nBits, nAngle != 0);
                pBand->End(true);
                if (nAngle == 0)
                    continue;

                // Reading at an angle has left the store unturned, so Rotate starts from src and
                // must arrive at the same expected block. The given point becomes the new top left
                // corner, and quarter turns swap width and height.
                ASSERT_EQ(pBand->Rotate(nAngle, {5, 6}), 1);
                EXPECT_EQ(pBand->Rect(), (CDeviceRect{5, 6, 5 + expected.nWidth, 6 + expected.nRows}));
                ASSERT_EQ(pBand->BeginRead(0, true), 1);
                ExpectSameBlock(expected, ReadAll(*pBand), nBits, true);
                pBand->End(true);
            }
        }
}

TEST(BandBufferTurns, ReadingBottomUpDeliversTheLastMemoryRowFirst) {
    CGrayBandBuffer band;
    const Bytes src = FillBand(band, 4, 3, 5);
    ASSERT_EQ(band.BeginRead(0, false), 1);
    Bytes row(4);
    // Memory row 2 has to come first, which is bytes 8 to 11 of src.
    for (int32_t m = 2; m >= 0; --m) {
        ASSERT_EQ(band.ReadRows(row.data(), 1), 1);
        EXPECT_EQ(row, Bytes(src.begin() + 4 * m, src.begin() + 4 * m + 4));
    }
}

TEST(BandBufferTurns, OtherAnglesReadAsZeroAndRotateRefusesThem) {
    CGrayBandBuffer band;
    const Bytes src = FillBand(band, 3, 20, 6);
    ASSERT_EQ(band.BeginRead(90, true), 1);
    EXPECT_EQ(band.ReadRowCount(), 3);
    EXPECT_EQ(band.ReadStride(), 20);
    band.End(true);
    // At 45 the row count is 20 again and the bytes equal src, padding included, so nothing
    // carries over from the quarter turn read just before.
    ASSERT_EQ(band.BeginRead(45, true), 1);
    EXPECT_EQ(band.ReadRowCount(), 20);
    EXPECT_EQ(ReadAll(band), src);
    band.End(true);
    EXPECT_EQ(band.Rotate(45, {0, 0}), 0);
    EXPECT_EQ(band.Rect(), (CDeviceRect{0, 0, 3, 20}));
}

TEST(BandBufferTurns, TilesTurnByTheirTables) {
    CMonoBandBuffer::Tile ink;
    ink.fill(0xFF);
    EXPECT_EQ(CMonoBandBuffer::RotateTile90(ink), ink);
    EXPECT_EQ(CMonoBandBuffer::RotateTile270(ink), ink);
    CMonoBandBuffer::Tile dot{};
    dot[0] = 0x80;
    CMonoBandBuffer::Tile expected90{};
    expected90[0] = 0x01;
    CMonoBandBuffer::Tile expected270{};
    expected270[15] = 0x80;
    // This agrees with NaiveTurn for 16 pixels by 8 rows: the first pixel goes to row 0, c = h - 1
    // = 7 at 90 degrees (bit 0x01), and to row w - 1 = 15, c = 0 at 270 (bit 0x80).
    EXPECT_EQ(CMonoBandBuffer::RotateTile90(dot), expected90);
    EXPECT_EQ(CMonoBandBuffer::RotateTile270(dot), expected270);
}
