// CAD overlay run-length files: the bytes of small rows, files built by hand, and pages written here
// read back equal.

#include "filters/PIXFRLC/RlcWriter.h"
#include "filters/testing/BilevelPages.h"
#include "filters/testing/FilterCodes.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// One packed row and the bytes expected for it behind the file header: the run count, then a start
// and an end for each run, two bytes per number.
struct RowCase {
    const char* pszName;
    uint32_t nWidth;
    Bytes row;
    Bytes data;
};

// GoogleTest finds this overload through the argument's type and prints the case name in failures
// instead of the struct's raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.pszName;
}

class RlcRowWrite : public testing::TestWithParam<RowCase> {};

// Writes a one-row page and compares the file's raw bytes: the header must hold 1 row and the
// case's width, and what follows must be exactly the expected run list.
TEST_P(RlcRowWrite, CodesTheRowAndReadsItBack) {
    const RowCase& c = GetParam();
    PnmImage image;
    image.kind = '4';
    image.width = c.nWidth;
    image.height = 1;
    image.raster = c.row;
    CTempDir dir;
    const std::string strPath = dir.File("row.rlc");
    const WrittenPage written = WritePage(strPath, FLT_TYPE_RLC, image);
    // Stops on a failed write, since the slice below needs a file of at least four bytes.
    ASSERT_EQ(written.nCloseCode, FLT_OK);
    const Bytes file = ReadBytes(strPath);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4),
              (Bytes{0, 1, static_cast<uint8_t>(c.nWidth >> 8), static_cast<uint8_t>(c.nWidth)}));
    EXPECT_EQ(Tail(file, 4), c.data);
}

