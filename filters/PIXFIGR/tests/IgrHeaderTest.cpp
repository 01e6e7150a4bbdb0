// Intergraph headers built by hand: what is taken from them and what is refused.

#include "filters/PIXFIGR/tests/IgrFiles.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// One edit to an otherwise valid header and its expected outcome. The default fields describe an
// uncompressed page of 16 by 1 pixels. nTypeCode and nDpi are compared only when nCode is FLT_OK,
// so refused cases leave them out.
struct HeaderCase {
    const char* pszName;
    std::function<void(IgrFields&)> change;
    int32_t nCode;
    int16_t nTypeCode = 0;
    int16_t nDpi = 0;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// struct's raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.pszName;
}

class IgrHeaderRead : public testing::TestWithParam<HeaderCase> {};

// The file is a bare header with no row data, which is enough because an information call has no
// need to decode rows.
TEST_P(IgrHeaderRead, GivesTheTypeAndResolutionOrTheCode) {
    const HeaderCase& c = GetParam();
    IgrFields fields;
    c.change(fields);
    CTempDir dir;
    const std::string strPath = dir.File("header.cit");
    WriteBytes(strPath, IgrFile(fields));
    // The record starts out with the Group 4 code, so a result of 28, 30 or 31 shows that the type
    // was taken from the file and not from the caller.
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_IGR_FIRST + 1);
    EXPECT_EQ(FltGetFileInfo(&info), c.nCode);
    if (c.nCode == FLT_OK) {
        EXPECT_EQ(info.typeCode, c.nTypeCode);
        EXPECT_EQ(info.dpi, c.nDpi);
        EXPECT_EQ(info.width, fields.nWidth);
        EXPECT_EQ(info.height, fields.nHeight);
        EXPECT_EQ(info.pageCount, 1);
    }
}

// Each case changes as little as possible, so that one check decides the result. 0x0900 lacks the
// 0x0008 bit of the required 0x0908, while 0x0948 has both required bits plus the refused 0x0040.
// Versions 4 and 10 lie on either side of the limit of 9 and so get different codes. 0xFED4 is
// -300, and 0x8000 is the one negative value whose negation does not fit 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Built, IgrHeaderRead,
    testing::Values(
        HeaderCase{"Uncompressed300Dpi", [](IgrFields& f) { f.nResolution = 0xFED4; }, FLT_OK, 28, 300},
        HeaderCase{"Group4", [](IgrFields& f) { f.nType = 24; }, FLT_OK, 29, 0},
        HeaderCase{"RunLengths", [](IgrFields& f) { f.nType = 9; }, FLT_OK, 30, 0},
        HeaderCase{"RunLengthsWithLineHeaders",
                   [](IgrFields& f) {
                       // Both fields are needed: the line-header flag is looked at for data type 9
                       // only.
                       f.nType = 9;
                       f.nLineHeaders = 1;
                   },
                   FLT_OK, 31, 0},
        HeaderCase{"PositiveResolutionIsUnknown", [](IgrFields& f) { f.nResolution = 300; }, FLT_OK, 28, 0},
        HeaderCase{"LowestResolutionIsUnknown", [](IgrFields& f) { f.nResolution = 0x8000; }, FLT_OK, 28, 0},
        HeaderCase{"RequiredBitMissing", [](IgrFields& f) { f.nWord = 0x0900; }, FLT_ERR_FORMAT},
        HeaderCase{"RefusedBitSet", [](IgrFields& f) { f.nWord = 0x0948; }, FLT_ERR_IGR_FLAGS},
        HeaderCase{"TypeOfGroupB", [](IgrFields& f) { f.nType = 2; }, FLT_ERR_IGR_TYPE_B},
        HeaderCase{"TypeOfGroupA", [](IgrFields& f) { f.nType = 25; }, FLT_ERR_IGR_TYPE_A},
        HeaderCase{"TypeOfGroupC", [](IgrFields& f) { f.nType = 30; }, FLT_ERR_IGR_TYPE_C},
        HeaderCase{"TypeUnsupported", [](IgrFields& f) { f.nType = 8; }, FLT_ERR_UNSUPPORTED},
        HeaderCase{"TypeZero", [](IgrFields& f) { f.nType = 0; }, FLT_ERR_FORMAT},
        HeaderCase{"VersionFour", [](IgrFields& f) { f.nVersion = 4; }, FLT_ERR_UNSUPPORTED},
        HeaderCase{"VersionTen", [](IgrFields& f) { f.nVersion = 10; }, FLT_ERR_FORMAT},
        HeaderCase{"WidthZero", [](IgrFields& f) { f.nWidth = 0; }, FLT_ERR_FORMAT},
        HeaderCase{"HeightZero", [](IgrFields& f) { f.nHeight = 0; }, FLT_ERR_FORMAT},
        HeaderCase{"TooWide", [](IgrFields& f) { f.nWidth = (1u << 24) + 1; }, FLT_ERR_UNSUPPORTED}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Tests both sides of the threshold with the same row. Were 510 taken for one block, the row would
// come from the zeros of the second; were 509 taken for two, the two data bytes could not fill the
// second block and the read would fail.
TEST(IgrHeaderRead, WordsToFollowChooseTheHeaderLength) {
    const Bytes row{0x34, 0x12}; // 16 pixels: 12 34
    for (const auto& [nWords, nHeaderSize] : {std::pair{509, 512}, std::pair{510, 1024}}) {
        IgrFields fields;
        fields.nWordsToFollow = static_cast<uint16_t>(nWords);
        Bytes file = IgrFile(fields, row);
        ASSERT_EQ(file.size(), size_t(nHeaderSize) + 2);
        CTempDir dir;
        const std::string strPath = dir.File("rows.cit");
        WriteBytes(strPath, file);
        const DeliveredImage image = ReadThroughFilters(strPath, 0, FLT_TYPE_IGR_FIRST);
        ASSERT_EQ(image.nCode, FLT_OK) << nWords;
        EXPECT_EQ(image.rows, (Bytes{0x12, 0x34})) << nWords;
    }
}

TEST(IgrHeaderRead, ShortFilesGive101) {
    CTempDir dir;
    const std::string strPath = dir.File("short.cit");
    IgrFields fields;
    Bytes file = IgrFile(fields);
    // 511 bytes cut the first block one byte short, and 1023 do the same to the second.
    for (const size_t nSize : {size_t{511}, size_t{1023}}) {
        WriteBytes(strPath, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(nSize)));
        FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_IGR_FIRST);
        EXPECT_EQ(FltGetFileInfo(&info), FLT_ERR_READ) << nSize;
    }
}

} // namespace
