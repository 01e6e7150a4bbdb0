/*
 * Checks the bitmap class from loading to drawing: reading BMP files, attaching and storing
 * blocks, reducing to one bit, thickening, filling holes, painting and recolouring. Sample files
 * and tiny pictures written as text give the input, and GetPixel or the raw block gives the
 * answer. A block is a 40-byte header, the colour table and the rows from the bottom up, each
 * padded to four bytes, while GetPixel counts rows from the top. Drawing goes to a recording
 * device, whose calls are then compared.
 */
#include "tracer/Dib.h"

#include "platform/RecordingDC.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "tracer/ByteArchive.h"
#include "tracer/tests/MonoPicture.h"

#include <gtest/gtest.h>

namespace {

const std::string kData = VOLTARI_TEST_DATA_DIR;

// Counts pure black alone; a pixel that is merely dark does not count.
int CountBlack(const CDIB& dib) {
    int n = 0;
    for (int32_t y = 0; y < dib.GetHeight(); ++y)
        for (int32_t x = 0; x < dib.GetWidth(); ++x)
            n += dib.GetPixel(x, y) == 0;
    return n;
}

// Builds a one-pixel block by hand: header size at 0, width at 4, height at 8, planes at 12 and
// bit count at 14. All values fit into the low byte, and the rest stays zero. The row is three
// colour bytes and one of padding.
CDIB OnePixel24(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> block(40 + 4, 0);
    block[0] = 40;
    block[4] = 1;
    block[8] = 1;
    block[12] = 1;
    block[14] = 24;
    // The block stores blue first, whereas GetPixel returns red in the lowest byte.
    block[40] = b;
    block[41] = g;
    block[42] = r;
    CDIB dib;
    EXPECT_EQ(dib.Attach(block), CDIB::attachOk);
    return dib;
}

} // namespace

TEST(DibBmp, ReadsLikeThePeerReads) {
    for (const char* pszName : {"rgb24", "rle8", "mono1", "os2", "bf565"}) {
        CDIB dib;
        ASSERT_EQ(dib.LoadBmpFile(kData + "/" + pszName + ".bmp"), CDIB::loadOk) << pszName;
        const auto rgb = ReadFileBytes(kData + "/" + pszName + ".rgb");
        // The .rgb file holds three bytes a pixel, top row first and without padding. Checking its
        // size first keeps the pointer below inside the buffer.
        ASSERT_EQ(rgb.size(), static_cast<size_t>(3 * dib.GetWidth() * dib.GetHeight())) << pszName;
        int nWrong = 0;
        for (int32_t y = 0; y < dib.GetHeight(); ++y)
            for (int32_t x = 0; x < dib.GetWidth(); ++x) {
                const uint8_t* p = &rgb[3 * static_cast<size_t>(y * dib.GetWidth() + x)];
                const uint32_t c = dib.GetPixel(x, y);
                // Five or six bits a channel widen by a factor where the peer scales to 255.
                const int nSlack = std::string(pszName) == "bf565" ? 8 : 0;
                // For 5-bit colour, 31 widened by 8 is 248 where the peer has 255: a difference of
                // 7, within the slack. Wrong pixels are counted so that a bad file gives one
                // message and not thousands.
                nWrong += std::abs(int(c & 0xFF) - p[0]) > nSlack ||
                          std::abs(int((c >> 8) & 0xFF) - p[1]) > nSlack ||
                          std::abs(int((c >> 16) & 0xFF) - p[2]) > nSlack;
            }
        EXPECT_EQ(nWrong, 0) << pszName;
        // Sixteen-bit files are widened while loading, so the other methods need not handle that
        // depth.
        EXPECT_NE(dib.GetBitCount(), 16) << pszName;
    }
}

