// Opening, filling and closing bands, and the whole-band operations.

#include "raster/TempFileBandStore.h"
#include "raster/tests/BandBytes.h"
#include "raster/tests/BandPixels.h"
#include "raster/tests/TileStoreFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// Rows of a closed band, top row first, as the pixels of each.
std::vector<std::vector<uint32_t>> PixelsOf(CBandBuffer& band, int nBits) {
    std::vector<std::vector<uint32_t>> rows;
    Bytes row(size_t(band.Stride()));
    for (int32_t r = 0; r < band.Height(); ++r) {
        // A failed read is reported here but does not stop the loop, so a comparison in the
        // calling test may fail as well.
        EXPECT_EQ(band.ReadSpan(row.data(), r, 0, band.Width()), 1);
        std::vector<uint32_t> pixels;
        for (int32_t c = 0; c < band.Width(); ++c)
            pixels.push_back(PixelAt(row.data(), nBits, c));
        rows.push_back(pixels);
    }
    return rows;
}

// A closed band of random pixels written top row first, bottom-up.
void FillRandom(CBandBuffer& band, int32_t w, int32_t h, uint32_t nSeed, uint32_t nKind = 0) {
    band.BeginWrite({0, 0, w, h}, nKind, false);
    const Bytes rows = RandomBytes(size_t(h) * size_t(band.Stride()), nSeed);
    // A fatal assertion in a helper returns from the helper only; the calling test goes on with a
    // band that was not closed.
    ASSERT_EQ(band.WriteRows(rows.data(), h), h);
    band.End(true);
}

} // namespace

// Both bands are 4 x 4 and receive three rows, so the fill direction alone decides between a final
// height of 3 and one of 4.
TEST(BandBuffer, ABottomUpBandShrinksToTheRowsWrittenAndATopDownOneKeepsItsHeight) {
    const Bytes rows = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    CGrayBandBuffer bottomUp;
    bottomUp.BeginWrite({0, 0, 4, 4}, 2, false);
    // One row per call, so the height must come from the running row count and not from a single
    // write.
    for (int r = 0; r < 3; ++r)
        ASSERT_EQ(bottomUp.WriteRows(&rows[size_t(r) * 4], 1), 1);
    bottomUp.End(true);
    EXPECT_EQ(bottomUp.Height(), 3);
    // Reading in the same direction as the write must return the rows in the order they were
    // handed over.
    ASSERT_EQ(bottomUp.BeginRead(0, false), 1);
    Bytes back(12);
    for (int r = 0; r < 3; ++r)
        ASSERT_EQ(bottomUp.ReadRows(&back[size_t(r) * 4], 1), 1);
    EXPECT_EQ(back, rows);

    CGrayBandBuffer topDown;
    topDown.BeginWrite({0, 0, 4, 4}, 2, true);
    ASSERT_EQ(topDown.WriteRows(rows.data(), 3), 3);
    topDown.End(true);
    EXPECT_EQ(topDown.Height(), 4);
    Bytes all = rows;
    all.resize(16, 0); // the row never written is 0
    EXPECT_EQ(topDown.Store()->LoadNew(), all);
}

TEST(BandBuffer, RefusesRowsThatDoNotFitOrAreNotBeingWritten) {
    CGrayBandBuffer band;
    band.BeginWrite({0, 0, 4, 4}, 0, true);
    // Five rows of data for a band of four, so that the oversized request below still points at
    // enough bytes.
    const Bytes rows(5 * 4, 7);
    ASSERT_EQ(band.WriteRows(rows.data(), 2), 2);
    // Two rows are in and five more would make seven. The request is refused as a whole: the two
    // that would fit are not taken, and RowsDone stays at 2.
    EXPECT_EQ(band.WriteRows(rows.data(), 5), 0);
    EXPECT_EQ(band.RowsDone(), 2);
    EXPECT_FALSE(band.IsComplete());
    ASSERT_EQ(band.WriteRows(rows.data(), 2), 2);
    EXPECT_TRUE(band.IsComplete());
    band.End(true);
    // Closing the band sets the row count back, and the band then opens for reading, where a write
    // must be refused.
    EXPECT_EQ(band.RowsDone(), 0);
    ASSERT_EQ(band.BeginRead(0, true), 1);
    EXPECT_EQ(band.WriteRows(rows.data(), 1), 0);
    band.End(true);

    // A write that is thrown away leaves no store behind, so nothing can be read.
    band.BeginWrite({0, 0, 4, 4}, 0, true);
    band.End(false);
    EXPECT_EQ(band.Store(), nullptr);
    EXPECT_EQ(band.BeginRead(0, true), 0);
}

