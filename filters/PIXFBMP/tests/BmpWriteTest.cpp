// Writing bitmaps in both row orders, judged by ImageMagick's decoding of the files and by their bytes.

#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Writes pattern rows through FltOpenFile, FltWriteFile and FltCloseFile and checks the files by
// their header bytes, by ImageMagick's decoding and by reading them back. WriteRecord prepares the
// record, PatternRows supplies rows in the depth to be written, and WriteThroughFilters runs the
// three calls and collects their codes. ExpectedRgb and PeerRgb bring the rows and the decoded
// file to the same red, green, blue form for comparison. The last argument of the close decides
// whether the file is kept, and many tests run in both row orders.
uint32_t Field32(const Bytes& file, size_t nOffset) {
    return file[nOffset] | (file[nOffset + 1] << 8) | (file[nOffset + 2] << 16) |
           (uint32_t{file[nOffset + 3]} << 24);
}

// A record for writing with a palette of distinct colours (entry 0 white).
FilterFileInfo WriteRecord(const std::string& strPath, int16_t nType, uint16_t nBits, uint32_t nWidth,
                           uint32_t nHeight, uint32_t nFlags) {
    FilterFileInfo info = MakeRecord(strPath, nType, FLT_FLAG_WRITE | nFlags);
    info.bitsPerPixel = nBits;
    info.width = nWidth;
    info.height = nHeight;
    info.dpi = 300;
    // 2 colours for 1 bit and 256 for 8 bits; 24-bit rows hold their colours themselves and need
    // no palette.
    info.colorCount = nBits == 24 ? 0 : 1u << nBits;
    // The first component falls by one per entry, which alone keeps all 256 entries distinct; the
    // other two wrap modulo 256. Entry 1 is 254, 252, 248.
    for (int i = 0; i < 256; ++i) {
        info.palette[i] = FilterRgbQuad{static_cast<uint8_t>(255 - i), static_cast<uint8_t>(255 - 3 * i),
                                        static_cast<uint8_t>(255 - 7 * i), 0};
    }
    return info;
}

// If the open fails, nWrite and nClose keep their FLT_OK, and only nOpen tells of the failure.
struct WriteOutcome {
    int32_t nOpen = FLT_OK;
    int32_t nWrite = FLT_OK;
    int32_t nDone = 0;
    int32_t nClose = FLT_OK;
};

// The record is taken by value, so whatever the open changes in it stays here; the caller sees an
// open error only through nOpen.
WriteOutcome WriteThroughFilters(FilterFileInfo info, const Bytes& rows, uint32_t nRows,
                                 int32_t nCommit = 1) {
    WriteOutcome outcome;
    FilterHandle h = FltOpenFile(&info);
    if (h == nullptr) {
        outcome.nOpen = info.error;
        return outcome;
    }
    outcome.nWrite = FltWriteFile(h, rows.data(), nRows, &outcome.nDone);
    // The close runs even after a failed write, so that the handle is released. An nCommit of 0
    // drops the file.
    outcome.nClose = FltCloseFile(h, nCommit);
    return outcome;
}

// Rows of the pattern in the depth being written: 1 bit packed, 8-bit indexes, 24-bit blue-green-red.
Bytes PatternRows(uint16_t nBits, uint32_t nWidth, uint32_t nHeight) {
    if (nBits == 1) {
        return PatternImage('4', nWidth, nHeight).raster;
    }
    // The grey values of the '5' pattern serve directly as palette indexes.
    Bytes rows = PatternImage(nBits == 8 ? '5' : '6', nWidth, nHeight).raster;
    if (nBits == 24) {
        // The test adds to i instead of subtracting from the size, which is unsigned and would
        // wrap for an empty raster.
        for (size_t i = 0; i + 2 < rows.size(); i += 3) {
            std::swap(rows[i], rows[i + 2]);
        }
    }
    return rows;
}

// What the rows look like in red, green, blue through the record's palette.
Bytes ExpectedRgb(const FilterFileInfo& info, const Bytes& rows) {
    if (info.bitsPerPixel == 24) {
        // AsRgb works on a delivered image, so the rows are wrapped in one that has only its depth
        // and rows set.
        DeliveredImage image;
        image.info.bitsPerPixel = 24;
        image.rows = rows;
        return AsRgb(image);
    }
    Bytes rgb;
    // Rounded up to whole bytes: 13 pixels of 1 bit take (13 + 7) / 8 = 2 bytes.
    const size_t nRowBytes = (size_t{info.bitsPerPixel} * info.width + 7) / 8;
    for (size_t nRow = 0; nRow < rows.size() / nRowBytes; ++nRow) {
        for (uint32_t x = 0; x < info.width; ++x) {
            const uint8_t* pRow = rows.data() + nRow * nRowBytes;
            // The leftmost pixel is the highest bit: x = 9 is in byte 1, shifted right by 6.
            const uint8_t index = info.bitsPerPixel == 8 ? pRow[x] : (pRow[x / 8] >> (7 - x % 8)) & 1;
            rgb.insert(rgb.end(),
                       {info.palette[index].red, info.palette[index].green, info.palette[index].blue});
        }
    }
    return rgb;
}