TEST(DibBmp, DecodesRle4RunsAbsoluteRunsAndDeltas) {
    CDIB dib;
    ASSERT_EQ(dib.LoadBmpFile(kData + "/rle4.bmp"), CDIB::loadOk);
    ASSERT_EQ(dib.GetBitCount(), 4);
    // The run-length data is written from the bottom row up, so y is turned round for GetPixel.
    // The index is found again from the colour, which works only while the table's colours differ
    // from each other.
    const auto index = [&](int32_t x, int32_t yFromBottom) {
        return dib.NearestPaletteIndex(dib.GetPixel(x, dib.GetHeight() - 1 - yFromBottom));
    };
    // The expected indices of the lowest row, left to right.
    const std::vector<int> bottom = {1, 2, 1, 2, 1, 3, 4, 5, 6, 7, 9, 10, 9};
    for (int32_t x = 0; x < 13; ++x)
        EXPECT_EQ(index(x, 0), bottom[static_cast<size_t>(x)]) << x;
    EXPECT_EQ(index(0, 1), 15);
    EXPECT_EQ(index(1, 1), 14);
    EXPECT_EQ(index(5, 2), 0); // skipped by the delta
    EXPECT_EQ(index(3, 3), 0);
    EXPECT_EQ(index(4, 3), 11);
    EXPECT_EQ(index(5, 3), 12);
    EXPECT_EQ(index(12, 5), 8);
    EXPECT_EQ(index(6, 6), 2);
    EXPECT_EQ(index(7, 6), 0);
}

namespace {

// Writes a 14-byte file header and then 40 bytes of information header, whatever size nInfoSize
// claims. The tail follows at byte 54 and has to supply the colour table or masks as well as the
// pixels. Sizes and offset in the file header stay 0.
std::vector<uint8_t> SmallBmp(uint32_t nInfoSize, int32_t nWidth, int32_t nHeight, uint16_t nBits,
                              uint32_t nCompression, uint32_t nColors, std::vector<uint8_t> tail) {
    CByteWriter out;
    out.PutU8('B');
    out.PutU8('M');
    out.PutI32(0);
    out.PutI32(0);
    out.PutI32(0);
    out.PutI32(static_cast<int32_t>(nInfoSize));
    out.PutI32(nWidth);
    out.PutI32(nHeight);
    out.PutU16(1);
    out.PutU16(nBits);
    out.PutI32(static_cast<int32_t>(nCompression));
    // Image size and both resolutions are left at 0.
    for (int i = 0; i < 3; ++i)
        out.PutI32(0);
    out.PutI32(static_cast<int32_t>(nColors));
    out.PutI32(0);
    out.PutBytes(tail);
    return out.Bytes();
}

} // namespace