// Width 13 is no multiple of 8, so mirroring 1-bit rows has to move pixels across byte boundaries
// and not just swap bytes.
TEST(BandBuffer, MirroringTwiceGivesThePixelsBackWithCleanPadding) {
    for (int nBits : {1, 8, 24}) {
        SCOPED_TRACE(nBits);
        const auto pBand = NewBandBuffer(nBits);
        FillRandom(*pBand, 13, 3, 17);
        const auto before = PixelsOf(*pBand, nBits);
        ASSERT_EQ(pBand->Mirror({2, 3}), 1);
        // The argument is the new top left corner: 13 x 3 pixels placed at (2, 3) end at (15, 6).
        EXPECT_EQ(pBand->Rect(), (CDeviceRect{2, 3, 15, 6}));
        const auto mirrored = PixelsOf(*pBand, nBits);
        for (size_t r = 0; r < before.size(); ++r)
            EXPECT_EQ(mirrored[r], std::vector<uint32_t>(before[r].rbegin(), before[r].rend()));
        ASSERT_EQ(pBand->Mirror({0, 0}), 1);
        EXPECT_EQ(PixelsOf(*pBand, nBits), before);
        if (nBits == 1) {
            // PixelsOf looks at the 13 pixels of a row only, so the padding has to be checked in
            // the stored bytes: 32 - 13 = 19 bits per row.
            const Bytes block = pBand->Store()->LoadNew();
            for (int32_t r = 0; r < 3; ++r)
                EXPECT_TRUE(PaddingIsZero(&block[size_t(r) * 4], 1, 13, 4)); // the 19 padding bits
        }
    }
}

// Complementing whole padded rows would turn zero padding into 0xFF. The 8-pixel mono row has one
// byte of pixels and three of padding, the 3-pixel grey row three and one.
TEST(BandBuffer, InvertingClearsThePadding) {
    CMonoBandBuffer mono;
    FillRandom(mono, 8, 2, 4);
    const Bytes before = mono.Store()->LoadNew();
    ASSERT_EQ(mono.Invert(), 1);
    const Bytes after = mono.Store()->LoadNew();
    for (size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(after[r * 4], uint8_t(~before[r * 4]));
        EXPECT_EQ(Bytes(after.begin() + std::ptrdiff_t(r * 4 + 1), after.begin() + std::ptrdiff_t(r * 4 + 4)),
                  Bytes(3, 0));
    }
    CGrayBandBuffer grey;
    FillRandom(grey, 3, 1, 5);
    const Bytes greyBefore = grey.Store()->LoadNew();
    ASSERT_EQ(grey.Invert(), 1);
    EXPECT_EQ(grey.Store()->LoadNew(),
              Bytes({uint8_t(~greyBefore[0]), uint8_t(~greyBefore[1]), uint8_t(~greyBefore[2]), 0}));
}