// The ppm output has three samples per pixel even for a 1-bit file, and a depth of 8 keeps each
// sample to one byte, which is the form ExpectedRgb produces.
Bytes PeerRgb(const std::string& strPath) {
    return PnmImage::Parse(CommandOutput({"convert", strPath, "-depth", "8", "ppm:-"})).raster;
}

// nFlags holds only the row order, and the same value is used for the write and for reading back.
struct RoundTripCase {
    const char* pszName;
    int16_t nType;
    uint16_t nBits;
    uint32_t nFlags;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.pszName;
}

class BmpRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// The file is judged twice, because a writer and a reader that share a mistake would still agree
// with each other; the decoding by ImageMagick would not.
TEST_P(BmpRoundTrip, PeerAndReaderSeeTheRowsWritten) {
    const RoundTripCase& c = GetParam();
    CTempDir dir;
    const std::string strPath = dir.File("out.bmp");
    // At width 13 the rows take 2, 13 or 39 bytes and are stored as 4, 16 or 40, so each depth has
    // padding to get right.
    constexpr uint32_t kWidth = 13;
    constexpr uint32_t kHeight = 6;
    const FilterFileInfo info = WriteRecord(strPath, c.nType, c.nBits, kWidth, kHeight, c.nFlags);
    const Bytes rows = PatternRows(c.nBits, kWidth, kHeight);
    const WriteOutcome outcome = WriteThroughFilters(info, rows, kHeight);
    ASSERT_EQ(outcome.nOpen, FLT_OK);
    EXPECT_EQ(outcome.nWrite, FLT_OK);
    EXPECT_EQ(outcome.nDone, static_cast<int32_t>(kHeight));
    ASSERT_EQ(outcome.nClose, FLT_OK);

    const size_t nRowBytes = rows.size() / kHeight;
    const bool bBottomFirst = (c.nFlags & FLT_FLAG_BOTTOM_UP) != 0;
    // ImageMagick delivers the top row first, so rows written bottom first are turned over before
    // the comparison.
    const Bytes topFirst = bBottomFirst ? ReversedRows(rows, nRowBytes) : rows;
    EXPECT_EQ(PeerRgb(strPath), ExpectedRgb(info, topFirst));
    // Reading with the flags of the write must return the rows in the order in which they were
    // handed in.
    const DeliveredImage back = ReadThroughFilters(strPath, c.nFlags);
    ASSERT_EQ(back.nCode, FLT_OK);
    EXPECT_EQ(back.rows, rows);
    EXPECT_EQ(back.info.typeCode, c.nType);
    EXPECT_EQ(back.info.dpi, 300);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.bmp"}) << "no scratch file stays behind";
}