TEST(DibBmp, RefusesWhatItCannotHold) {
    const std::vector<uint8_t> pixels(64, 0);
    struct Case {
        const char* pszName;
        std::vector<uint8_t> bytes;
        int nExpected;
    };
    const std::vector<uint8_t> rleNoEnd = {2, 1, 0, 0};
    // Three 32-bit masks, low byte first: red 0x1F, green 0x7E0 and blue 0xF800. Red and blue are
    // exchanged against the usual 5-6-5 layout, and that order is refused.
    const std::vector<uint8_t> masks1F = {0x1F, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0xF8, 0, 0, 0, 0, 0, 0};
    // Headers with values outside what is handled give loadNotSupported, while files that end too
    // early give loadReadError. A 100 by 100 picture at 24 bits needs 30000 bytes and gets 64. The
    // run-length case has one table entry, a run and an end of line, but no end of bitmap. Three
    // colours are refused at one bit, where the table has room for two.
    const Case cases[] = {
        {"V4Header", SmallBmp(108, 2, 2, 24, 0, 0, pixels), CDIB::loadNotSupported},
        {"V5Header", SmallBmp(124, 2, 2, 24, 0, 0, pixels), CDIB::loadNotSupported},
        {"ZeroWidth", SmallBmp(40, 0, 2, 24, 0, 0, pixels), CDIB::loadNotSupported},
        {"NegativeWidth", SmallBmp(40, -3, 2, 24, 0, 0, pixels), CDIB::loadNotSupported},
        {"ZeroHeight", SmallBmp(40, 2, 0, 24, 0, 0, pixels), CDIB::loadNotSupported},
        {"BitCount7", SmallBmp(40, 2, 2, 7, 0, 0, pixels), CDIB::loadNotSupported},
        {"ColorsAbove2PowBpp", SmallBmp(40, 2, 2, 1, 0, 3, pixels), CDIB::loadNotSupported},
        {"CompressionAbove3", SmallBmp(40, 2, 2, 8, 4, 0, pixels), CDIB::loadNotSupported},
        {"RowsBeyondTheFile", SmallBmp(40, 100, 100, 24, 0, 0, pixels), CDIB::loadReadError},
        {"RowsBeyond32Bits", SmallBmp(40, 0x7FFFFFFF, 0x7FFFFFFF, 24, 0, 0, pixels), CDIB::loadNotSupported},
        {"Rle8WithoutEnd", SmallBmp(40, 2, 2, 8, 1, 1, {0, 0, 0, 0, 2, 1, 0, 0}), CDIB::loadReadError},
        {"RedMask1F", SmallBmp(40, 2, 2, 16, 3, 0, masks1F), CDIB::loadReadError},
        {"NotBM", {'X', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, CDIB::loadNotSupported},
        {"CutInTheHeader", {'B', 'M', 0, 0, 0, 0}, CDIB::loadReadError},
    };
    CTempDir dir;
    for (const Case& c : cases) {
        WriteFileBytes(dir.File("x.bmp"), c.bytes);
        CDIB dib;
        EXPECT_EQ(dib.LoadBmpFile(dir.File("x.bmp")), c.nExpected) << c.pszName;
        // A refused file must leave no half-filled image.
        EXPECT_TRUE(dib.IsEmpty()) << c.pszName;
    }
}

TEST(DibBmp, AttachRefusesCompressedAndShortBlocks) {
    CDIB dib = MonoPicture({"#.", ".#"});
    std::vector<uint8_t> rle = dib.GetBlock();
    // Byte 16 is the low byte of the compression field; the length of the block is still right, so
    // just this field can cause the refusal.
    rle[16] = 1;
    CDIB other;
    EXPECT_EQ(other.Attach(rle), CDIB::attachRejected);
    EXPECT_TRUE(other.IsEmpty());
    // After the refusal the caller still holds its bytes.
    EXPECT_FALSE(rle.empty());
    // One missing byte in the last row is enough for a refusal, as later reads rely on complete
    // rows.
    std::vector<uint8_t> shortBlock(dib.GetBlock().begin(), dib.GetBlock().end() - 1);
    EXPECT_EQ(other.Attach(shortBlock), CDIB::attachRejected);
}

TEST(DibPixels, RowsCountFromTheTop) {
    const CDIB dib = MonoPicture({"#..", "...", "..#"});
    EXPECT_EQ(dib.GetPixel(0, 0), 0u);
    EXPECT_EQ(dib.GetPixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(dib.GetPixel(2, 2), 0u);
    EXPECT_EQ(dib.GetPixel(0, 2), 0xFFFFFFu);
}

TEST(DibPixels, DrawLineIncludesBothEnds) {
    CDIB dib = MonoImage(10, 10, [](int, int) { return false; });
    dib.DrawLine(1, 1, 8, 4, true);
    EXPECT_EQ(dib.GetPixel(1, 1), 0u);
    EXPECT_EQ(dib.GetPixel(8, 4), 0u);
    // The line is flatter than 45 degrees, so each column from 1 to 8 gets one pixel.
    EXPECT_EQ(CountBlack(dib), 8);
}

TEST(DibBinarize, LightnessDecidesWhiteAtTheThreshold) {
    // The mean of the largest and the smallest channel, (200 + 50) / 2; the middle one has no
    // influence.
    EXPECT_EQ(CDIB::Lightness(200, 100, 50), 125);
    for (const auto& [nThreshold, crExpected] :
         {std::pair{125, 0xFFFFFFu}, std::pair{126, 0u}, std::pair{0, 0xFFFFFFu}}) {
        // Threshold overwrites the picture, so each pass needs a fresh one. Lightness 125 is white
        // at 125 and black at 126, and a threshold of 0 makes even black white.
        CDIB dib = OnePixel24(200, 100, 50);
        ASSERT_TRUE(dib.Threshold(nThreshold));
        EXPECT_EQ(dib.GetPixel(0, 0), crExpected) << nThreshold;
    }
}

TEST(DibBinarize, ToMonochromeKeepsOnlyPureWhite) {
    // One step below white in a single channel is already black; no threshold is applied here.
    CDIB dib = OnePixel24(255, 255, 254);
    ASSERT_TRUE(dib.ToMonochrome());
    EXPECT_EQ(dib.GetBitCount(), 1);
    EXPECT_EQ(dib.GetPixel(0, 0), 0u);
}

TEST(DibBinarize, NormalizeMonoKeepsThePicture) {
    CDIB dib = MonoPicture({"#.", ".."});
    std::vector<uint8_t> block = dib.GetBlock();
    // Swap the table and invert the bits: the same picture with white as entry 0.
    std::swap_ranges(block.begin() + 40, block.begin() + 44, block.begin() + 44);
    for (size_t i = 48; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(~block[i]);
    CDIB swapped;
    ASSERT_EQ(swapped.Attach(block), CDIB::attachOk);
    ASSERT_TRUE(swapped.NormalizeMono());
    // Comparing whole blocks includes the padding. Each row has two pixels and 30 unused bits,
    // which were inverted above and must be turned back as well.
    EXPECT_EQ(swapped.GetBlock(), dib.GetBlock());
}

TEST(DibThicken, OnePixelGrowsToASquareOnABiggerCanvas) {
    CDIB dib = MonoImage(10, 10, [](int x, int y) { return x == 4 && y == 5; });
    // The canvas grows by the radius on each side, so the pixel moves from (4, 5) to (7, 8). It
    // then covers 4 to 10 by 5 to 11, which is 7 * 7 = 49 pixels: at this small radius the stamp
    // has no rounded corners.
    ASSERT_TRUE(dib.Thicken(3));
    ASSERT_EQ(dib.GetWidth(), 16);
    ASSERT_EQ(dib.GetHeight(), 16);
    EXPECT_EQ(CountBlack(dib), 49);
    for (int32_t y = 5; y <= 11; ++y)
        for (int32_t x = 4; x <= 10; ++x)
            EXPECT_EQ(dib.GetPixel(x, y), 0u) << x << "," << y;
}

TEST(DibThicken, StampHalfWidths) {
    // One entry for each row of the stamp, from -4 to +4, telling how far it reaches to either
    // side of the centre. The 3 in the first row thus stands for seven pixels, and the list reads
    // the same from both ends.
    EXPECT_EQ(CDIB::DiscHalfWidths(4), (std::vector<int32_t>{3, 4, 4, 4, 4, 4, 4, 4, 3}));
    EXPECT_EQ(CDIB::DiscHalfWidths(10),
              (std::vector<int32_t>{4, 6, 7, 8, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 9, 9, 8, 7, 6, 4}));
    CDIB dib = MonoImage(10, 4, [](int x, int y) { return x == 5 && y == 2; });
    ASSERT_TRUE(dib.Thicken(20));
    // Half of 10 is 5, and 10 + 2 * 5 = 20; the 20 asked for would have given 50.
    EXPECT_EQ(dib.GetWidth(), 20); // the radius is held to half the longer side
}

TEST(DibThicken, KeepOuterOnlyFillsHolesAndKeepsTheOutside) {
    CDIB dib = MonoPicture({
        "..........",
        ".######...",
        ".#....#...",
        ".#.##.#...",
        ".#....#...",
        ".######...",
        "..........",
    });
    ASSERT_TRUE(dib.KeepOuterOnly());
    EXPECT_EQ(dib.GetPixel(2, 2), 0u);
    EXPECT_EQ(dib.GetPixel(5, 4), 0u);
    EXPECT_EQ(dib.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dib.GetPixel(8, 3), 0xFFFFFFu);
    // The frame's whole area is 6 * 5 = 30. The island inside the hole vanishes in the filling,
    // because white survives only where it is reached from outside.
    EXPECT_EQ(CountBlack(dib), 30);
}

TEST(DibThicken, KeepOuterOnlyReachesAJaggedBackgroundWhole) {
    // A comb whose teeth make far more than ten thousand seeds.
    CDIB dib = MonoImage(
        2000, 200, [](int x, int y) { return x % 2 == 1 && y > 0 && y < 199 && (y % 4 != 0 || x % 4 == 1); });
    const int nBefore = CountBlack(dib);
    ASSERT_TRUE(dib.KeepOuterOnly());
    // Every white pixel here is connected to the border. Any that the search missed would be
    // filled with black and raise the count, so an equal count proves that the search did not stop
    // early.
    EXPECT_EQ(CountBlack(dib), nBefore);
}

TEST(DibSerialize, StoredFormReadsBackAndBadCountsAreRefused) {
    const CDIB dib = MonoPicture({"#..#", ".##."});
    CByteWriter out;
    dib.Store(out);
    CByteReader in(out.Bytes());
    CDIB back;
    back.Load(in);
    EXPECT_EQ(back.GetBlock(), dib.GetBlock());
    EXPECT_EQ(back.GetWidth(), 4);

    std::vector<uint8_t> huge = out.Bytes();
    // The count occupies bytes 8 to 11 and becomes 0x7FFFFFFF, about 2 GB. Load must throw because
    // the archive holds nothing like that much.
    huge[8] = 0xFF;
    huge[9] = 0xFF;
    huge[10] = 0xFF;
    huge[11] = 0x7F;
    CByteReader hugeIn(huge);
    EXPECT_THROW(back.Load(hugeIn), CFileException);
}

TEST(DibDraw, StretchesTheWholeImageTopRowFirst) {
    const CDIB dib = MonoPicture({"#.", ".."});
    CRecordingDC dc;
    dib.Draw(dc, {0, 0, 20, 20});
    const auto calls = dc.CallsOf(CRecordedCall::Op::stretchBitmap);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->m_rect, (CDeviceRect{0, 0, 20, 20}));
    EXPECT_EQ(calls[0]->m_nBitmapWidth, 2);
    // Two by two pixels at four bytes each. The device gets the top row first, the reverse of the
    // block's order.
    ASSERT_EQ(calls[0]->m_bitmapBytes.size(), 16u);
    EXPECT_EQ(calls[0]->m_bitmapBytes[0], 0);    // top-left black
    EXPECT_EQ(calls[0]->m_bitmapBytes[4], 0xFF); // its right neighbour white
}

TEST(DibDraw, ZoomedCellsPaintRunsAndSkipRowsOutsideTheClip) {
    const CDIB dib = MonoPicture({"##..#", ".....", "#...."});
    CRecordingDC all, blackOnly, firstRow;
    // Each pixel becomes a cell four wide and three high, and neighbours of one colour in a row
    // share a rectangle.
    dib.DrawZoomed(all, 4, 3, {0, 0, 100, 100}, false, 0);
    dib.DrawZoomed(blackOnly, 4, 3, {0, 0, 100, 100}, true, 0);
    dib.DrawZoomed(firstRow, 4, 3, {0, 0, 100, 3}, false, 0);
    // The first row has the runs black, white, black, the second is one white run and the third
    // has two runs.
    EXPECT_EQ(all.CallsOf(CRecordedCall::Op::rectangle).size(), 3u + 1u + 2u);
    const auto black = blackOnly.CallsOf(CRecordedCall::Op::rectangle);
    ASSERT_EQ(black.size(), 3u);
    EXPECT_EQ(black[0]->m_rect, (CDeviceRect{0, 0, 9, 4})); // two cells, one pixel over for the null pen
    // Row 2 starts at 2 * 3 = 6; one cell ends at 4 and 9, and each end gets the extra pixel.
    EXPECT_EQ(black[2]->m_rect, (CDeviceRect{0, 6, 5, 10}));
    // The clip's bottom edge is not part of it: the second row starts exactly at 3 and is skipped.
    EXPECT_EQ(firstRow.CallsOf(CRecordedCall::Op::rectangle).size(), 3u);
}

TEST(DibDraw, APartReadsOnlyItsPixelsOntoTheCellsTheyCover) {
    const CDIB dib = MonoPicture({"....", ".#..", "..#."});
    struct Case {
        CDeviceRect part;
        size_t nCalls;
        CDeviceRect dest;
        int32_t nBitmapWidth;
    };
    // The 4 by 3 image is stretched to 40 by 30, so a pixel covers 10 by 10. The second part
    // shrinks to column 3 of row 0 before it is placed, and the third begins just past the last
    // column, so no call is made.
    const Case cases[] = {
        {{1, 1, 3, 3}, 1, {10, 10, 30, 30}, 2},
        {{3, -5, 9, 1}, 1, {30, 0, 40, 10}, 1}, // held to the image
        {{4, 0, 6, 3}, 0, {}, 0},               // nothing of the image
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        dib.Draw(dc, {0, 0, 40, 30}, &c.part);
        const auto calls = dc.CallsOf(CRecordedCall::Op::stretchBitmap);
        ASSERT_EQ(calls.size(), c.nCalls) << c.part.left;
        if (c.nCalls == 0)
            continue;
        EXPECT_EQ(calls[0]->m_rect, c.dest) << c.part.left;
        EXPECT_EQ(calls[0]->m_nBitmapWidth, c.nBitmapWidth) << c.part.left;
    }
    CRecordingDC dc;
    const CDeviceRect part{1, 1, 3, 3};
    dib.Draw(dc, {0, 0, 40, 30}, &part);
    // The bytes hold just the requested pixels, so the part's own corner comes first and offset 12
    // is its fourth pixel.
    const auto& bytes = dc.CallsOf(CRecordedCall::Op::stretchBitmap)[0]->m_bitmapBytes;
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[0], 0);    // pixel (1, 1) black
    EXPECT_EQ(bytes[4], 0xFF); // pixel (2, 1) white
    EXPECT_EQ(bytes[12], 0);   // pixel (2, 2) black
}

TEST(DibColors, ReplaceColorSwapsTableEntriesOrPixelsOfTheOneColour) {
    constexpr uint32_t kTeal = 0xDCDCC0; // red 192, green 220, blue 220
    CDIB mono = MonoPicture({"#.", ".#"});
    const std::vector<uint8_t> original = mono.GetBlock();
    // In a one-bit image just the table entry changes. The pixel bits stay untouched, so replacing
    // the colour back restores the block byte for byte.
    mono.ReplaceColor(0, kTeal);
    EXPECT_EQ(mono.GetPixel(0, 0), kTeal);
    EXPECT_EQ(mono.GetPixel(1, 0), 0xFFFFFFu);
    mono.ReplaceColor(kTeal, 0);
    EXPECT_EQ(mono.GetBlock(), original);

    CDIB grey = MonoPicture({"#."});
    ASSERT_TRUE(grey.ToGray());
    grey.ReplaceColor(0x808080, kTeal); // a table entry that no pixel uses
    grey.ReplaceColor(0, kTeal);
    EXPECT_EQ(grey.GetPixel(0, 0), kTeal);
    EXPECT_EQ(grey.GetPixel(1, 0), 0xFFFFFFu);

    CDIB rgb = OnePixel24(0, 0, 0);
    // With 24 bits there is no table and the pixels themselves are compared; the whole colour must
    // match, and a difference of one in red is enough to leave it.
    rgb.ReplaceColor(0x000001, kTeal); // another colour stays
    EXPECT_EQ(rgb.GetPixel(0, 0), 0u);
    rgb.ReplaceColor(0, kTeal);
    EXPECT_EQ(rgb.GetPixel(0, 0), kTeal);

    // A 4-bit image keeps its table.
    std::vector<uint8_t> block(40 + 64 + 4, 0);
    block[0] = 40;
    block[4] = 1;
    block[8] = 1;
    block[12] = 1;
    block[14] = 4;
    CDIB four;
    ASSERT_EQ(four.Attach(block), CDIB::attachOk);
    const std::vector<uint8_t> fourBefore = four.GetBlock();
    four.ReplaceColor(0, kTeal);
    EXPECT_EQ(four.GetBlock(), fourBefore);
}