// Covers a join on a byte boundary and one inside a byte, each compared pixel by pixel with the
// two sources laid end to end.
TEST(BandBuffer, JoinsBandsOfOneHeightSideBySide) {
    CColorBandBuffer left;
    CColorBandBuffer right;
    // Five colour pixels take 15 bytes in a 16-byte row, so the right band's pixels must start
    // where the left one's padding byte was.
    FillRandom(left, 5, 3, 1);
    FillRandom(right, 3, 3, 2);
    const auto pJoined = left.JoinRight(right);
    ASSERT_NE(pJoined, nullptr);
    EXPECT_EQ(pJoined->Rect(), (CDeviceRect{0, 0, 8, 3}));
    const auto a = PixelsOf(left, 24);
    const auto b = PixelsOf(right, 24);
    const auto joined = PixelsOf(*pJoined, 24);
    for (size_t r = 0; r < 3; ++r) {
        std::vector<uint32_t> expected = a[r];
        expected.insert(expected.end(), b[r].begin(), b[r].end()); // bytes 15..23 of the row
        EXPECT_EQ(joined[r], expected);
    }
    CColorBandBuffer shorter;
    FillRandom(shorter, 3, 2, 3);
    // Three rows against two: bands of different heights give no joined band.
    EXPECT_EQ(left.JoinRight(shorter), nullptr);

    CMonoBandBuffer monoLeft;
    CMonoBandBuffer monoRight;
    // The right band's 7 pixels land on bits 13 to 19, starting inside byte 1 and running on into
    // byte 2.
    FillRandom(monoLeft, 13, 2, 4);
    FillRandom(monoRight, 7, 2, 5);
    const auto pMono = monoLeft.JoinRight(monoRight);
    const auto ma = PixelsOf(monoLeft, 1);
    const auto mb = PixelsOf(monoRight, 1);
    const auto mj = PixelsOf(*pMono, 1);
    for (size_t r = 0; r < 2; ++r) {
        std::vector<uint32_t> expected = ma[r];
        expected.insert(expected.end(), mb[r].begin(), mb[r].end());
        EXPECT_EQ(mj[r], expected);
    }
}

TEST(BandBuffer, SpansAreRefusedOutsideTheBand) {
    CGrayBandBuffer band;
    FillRandom(band, 6, 4, 9);
    Bytes row(8);
    const struct {
        int32_t nRow, x0, x1;
    } refused[] = {{4, 0, 6}, {-1, 0, 6}, {0, 0, 7}, {0, -1, 3}, {0, 3, 3}, {0, 4, 2}};
    for (const auto& c : refused) {
        EXPECT_EQ(band.ReadSpan(row.data(), c.nRow, c.x0, c.x1), 0);
        EXPECT_EQ(band.WriteSpan(row.data(), c.nRow, c.x0, c.x1, 0), 0);
    }
    // The refused calls must not leave the band open either.
    EXPECT_FALSE(band.IsOpen());
}

TEST(BandBuffer, AWrittenSpanReachesTheStoreFromAnyPixelOfItsSource) {
    for (int nBits : {1, 8, 24}) {
        // In the 1-bit case offsets 0 and 8 start on a byte of the source and 3 and 11 inside one,
        // while the target span 5 to 17 begins and ends inside a byte.
        for (int32_t nSrcX : {0, 3, 8, 11}) {
            SCOPED_TRACE(std::to_string(nBits) + " bits from " + std::to_string(nSrcX));
            const auto pBand = NewBandBuffer(nBits);
            FillRandom(*pBand, 21, 3, 11);
            // The whole band is compared afterwards, so pixels beside the span and in the other
            // rows are checked for being untouched.
            auto expected = PixelsOf(*pBand, nBits);
            // Large enough for the widest case: 11 + 12 pixels of 3 bytes need 69 of the 192
            // bytes.
            const Bytes src = RandomBytes(64 * 3, uint32_t(nSrcX + nBits));
            ASSERT_EQ(pBand->WriteSpan(src.data(), 1, 5, 17, nSrcX), 1);
            EXPECT_FALSE(pBand->IsOpen());
            for (int32_t c = 5; c < 17; ++c)
                expected[1][size_t(c)] = PixelAt(src.data(), nBits, nSrcX + c - 5);
            EXPECT_EQ(PixelsOf(*pBand, nBits), expected);
        }
    }
}

