// The row codings of Intergraph files: the bytes written for small rows, malformed rows refused, and
// pages written here read back equal.

#include "filters/PIXFIGR/IgrHeader.h"
#include "filters/PIXFIGR/IgrWriter.h"
#include "filters/PIXFIGR/tests/IgrFiles.h"
#include "filters/testing/BilevelPages.h"
#include "filters/testing/FilterCodes.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The four codes are consecutive, 28 to 31, so kRuns is also the code just below
// FLT_TYPE_IGR_LAST.
constexpr int16_t kWords = FLT_TYPE_IGR_FIRST;
constexpr int16_t kGroup4 = FLT_TYPE_IGR_FIRST + 1;
constexpr int16_t kRuns = FLT_TYPE_IGR_FIRST + 2;
constexpr int16_t kLineRuns = FLT_TYPE_IGR_LAST;

// Packs rows into a PBM-style image. Each row must already hold (nWidth + 7) / 8 bytes, as nothing
// here pads or checks it; the height is the number of rows given.
PnmImage Rows(uint32_t nWidth, const std::vector<Bytes>& rows) {
    PnmImage image;
    image.kind = '4';
    image.width = nWidth;
    image.height = static_cast<uint32_t>(rows.size());
    for (const Bytes& row : rows) {
        image.raster.insert(image.raster.end(), row.begin(), row.end());
    }
    return image;
}

// The data of the page written from the image, behind its 1024-byte header.
Bytes WrittenData(int16_t nTypeCode, const PnmImage& image) {
    CTempDir dir;
    const std::string strPath = dir.File("page.cit");
    const WrittenPage written = WritePage(strPath, nTypeCode, image);
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions that
    // return void.
    EXPECT_EQ(written.nWriteCode, FLT_OK);
    EXPECT_EQ(written.nCloseCode, FLT_OK);
    return Tail(ReadBytes(strPath), kIgrWrittenHeaderSize);
}

// rows holds packed pixels, leftmost in the top bit and 1 for black; data holds the exact file
// bytes expected behind the header.
struct RowCase {
    const char* pszName;
    int16_t nTypeCode;
    uint32_t nWidth;
    std::vector<Bytes> rows;
    Bytes data;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.pszName;
}

class IgrRowWrite : public testing::TestWithParam<RowCase> {};

TEST_P(IgrRowWrite, CodesTheRowsAsStored) {
    const RowCase& c = GetParam();
    EXPECT_EQ(WrittenData(c.nTypeCode, Rows(c.nWidth, c.rows)), c.data);
}