// In RunsListedFromTheRight, 81 30 at width 12 blackens columns 0, 7, 10 and 11. Counted from the
// right these are the runs 0 to 2, 4 to 5 and 11 to 12, with each end exclusive. In
// GarbageInPadBitsIgnored only the top two bits of 7F belong to the row, so just column 9 is
// black.
INSTANTIATE_TEST_SUITE_P(
    Small, RlcRowWrite,
    testing::Values(
        RowCase{"ThreeLeftmostBlack", 10, {0xE0, 0x00}, {0, 1, 0, 7, 0, 10}},
        RowCase{"RightmostBlack", 16, {0x00, 0x01}, {0, 1, 0, 0, 0, 1}},
        RowCase{"AllWhite", 10, {0x00, 0x00}, {0, 0}},
        RowCase{"AllBlack", 10, {0xFF, 0xC0}, {0, 1, 0, 0, 0, 10}},
        RowCase{"GarbageInPadBitsIgnored", 10, {0x00, 0x7F}, {0, 1, 0, 0, 0, 1}},
        RowCase{"RunsListedFromTheRight", 12, {0x81, 0x30}, {0, 3, 0, 0, 0, 2, 0, 4, 0, 5, 0, 11, 0, 12}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Takes first by value, so the shared kHeader is copied and stays the same for the next case.
Bytes Then(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A file built by hand and the result code it must give; rows is compared only for FLT_OK, so the
// failing cases leave it empty.
struct ReadCase {
    const char* pszName;
    Bytes file;
    int32_t nCode;
    Bytes rows;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.pszName;
}

class RlcRead : public testing::TestWithParam<ReadCase> {};

TEST_P(RlcRead, DeliversTheRowsOrTheCode) {
    const ReadCase& c = GetParam();
    CTempDir dir;
    const std::string strPath = dir.File("built.rlc");
    WriteBytes(strPath, c.file);
    const DeliveredImage image = ReadThroughFilters(strPath, 0, FLT_TYPE_RLC);
    EXPECT_EQ(image.nCode, c.nCode);
    if (c.nCode == FLT_OK) {
        EXPECT_EQ(image.rows, c.rows);
    }
}

// Two rows of width 10.
const Bytes kHeader{0, 2, 0, 10};

// The second row of TwoRows has the runs 0 to 1 and 2 to 4, which are column 9 and columns 6 to 7,
// hence 03 40. DataEndsInARow passes an all-white first row and then lacks the end of its only
// run, so the failure comes from the row decoder and not from the header.
INSTANTIATE_TEST_SUITE_P(
    Built, RlcRead,
    testing::Values(
        ReadCase{"TwoRows",
                 Then(kHeader, {0, 1, 0, 7, 0, 10, 0, 2, 0, 0, 0, 1, 0, 2, 0, 4}),
                 FLT_OK,
                 {0xE0, 0x00, 0x03, 0x40}},
        ReadCase{"EndNotAboveStart", Then(kHeader, {0, 1, 0, 4, 0, 4, 0, 0}), FLT_ERR_CORRUPT, {}},
        ReadCase{"EndBelowStart", Then(kHeader, {0, 1, 0, 5, 0, 4, 0, 0}), FLT_ERR_CORRUPT, {}},
        ReadCase{"EndPastTheWidth", Then(kHeader, {0, 1, 0, 5, 0, 11, 0, 0}), FLT_ERR_CORRUPT, {}},
        ReadCase{"DataEndsInARow", Then(kHeader, {0, 0, 0, 1, 0, 5}), FLT_ERR_READ, {}},
        ReadCase{"ShortHeader", {0, 2, 0}, FLT_ERR_READ, {}},
        ReadCase{"NoWidth", {0, 2, 0, 0, 0, 0}, FLT_ERR_FORMAT, {}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The file is nothing but a header, so the query has to succeed without any row data. 0x012C is
// 300 rows and 0x00C8 is 200 pixels.
TEST(RlcRead, HeaderGivesRowsThenWidth) {
    CTempDir dir;
    const std::string strPath = dir.File("size.rlc");
    WriteBytes(strPath, {0x01, 0x2C, 0x00, 0xC8});
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_RLC);
    ASSERT_EQ(FltGetFileInfo(&info), FLT_OK);
    EXPECT_EQ(info.typeCode, FLT_TYPE_RLC);
    EXPECT_EQ(info.height, 300u);
    EXPECT_EQ(info.width, 200u);
    EXPECT_EQ(info.dpi, 0);
    EXPECT_EQ(info.pageCount, 1);
}

TEST(RlcRoundTrip, RandomOddWidthPageReadsBackEqual) {
    std::mt19937 random(7126);
    PnmImage image;
    image.kind = '4';
    image.width = 203;
    image.height = 41;
    const size_t nRowBytes = (image.width + 7) / 8;
    image.raster.resize(nRowBytes * image.height);
    for (uint8_t& byte : image.raster) {
        // About half the bytes are forced to all white or all black, which gives runs across byte
        // borders as well as short ones inside a byte.
        const unsigned nKind = random() % 4;
        byte = static_cast<uint8_t>(nKind == 0 ? 0x00 : nKind == 1 ? 0xFF : random());
    }
    // Decoded rows have their pad bits at 0, so the source must have them cleared too or the final
    // comparison would fail.
    for (size_t nRow = 0; nRow < image.height; ++nRow) {
        image.raster[nRow * nRowBytes + nRowBytes - 1] &= 0xE0; // 203 = 25 * 8 + 3
    }
    CTempDir dir;
    const std::string strPath = dir.File("page.rlc");
    ASSERT_EQ(WritePage(strPath, FLT_TYPE_RLC, image).nCloseCode, FLT_OK);
    const DeliveredImage read = ReadThroughFilters(strPath, 0, FLT_TYPE_RLC);
    ASSERT_EQ(read.nCode, FLT_OK);
    EXPECT_EQ(read.info.width, 203u);
    EXPECT_EQ(read.info.height, 41u);
    EXPECT_EQ(read.rows, image.raster);
}

// The limit is tried from both sides: 65535 passes in both directions, while 65536 in either one
// gives FLT_ERR_RLC_SIZE. A zero size or another type gives FLT_ERR_PARAM.
TEST(RlcWrite, RefusesOtherTypesAndSizesBeyond16Bits) {
    const struct {
        int16_t nTypeCode;
        uint32_t nWidth;
        uint32_t nHeight;
        int32_t nCode;
    } cases[] = {{FLT_TYPE_RLC, 65535, 65535, FLT_OK},       {FLT_TYPE_RLC, 65536, 2, FLT_ERR_RLC_SIZE},
                 {FLT_TYPE_RLC, 2, 65536, FLT_ERR_RLC_SIZE}, {FLT_TYPE_RLC, 0, 2, FLT_ERR_PARAM},
                 {FLT_TYPE_RLC, 2, 0, FLT_ERR_PARAM},        {FLT_TYPE_BMP, 2, 2, FLT_ERR_PARAM}};
    for (const auto& c : cases) {
        EXPECT_EQ(CheckWriteCode<CRlcWriter>(c.nTypeCode, c.nWidth, c.nHeight), c.nCode)
            << c.nWidth << " x " << c.nHeight;
    }
}

// The image has 9 rows but only 4 are written, and the header must show the 4. Width 300 is 01 2C.
TEST(RlcWrite, HeaderCountsTheRowsWritten) {
    CTempDir dir;
    const std::string strPath = dir.File("short.rlc");
    ASSERT_EQ(WritePage(strPath, FLT_TYPE_RLC, PatternImage('4', 300, 9), 0, 4).nCloseCode, FLT_OK);
    const Bytes file = ReadBytes(strPath);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0, 4, 0x01, 0x2C}));
}

} // namespace