TEST(BandBuffer, ExtractsAPartAndDuplicatesTheWhole) {
    CMonoBandBuffer band;
    FillRandom(band, 13, 5, 21);
    band.SetCellIndex(7);
    const auto all = PixelsOf(band, 1);
    // Right and bottom are exclusive, so this is 9 columns by 3 rows, with a left edge that is not
    // on a byte boundary.
    const auto pPart = band.Extract({2, 1, 11, 4});
    ASSERT_NE(pPart, nullptr);
    const auto part = PixelsOf(*pPart, 1);
    ASSERT_EQ(part.size(), 3u);
    for (size_t r = 0; r < 3; ++r)
        EXPECT_EQ(part[r], std::vector<uint32_t>(all[r + 1].begin() + 2, all[r + 1].begin() + 11));
    // Refused for a right edge past 13, a negative left edge, and a left edge beyond the right
    // one.
    EXPECT_EQ(band.Extract({2, 1, 14, 4}), nullptr);
    EXPECT_EQ(band.Extract({-1, 0, 4, 4}), nullptr);
    EXPECT_EQ(band.Extract({4, 0, 2, 4}), nullptr);

    const auto pCopy = band.Extract({0, 0, 13, 5});
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->CellIndex(), 7);
    // A different store pointer alone would not prove separate pixels, so the original is inverted
    // below and the copy compared with the pixels read at the start.
    EXPECT_NE(pCopy->Store(), band.Store());
    band.Invert(); // the copy has a store of its own
    EXPECT_EQ(PixelsOf(*pCopy, 1), all);
}

TEST(BandBuffer, CombinesAnotherBandIntoItsRectangle) {
    const struct {
        int nMode;
        uint8_t result; // of this 0xCC and the other 0xAA
    } cases[] = {{0, 0xAA}, {1, 0x88}, {2, 0xEE}, {3, 0x66}, {4, 0xDD}, {5, 0x44}, {6, 0x66}, {9, 0xAA}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode);
        CGrayBandBuffer target;
        target.BeginWrite({0, 0, 6, 4}, 0, false);
        const Bytes cc(4 * 8, 0xCC);
        target.WriteRows(cc.data(), 4);
        target.End(true);
        CGrayBandBuffer other;
        other.BeginWrite({1, 1, 3, 3}, 0, false);
        const Bytes aa(2 * 4, 0xAA);
        other.WriteRows(aa.data(), 2);
        other.End(true);
        // The offset is added to the other band's own rectangle: columns 1 and 2 move to 2 and 3,
        // rows 1 and 2 stay.
        ASSERT_EQ(target.Combine({1, 0}, other, c.nMode), 1);
        const auto pixels = PixelsOf(target, 8);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 6; ++x)
                EXPECT_EQ(pixels[size_t(y)][size_t(x)], y >= 1 && y < 3 && x >= 2 && x < 4 ? c.result : 0xCC)
                    << x << ", " << y;
        // Shifted by 4, the other band would cover columns 5 and 6, and the target ends at column
        // 5.
        EXPECT_EQ(target.Combine({4, 0}, other, c.nMode), 0);
    }
}

// Each depth has its own compressed kind. The pixels are compared after both changes, since a
// conversion has to decode and encode them again.
TEST(BandBuffer, ChangesItsStoreKindKeepingThePixels) {
    const struct {
        int nBits;
        uint32_t nCompressedKind;
    } cases[] = {{1, 1}, {8, 2}, {24, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nBits);
        const auto pBand = NewBandBuffer(c.nBits);
        FillRandom(*pBand, 30, 7, 31);
        const auto before = PixelsOf(*pBand, c.nBits);
        ASSERT_EQ(pBand->StoreCompressed(), 1);
        EXPECT_EQ(pBand->StoreKind(), c.nCompressedKind);
        EXPECT_EQ(pBand->Store()->Kind(), c.nCompressedKind);
        EXPECT_EQ(PixelsOf(*pBand, c.nBits), before);
        ASSERT_EQ(pBand->StoreUncompressed(), 1);
        EXPECT_EQ(pBand->Store()->Kind(), 0u);
        EXPECT_EQ(PixelsOf(*pBand, c.nBits), before);
        pBand->BeginRead(0, false);
        // An open band must refuse to change its store, even when it is open just for reading.
        EXPECT_EQ(pBand->SetStoreKind(2), 0);
        pBand->End(true);
    }
    CGrayBandBuffer empty;
    // A band that was never written refuses as well.
    EXPECT_EQ(empty.SetStoreKind(2), 0);
}