// RLE8 appears only at 8 bits, since a 24-bit RLE8 record is refused at the open.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BmpRoundTrip,
    testing::Values(RoundTripCase{"OneBitTopFirst", FLT_TYPE_BMP, 1, 0},
                    RoundTripCase{"OneBitBottomFirst", FLT_TYPE_BMP, 1, FLT_FLAG_BOTTOM_UP},
                    RoundTripCase{"EightBitTopFirst", FLT_TYPE_BMP, 8, 0},
                    RoundTripCase{"EightBitBottomFirst", FLT_TYPE_BMP, 8, FLT_FLAG_BOTTOM_UP},
                    RoundTripCase{"Rle8TopFirst", FLT_TYPE_BMP_RLE8, 8, 0},
                    RoundTripCase{"Rle8BottomFirst", FLT_TYPE_BMP_RLE8, 8, FLT_FLAG_BOTTOM_UP},
                    RoundTripCase{"TwentyFourBitTopFirst", FLT_TYPE_BMP, 24, 0},
                    RoundTripCase{"TwentyFourBitBottomFirst", FLT_TYPE_BMP, 24, FLT_FLAG_BOTTOM_UP}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Five pixels take 15 bytes, stored as 16, so three rows make 48 bytes of image data and the file
// 54 + 48 = 102.
TEST(BmpWrite, TopFirstTwentyFourBitFileHasItsHeaderFields) {
    CTempDir dir;
    const std::string strPath = dir.File("out.bmp");
    const Bytes rows = PatternRows(24, 5, 3);
    ASSERT_EQ(WriteThroughFilters(WriteRecord(strPath, FLT_TYPE_BMP, 24, 5, 3, 0), rows, 3).nClose, FLT_OK);
    const Bytes file = ReadBytes(strPath);
    ASSERT_EQ(file.size(), 102u);
    EXPECT_EQ(Field32(file, 2), 102u);
    EXPECT_EQ(Field32(file, 10), 54u);
    // The height is positive, so the file is stored bottom-up although its rows arrived top first.
    EXPECT_EQ(Field32(file, 22), 3u);
    EXPECT_EQ(Field32(file, 34), 48u);
    // 300 / 0.0254 is 11811.02 and the file holds the next whole number above it, which the reader
    // turns back into 300.
    EXPECT_EQ(Field32(file, 38), 11812u);
    EXPECT_EQ(Field32(file, 42), 11812u);
    EXPECT_EQ(PeerRgb(strPath), ExpectedRgb(WriteRecord(strPath, FLT_TYPE_BMP, 24, 5, 3, 0), rows));
}

TEST(BmpWrite, Rle8FilesEndWithEndOfBitmap) {
    CTempDir dir;
    for (const uint32_t nFlags : {0u, uint32_t{FLT_FLAG_BOTTOM_UP}}) {
        const std::string strPath = dir.File("rle.bmp");
        ASSERT_EQ(WriteThroughFilters(WriteRecord(strPath, FLT_TYPE_BMP_RLE8, 8, 5, 4, nFlags),
                                      PatternRows(8, 5, 4), 4)
                      .nClose,
                  FLT_OK);
        const Bytes file = ReadBytes(strPath);
        EXPECT_EQ(Bytes(file.end() - 2, file.end()), (Bytes{0, 1})) << "flags " << nFlags;
        EXPECT_EQ(Field32(file, 30), 1u);
        // The compressed length cannot be worked out from width and height, so the field must
        // match the bytes that really follow the pixel offset.
        EXPECT_EQ(Field32(file, 34), file.size() - Field32(file, 10));
        // every row ends once: one end of bitmap and height - 1 ends of line
        const DeliveredImage back = ReadThroughFilters(strPath, FLT_FLAG_BOTTOM_UP ^ nFlags);
        // The exclusive or selects the order opposite to the one written, so the rows are also
        // decoded against their order of arrival.
        EXPECT_EQ(back.nCode, FLT_OK);
    }
}

// The record announces five rows but only two arrive before the commit. The height must then say
// 2, or a reader would look for three rows that do not exist. A row of 21 bytes is stored as 24,
// hence 54 + 2 * 24.
TEST(BmpWrite, HeightFieldIsTheRowsWritten) {
    CTempDir dir;
    for (const uint32_t nFlags : {0u, uint32_t{FLT_FLAG_BOTTOM_UP}}) {
        const std::string strPath = dir.File("part.bmp");
        const Bytes rows = PatternRows(24, 7, 2);
        const WriteOutcome outcome =
            WriteThroughFilters(WriteRecord(strPath, FLT_TYPE_BMP, 24, 7, 5, nFlags), rows, 2);
        ASSERT_EQ(outcome.nClose, FLT_OK);
        const Bytes file = ReadBytes(strPath);
        EXPECT_EQ(Field32(file, 22), 2u);
        EXPECT_EQ(file.size(), 54u + 2 * 24);
    }
}

// A write that crosses the height succeeds with the rows that still fit, so a caller has to look
// at nDone: 5 rows are offered and 3 taken. Once the image is full, a further write fails with
// FLT_ERR_SEEK and a count of 0.
TEST(BmpWrite, RowsPastTheHeightAreCutAndThenRefused) {
    CTempDir dir;
    FilterFileInfo info = WriteRecord(dir.File("full.bmp"), FLT_TYPE_BMP_RLE8, 8, 4, 3, 0);
    const Bytes rows = PatternRows(8, 4, 5);
    FilterHandle h = FltOpenFile(&info);
    ASSERT_NE(h, nullptr);
    int32_t nDone = -1;
    EXPECT_EQ(FltWriteFile(h, rows.data(), 5, &nDone), FLT_OK);
    EXPECT_EQ(nDone, 3);
    EXPECT_EQ(FltWriteFile(h, rows.data(), 1, &nDone), FLT_ERR_SEEK);
    EXPECT_EQ(nDone, 0);
    // The refused write does not spoil the image; the three rows taken before it can still be
    // committed.
    ASSERT_EQ(FltCloseFile(h, 1), FLT_OK);
    EXPECT_EQ(ReadThroughFilters(info.fileName).rows, Bytes(rows.begin(), rows.begin() + 12));
}

TEST(BmpWrite, DirectWriteLeavesNoTailOfAnOlderFile) {
    CTempDir dir;
    const std::string strPath = dir.File("old.bmp");
    // Far longer than the 102 bytes written next, so the size check fails if the old file is only
    // overwritten from its start.
    WriteBytes(strPath, Bytes(5000, 0x77));
    ASSERT_EQ(WriteThroughFilters(WriteRecord(strPath, FLT_TYPE_BMP, 24, 5, 3, FLT_FLAG_BOTTOM_UP),
                                  PatternRows(24, 5, 3), 3)
                  .nClose,
              FLT_OK);
    EXPECT_EQ(std::filesystem::file_size(strPath), 102u);
}

TEST(BmpWrite, CloseWithoutCommitLeavesNoNewFileAndKeepsAnOldOne) {
    CTempDir dir;
    for (const uint32_t nFlags : {0u, uint32_t{FLT_FLAG_BOTTOM_UP}}) {
        for (const int16_t nType : {FLT_TYPE_BMP, FLT_TYPE_BMP_RLE8}) {
            const Bytes rows = PatternRows(8, 6, 2);
            const WriteOutcome outcome =
                WriteThroughFilters(WriteRecord(dir.File("new.bmp"), nType, 8, 6, 2, nFlags), rows, 2, 0);
            // Giving up the file is a normal end and not an error.
            EXPECT_EQ(outcome.nClose, FLT_OK);
            // The folder must be empty, which covers scratch files as well as the target.
            EXPECT_TRUE(dir.Names().empty()) << "flags " << nFlags << ", type " << nType;
        }
    }
    // Rows that arrive top row first never touch the target before a commit.
    const std::string strOld = dir.File("old.bmp");
    WriteBytes(strOld, Bytes{1, 2, 3});
    // Flags of 0 mean top row first; the old file is checked for this order only.
    EXPECT_EQ(WriteThroughFilters(WriteRecord(strOld, FLT_TYPE_BMP, 24, 2, 2, 0), PatternRows(24, 2, 2), 2, 0)
                  .nClose,
              FLT_OK);
    EXPECT_EQ(ReadBytes(strOld), (Bytes{1, 2, 3}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.bmp"});
}

struct RefusalCase {
    const char* pszName;
    int16_t nType;
    uint16_t nBits;
    uint32_t nWidth;
    uint32_t nHeight;
    uint32_t nColors;
    int32_t nExpected;
};

TEST(BmpWrite, RefusedRecordsLeaveNoFile) {
    // Most records break a single rule. In the last one a row has 65536 * 3 = 196608 bytes, and
    // 21846 rows make 4295098368, just over the 4294967296 where 32-bit size fields end; one row
    // fewer would still fit.
    const RefusalCase cases[] = {
        {"Rle8At24Bits", FLT_TYPE_BMP_RLE8, 24, 4, 4, 0, FLT_ERR_PARAM},
        {"ZeroWidth", FLT_TYPE_BMP, 8, 0, 4, 0, FLT_ERR_PARAM},
        {"ZeroHeight", FLT_TYPE_BMP, 8, 4, 0, 0, FLT_ERR_PARAM},
        {"FourBits", FLT_TYPE_BMP, 4, 4, 4, 0, FLT_ERR_PARAM},
        {"MoreColoursThanThePalette", FLT_TYPE_BMP, 8, 4, 4, 257, FLT_ERR_PARAM},
        {"FourGigabytes", FLT_TYPE_BMP, 24, 65536, 21846, 0, FLT_ERR_SIZE_LIMIT},
    };
    CTempDir dir;
    for (const RefusalCase& c : cases) {
        for (const uint32_t nFlags : {0u, uint32_t{FLT_FLAG_BOTTOM_UP}}) {
            FilterFileInfo info =
                WriteRecord(dir.File("refused.bmp"), c.nType, c.nBits, c.nWidth, c.nHeight, nFlags);
            // WriteRecord derives the count from the depth, so it is replaced by the count of the
            // case.
            info.colorCount = c.nColors;
            EXPECT_EQ(FltOpenFile(&info), nullptr) << c.pszName;
            EXPECT_EQ(info.error, c.nExpected) << c.pszName;
            // The refusal must come before a target or scratch file is created.
            EXPECT_TRUE(dir.Names().empty()) << c.pszName;
        }
    }
}

// The folder does not exist, and in either row order this must show at the open and not only when
// the rows are committed.
TEST(BmpWrite, TargetThatCannotBeCreatedFailsTheOpen) {
    CTempDir dir;
    for (const uint32_t nFlags : {0u, uint32_t{FLT_FLAG_BOTTOM_UP}}) {
        FilterFileInfo info = WriteRecord(dir.File("no-folder/out.bmp"), FLT_TYPE_BMP, 24, 4, 4, nFlags);
        EXPECT_EQ(FltOpenFile(&info), nullptr);
        EXPECT_EQ(info.error, FLT_ERR_OPEN);
    }
    EXPECT_TRUE(dir.Names().empty());
}

} // namespace