// Run words are little-endian, so 10, 0 is a run of 10. In the pad-bit case 0F 3F at width 10 is
// four white, four black and two white pixels, and the last six bits are left out. In the
// line-header case the counts are 5 and 3: three run words and one run word, each plus the two
// words of the row number.
INSTANTIATE_TEST_SUITE_P(
    Small, IgrRowWrite,
    testing::Values(
        RowCase{"WordsSwappedAndPadded", kWords, 20, {{0x12, 0x34, 0x56}}, {0x34, 0x12, 0x00, 0x56}},
        RowCase{"AllBlackRunsClosedByZero", kRuns, 10, {{0xFF, 0xC0}}, {0, 0, 10, 0, 0, 0}},
        RowCase{"AllWhiteOneRun", kRuns, 10, {{0x00, 0x00}}, {10, 0}},
        RowCase{"StartingBlackBeginsWithZero", kRuns, 10, {{0xE0, 0x00}}, {0, 0, 3, 0, 7, 0}},
        RowCase{"GarbageInPadBitsIgnored", kRuns, 10, {{0x0F, 0x3F}}, {4, 0, 4, 0, 2, 0}},
        RowCase{"LineHeaderPerRow", kLineRuns, 10, {{0xFF, 0xC0}, {0x00, 0x3F}}, {0x00, 0x59, 5, 0,  1, 0, 0,
                                                                                  0,    0,    0, 10, 0, 0, 0,
                                                                                  0x00, 0x59, 3, 0,  2, 0, 0,
                                                                                  0,    10,   0}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// nDone is the number of whole rows delivered before the failure, so it also shows which row was
// refused.
struct MalformedCase {
    const char* pszName;
    int16_t nType;
    uint8_t nLineHeaders;
    uint32_t nHeight;
    Bytes data;
    int32_t nCode;
    int32_t nDone;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.pszName;
}

class IgrRowRead : public testing::TestWithParam<MalformedCase> {};

TEST_P(IgrRowRead, RefusesTheMalformedRow) {
    const MalformedCase& c = GetParam();
    IgrFields fields;
    fields.nType = c.nType;
    fields.nLineHeaders = c.nLineHeaders;
    // The run words in the cases below are all laid out for this width.
    fields.nWidth = 10;
    fields.nHeight = c.nHeight;
    CTempDir dir;
    const std::string strPath = dir.File("rows.cit");
    WriteBytes(strPath, IgrFile(fields, c.data));
    // kRuns is passed even for files with line headers, as the header's own type and flag choose
    // the decoder.
    const DeliveredImage image = ReadThroughFilters(strPath, 0, kRuns);
    EXPECT_EQ(image.nCode, c.nCode);
    EXPECT_EQ(image.nDone, c.nDone);
}

// Row 1 of width 10, all black, behind its line header; then rows that go wrong.
const Bytes kBlackRow{0x00, 0x59, 5, 0, 1, 0, 0, 0, 0, 0, 10, 0, 0, 0};

// Takes its first argument by value, so kBlackRow itself stays unchanged and can be shared by
// several cases.
Bytes Then(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Each case breaks one rule at width 10. A white run of 4 and a black run of 7 end at 11, past the
// width. Runs of 4 and 3 reach only 7, so the decoder asks for another word and meets the end of
// the data. The third row numbered 5 fails after two good rows, and a count of 4 fails against
// three run words plus two.
INSTANTIATE_TEST_SUITE_P(
    Built, IgrRowRead,
    testing::Values(
        MalformedCase{"BlackRunPastTheWidth", 9, 0, 1, {4, 0, 7, 0, 0, 0}, FLT_ERR_CORRUPT, 0},
        MalformedCase{"EmptyBlackRun", 9, 0, 1, {4, 0, 0, 0, 6, 0}, FLT_ERR_CORRUPT, 0},
        MalformedCase{"ClosingWordNotZero", 9, 0, 1, {0, 0, 10, 0, 1, 0}, FLT_ERR_CORRUPT, 0},
        MalformedCase{"DataEndsInARow", 9, 0, 1, {4, 0, 3, 0}, FLT_ERR_READ, 0},
        MalformedCase{"WrongRowNumber", 9, 1, 3,
                      Then(Then(kBlackRow, {0x00, 0x59, 5, 0, 2, 0, 0, 0, 0, 0, 10, 0, 0, 0}),
                           {0x00, 0x59, 5, 0, 5, 0, 0, 0, 0, 0, 10, 0, 0, 0}),
                      FLT_ERR_CORRUPT, 2},
        MalformedCase{"WrongWordCount", 9, 1, 2,
                      Then(kBlackRow, {0x00, 0x59, 4, 0, 2, 0, 0, 0, 0, 0, 10, 0, 0, 0}), FLT_ERR_CORRUPT, 1},
        MalformedCase{
            "WrongMark", 9, 1, 1, {0x01, 0x59, 5, 0, 1, 0, 0, 0, 0, 0, 10, 0, 0, 0}, FLT_ERR_CORRUPT, 0}),
    [](const auto& info) { return std::string(info.param.pszName); });

// There are two separate limits. A white row of 70000 pixels is a single run above 65535 and fails
// with or without line headers. In the alternating row every run is 1, so the runs themselves fit;
// only the word count is too large, and it is stored only with line headers.
TEST(IgrRowWrite, RunsOrWordCountsBeyond16BitsFailTheRow) {
    constexpr uint32_t kWidth = 70000;
    // 70000 is a multiple of 8, so the 8750 bytes contain no pad bits.
    const size_t nRowBytes = (kWidth + 7) / 8;
    const PnmImage white = Rows(kWidth, {Bytes(nRowBytes, 0x00)});
    const PnmImage alternating = Rows(kWidth, {Bytes(nRowBytes, 0x55)}); // runs of 1: 70000 words
    CTempDir dir;
    EXPECT_EQ(WritePage(dir.File("a.cit"), kRuns, white).nWriteCode, FLT_ERR_IGR_RUN_LIST);
    EXPECT_EQ(WritePage(dir.File("b.cit"), kLineRuns, white).nWriteCode, FLT_ERR_IGR_RUN_LIST);
    EXPECT_EQ(WritePage(dir.File("c.cit"), kRuns, alternating).nWriteCode, FLT_OK);
    EXPECT_EQ(WritePage(dir.File("d.cit"), kLineRuns, alternating).nWriteCode, FLT_ERR_IGR_RUN_LIST);
}

class IgrRoundTrip : public testing::TestWithParam<int16_t> {};

// The width of 77 is no multiple of 8 or 16, so pad bits take part in each coding.
TEST_P(IgrRoundTrip, PagesWrittenReadBackEqual) {
    const PnmImage image = PatternImage('4', 77, 23);
    CTempDir dir;
    const std::string strPath = dir.File("page.cit");
    const WrittenPage written = WritePage(strPath, GetParam(), image, 400);
    ASSERT_EQ(written.nWriteCode, FLT_OK);
    ASSERT_EQ(written.nCloseCode, FLT_OK);
    const Bytes file = ReadBytes(strPath);
    EXPECT_EQ(file[194], 4);
    EXPECT_EQ(file[511], 2);
    // The same type code is passed for all four codings; the check on info.typeCode below then
    // proves that the file's header decides.
    const DeliveredImage read = ReadThroughFilters(strPath, 0, kGroup4);
    ASSERT_EQ(read.nCode, FLT_OK);
    EXPECT_EQ(read.info.typeCode, GetParam());
    EXPECT_EQ(read.info.width, 77u);
    EXPECT_EQ(read.info.height, 23u);
    // The resolution is negated once on writing and once on reading, so 400 has to come back with
    // its sign intact.
    EXPECT_EQ(read.info.dpi, 400);
    EXPECT_EQ(read.rows, image.raster);
}

INSTANTIATE_TEST_SUITE_P(Codings, IgrRoundTrip, testing::Values(kWords, kGroup4, kRuns, kLineRuns));

// Calls the writer's check directly. A foreign type or a zero dimension is a parameter error,
// while a width one above 1 << 24 is a proper value that is merely unsupported. The first two
// cases are accepted and show that 8 by 2 is not itself the cause of a refusal.
TEST(IgrWrite, RefusesOtherTypesAndEmptyPages) {
    const struct {
        int16_t nTypeCode;
        uint32_t nWidth;
        uint32_t nHeight;
        int32_t nCode;
    } cases[] = {{kWords, 8, 2, FLT_OK},
                 {kLineRuns, 8, 2, FLT_OK},
                 {FLT_TYPE_CALS_G4, 8, 2, FLT_ERR_PARAM},
                 {FLT_TYPE_DCX, 8, 2, FLT_ERR_PARAM},
                 {kRuns, 0, 2, FLT_ERR_PARAM},
                 {kRuns, 8, 0, FLT_ERR_PARAM},
                 {kGroup4, (1u << 24) + 1, 2, FLT_ERR_UNSUPPORTED}};
    for (const auto& c : cases) {
        EXPECT_EQ(CheckWriteCode<CIgrWriter>(c.nTypeCode, c.nWidth, c.nHeight), c.nCode)
            << c.nTypeCode << " " << c.nWidth;
    }
}

} // namespace