using BandBufferFiles = CTileStoreFixture;

TEST_F(BandBufferFiles, KindsFromOneHundredKeepTheBandInAFile) {
    CGrayBandBuffer band;
    // 258 is 0x100 + 2: the compressed kind used for 8 bits above, kept in a file.
    FillRandom(band, 40, 9, 41, 258);
    EXPECT_NE(dynamic_cast<const CTempFileBandStore*>(band.Store()), nullptr);
    EXPECT_EQ(BandFiles().size(), 1u);
    const auto before = PixelsOf(band, 8);
    const auto pCopy = band.Duplicate();
    // The duplicate brings a second file, so neither band depends on the other's.
    EXPECT_EQ(BandFiles().size(), 2u);
    EXPECT_EQ(PixelsOf(*pCopy, 8), before);
    ASSERT_EQ(band.Rotate(90, {0, 0}), 1);
    EXPECT_EQ(BandFiles().size(), 2u); // the turned band replaced its file
    // A quarter turn swaps the sides of the 40 x 9 band.
    EXPECT_EQ(band.Width(), 9);
}

// A band being written may be looked at before all its rows are there; the rows not yet written must
// read as 0 whichever way it fills, and reach memory and file stores alike that way.
TEST_F(BandBufferFiles, RowsNotYetWrittenReadAndFileAsZero) {
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        bool bTopDown;
        uint32_t nKind;
        int32_t nUnwrittenRow; // counted from the band's top
        int32_t nHeightFiled;
        Bytes filed;
    };
    // The unwritten row 0 is filed last, at bytes 12 to 15, so the 9 put into its column 1 shows
    // up at byte 13. The other unwritten row fills bytes 8 to 11 with zeros.
    const Bytes topDownFiled = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 9, 0, 0};
    const Case cases[] = {
        {true, 0, 0, 4, topDownFiled},
        {true, 256, 0, 4, topDownFiled},
        // A bottom-up band keeps only the rows written, whatever was put above them.
        {false, 0, 3, 2, rows},
        {false, 256, 3, 2, rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bTopDown << " " << c.nKind);
        CGrayBandBuffer band;
        band.BeginWrite({0, 0, 4, 4}, c.nKind, c.bTopDown);
        ASSERT_EQ(band.WriteRows(rows.data(), 2), 2);
        // Preset to a value other than 0, so the zeros expected below can come only from the read.
        Bytes seen(4, 0xEE);
        ASSERT_EQ(band.ReadSpan(seen.data(), c.nUnwrittenRow, 0, 4), 1);
        EXPECT_EQ(seen, Bytes(4, 0));
        const uint8_t nine = 9;
        // Writes one pixel into a row that WriteRows has not reached, while the band is still
        // open.
        ASSERT_EQ(band.WriteSpan(&nine, c.nUnwrittenRow, 1, 2, 0), 1);
        ASSERT_EQ(band.End(true), 1);
        EXPECT_EQ(band.Height(), c.nHeightFiled);
        EXPECT_EQ(band.Store()->LoadNew(), c.filed);
        // Read back through the band as well, bottom row first.
        ASSERT_EQ(band.BeginRead(0, false), 1);
        Bytes back(c.filed.size());
        // The request is for the filed height, 4 or 2 rows, so a band that shrank must give back
        // all it kept.
        ASSERT_EQ(band.ReadRows(back.data(), c.nHeightFiled), c.nHeightFiled);
        EXPECT_EQ(back, c.filed);
        band.End(true);
    }
}
