// CALS type 1 files: the reference tool's files read, files written here read by it, and headers built
// by hand for what it does not write.

#include "filters/PIXFCG4/CalsHeader.h"
#include "filters/PIXFCG4/CalsWriter.h"
#include "filters/testing/BilevelPages.h"
#include "filters/testing/FilterCodes.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// ImageMagick codes a page made by pbmmake, and the rows read here must equal the PBM raster byte
// for byte. The width of 17 is no multiple of eight, so rows that end inside a byte are covered.
TEST(CalsPeer, ReadsTheReferenceWritersFile) {
    CTempDir dir;
    const std::string strPbm = dir.File("a.pbm");
    const std::string strCals = dir.File("x.cal");
    WriteBytes(strPbm, CommandOutput({"pbmmake", "-gray", "17", "100"}));
    CommandOutput({"convert", strPbm, "-density", "200", "-units", "PixelsPerInch", "CALS:" + strCals});
    const DeliveredImage image = ReadThroughFilters(strCals, 0, FLT_TYPE_CALS_G4);
    ASSERT_EQ(image.nCode, FLT_OK);
    EXPECT_EQ(image.info.typeCode, FLT_TYPE_CALS_G4);
    EXPECT_EQ(image.info.pageCount, 1);
    EXPECT_EQ(image.info.width, 17u);
    EXPECT_EQ(image.info.height, 100u);
    EXPECT_EQ(image.info.dpi, 200);
    EXPECT_EQ(image.rows, PnmImage::Parse(ReadBytes(strPbm)).raster);
}

std::string HeaderText(const Bytes& file, size_t nAt, size_t nLength) {
    return std::string(file.begin() + static_cast<std::ptrdiff_t>(nAt),
                       file.begin() + static_cast<std::ptrdiff_t>(nAt + nLength));
}

// Checks the written file twice: its header byte by byte against fixed texts, then the whole
// through the reference tool, which must find the same size and pixels.
TEST(CalsPeer, WrittenFileHasTheHeaderRecordsAndReadsBackInTheReferenceTool) {
    CTempDir dir;
    const std::string strPbm = dir.File("a.pbm");
    WriteBytes(strPbm, CommandOutput({"pbmmake", "-gray", "17", "100"}));
    const PnmImage source = PnmImage::Parse(ReadBytes(strPbm));
    const std::string strOut = dir.File("out.cg4");
    const WrittenPage written = WritePage(strOut, FLT_TYPE_CALS_G4, source, 200);
    ASSERT_EQ(written.nWriteCode, FLT_OK);
    ASSERT_EQ(written.nCloseCode, FLT_OK);
    const Bytes file = ReadBytes(strOut);
    ASSERT_GT(file.size(), kCalsHeaderSize);
    const struct {
        size_t nAt;
        std::string strText;
    } records[] = {{0, "srcdocid: NONE"},   {128, "dstdocid: NONE"},   {256, "txtfilid: NONE"},
                   {384, "figid: NONE"},    {512, "srcgph: NONE"},     {640, "doccls: NONE"},
                   {768, "rtype: 1"},       {896, "rorient: 000,270"}, {1024, "rpelcnt: 000017,000100"},
                   {1152, "rdensty: 0200"}, {1280, "notes: ,,,"}};
    // Marks the header bytes covered by an expected text. Everything unmarked must be a blank,
    // including the five records from offset 1408 on that get no text at all.
    std::vector<bool> bText(kCalsHeaderSize, false);
    for (const auto& record : records) {
        EXPECT_EQ(HeaderText(file, record.nAt, record.strText.size()), record.strText);
        std::fill_n(bText.begin() + static_cast<std::ptrdiff_t>(record.nAt), record.strText.size(), true);
    }
    for (size_t i = 0; i < kCalsHeaderSize; ++i) {
        if (!bText[i]) {
            ASSERT_EQ(file[i], ' ') << "header byte " << i;
        }
    }
    EXPECT_EQ(Tail(file, kCalsHeaderSize), T6Coded(source));
    const PnmImage back = PnmImage::Parse(CommandOutput({"convert", "CALS:" + strOut, "pbm:-"}));
    EXPECT_EQ(back.width, 17u);
    EXPECT_EQ(back.height, 100u);
    EXPECT_EQ(back.raster, source.raster);
}

// Goes through writer and reader only, so it shows that the two agree; agreement with other
// programs is left to the CalsPeer tests.
TEST(CalsRoundTrip, PageWrittenReadsBackWithItsSizeAndDensity) {
    const PnmImage image = PatternImage('4', 131, 47);
    CTempDir dir;
    const std::string strPath = dir.File("page.cg4");
    ASSERT_EQ(WritePage(strPath, FLT_TYPE_CALS_G4, image, 300).nCloseCode, FLT_OK);
    const DeliveredImage read = ReadThroughFilters(strPath, 0, FLT_TYPE_CALS_G4);
    ASSERT_EQ(read.nCode, FLT_OK);
    EXPECT_EQ(read.info.typeCode, FLT_TYPE_CALS_G4);
    EXPECT_EQ(read.info.width, 131u);
    EXPECT_EQ(read.info.height, 47u);
    EXPECT_EQ(read.info.dpi, 300);
    EXPECT_EQ(read.rows, image.raster);
}

TEST(CalsWrite, NamesLongerThanTheirFieldsAreCut) {
    FilterFileInfo info{};
    std::memset(info.make, 'M', sizeof info.make);
    std::memset(info.software, 'S', sizeof info.software);
    std::memset(info.model, 'D', sizeof info.model); // no NUL in any of them
    const CalsHeaderBytes header = MakeCalsHeader(info, 1);
    const std::string strNotes(header.data() + 1280, 128);
    // Of fields of 16, 64 and 16 characters the last one of each is dropped: 7 + 15 + 1 + 63 + 1 +
    // 15 + 1 = 103 characters, which still fit the record of 128.
    EXPECT_EQ(strNotes.substr(0, 7 + 15 + 1 + 63 + 1 + 15 + 1), "notes: " + std::string(15, 'M') + "," +
                                                                    std::string(63, 'S') + "," +
                                                                    std::string(15, 'D') + ",");
}

// A header of blank-filled records; data follows when given.
Bytes CalsFile(const std::vector<std::string>& records, const Bytes& data = {}) {
    Bytes file(kCalsHeaderSize, ' ');
    for (size_t i = 0; i < records.size(); ++i) {
        // Record i starts at 128 * i. A text longer than 128 would run into the next record, and a
        // seventeenth record would start past the header's end.
        std::copy(records[i].begin(), records[i].end(), file.begin() + static_cast<std::ptrdiff_t>(128 * i));
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// One header and the expected outcome; the size and density count only when nCode is FLT_OK.
struct HeaderCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* pszName;
    std::vector<std::string> records;
    int32_t nCode;
    uint32_t nWidth;
    uint32_t nHeight;
    int16_t nDpi;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the struct's
// raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.pszName;
}

class CalsHeaderRead : public testing::TestWithParam<HeaderCase> {};

// Asks for the file information through the exported call rather than ParseCalsHeader, so the code
// has to come through the path a caller uses. No coded data follows the header, because this call
// needs none.
TEST_P(CalsHeaderRead, GivesTheSizeAndDensityOrTheCode) {
    const HeaderCase& c = GetParam();
    CTempDir dir;
    const std::string strPath = dir.File("header.cg4");
    WriteBytes(strPath, CalsFile(c.records));
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_CALS_G4);
    EXPECT_EQ(FltGetFileInfo(&info), c.nCode);
    if (c.nCode == FLT_OK) {
        EXPECT_EQ(info.typeCode, FLT_TYPE_CALS_G4);
        EXPECT_EQ(info.pageCount, 1);
        EXPECT_EQ(info.width, c.nWidth);
        EXPECT_EQ(info.height, c.nHeight);
        EXPECT_EQ(info.dpi, c.nDpi);
    }
}

// LongDensityKeyword also has its records in reverse order. DensityTooLarge passes 32767 and
// becomes 0, an unknown density, without failing the file. Upper-case keywords match nothing, so
// both required records count as missing. NegativeWidth reads as -17. TooWide is 2^24 + 1, whose
// eight digits put the comma at index 8, the last place where it is looked for.
INSTANTIATE_TEST_SUITE_P(
    Built, CalsHeaderRead,
    testing::Values(
        HeaderCase{
            "A4At300", {"rtype: 1", "rpelcnt: 002480,003508", "rdensty: 0300"}, FLT_OK, 2480, 3508, 300},
        HeaderCase{"LongDensityKeyword",
                   {"rdensity: 0150", "rpelcnt: 000010,000020", "rtype: 1"},
                   FLT_OK,
                   10,
                   20,
                   150},
        HeaderCase{"NoDensity", {"rtype: 1", "rpelcnt: 000010,000020"}, FLT_OK, 10, 20, 0},
        HeaderCase{
            "DensityTooLarge", {"rtype: 1", "rpelcnt: 000010,000020", "rdensty: 40000"}, FLT_OK, 10, 20, 0},
        HeaderCase{"UpperCaseKeywords", {"RTYPE: 1", "RPELCNT: 000010,000020"}, FLT_ERR_FORMAT, 0, 0, 0},
        HeaderCase{"TypeTwo", {"rtype: 2", "rpelcnt: 000010,000020"}, FLT_ERR_CALS_TYPE2, 0, 0, 0},
        HeaderCase{"TypeThree", {"rtype: 3", "rpelcnt: 000010,000020"}, FLT_ERR_FORMAT, 0, 0, 0},
        HeaderCase{"NegativeWidth", {"rtype: 1", "rpelcnt: -00017,000020"}, FLT_ERR_FORMAT, 0, 0, 0},
        HeaderCase{"NoHeight", {"rtype: 1", "rpelcnt: 000017"}, FLT_ERR_FORMAT, 0, 0, 0},
        HeaderCase{"NoType", {"rpelcnt: 000010,000020"}, FLT_ERR_FORMAT, 0, 0, 0},
        HeaderCase{"TooWide", {"rtype: 1", "rpelcnt: 16777217,000020"}, FLT_ERR_UNSUPPORTED, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(CalsRead, ShortHeaderGives101) {
    CTempDir dir;
    const std::string strPath = dir.File("short.cg4");
    Bytes file = CalsFile({"rtype: 1", "rpelcnt: 000010,000020"});
    // One byte less than a header: both required records are there, yet the read fails before
    // parsing, so the code is FLT_ERR_READ and not FLT_ERR_FORMAT.
    file.resize(kCalsHeaderSize - 1);
    WriteBytes(strPath, file);
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_CALS_G4);
    EXPECT_EQ(FltGetFileInfo(&info), FLT_ERR_READ);
}

TEST(CalsRead, DataCutBeforeItsEndBlockGives101) {
    const PnmImage image = PatternImage('4', 29, 12);
    Bytes coded = T6Coded(image);
    coded.resize(coded.size() - 3);
    CTempDir dir;
    const std::string strPath = dir.File("cut.cg4");
    // The header is complete, so the file opens and the error comes only while rows are read.
    WriteBytes(strPath, CalsFile({"rtype: 1", "rpelcnt: 000029,000012"}, coded));
    const DeliveredImage read = ReadThroughFilters(strPath, 0, FLT_TYPE_CALS_G4);
    EXPECT_EQ(read.nCode, FLT_ERR_READ);
    EXPECT_LT(read.nDone, 12);
}

TEST(CalsWrite, EndBlockComesOnceWhenTheRowsReachTheHeightAndAtCloseWhenFewerCame) {
    CTempDir dir;
    const Bytes file = ExpectOneEndBlock(dir.File("page.cg4"), FLT_TYPE_CALS_G4, kCalsHeaderSize, false);
    // The record gives the two rows written, whatever height was announced, because Finish builds
    // the header from the count.
    EXPECT_EQ(HeaderText(file, 1024, 22), "rpelcnt: 000023,000002");
}

TEST(CalsWrite, RefusesOtherTypesAndEmptyPages) {
    // The first case is the accepted one and each other case changes a single field of it. The
    // writer class is tested directly, since the dispatcher would send the TIFF code to another
    // plug-in.
    const struct {
        int16_t nTypeCode;
        uint32_t nWidth;
        uint32_t nHeight;
        int32_t nCode;
    } cases[] = {{FLT_TYPE_CALS_G4, 8, 2, FLT_OK},
                 {FLT_TYPE_TIFF_G4_II, 8, 2, FLT_ERR_PARAM},
                 {FLT_TYPE_CALS_G4, 0, 2, FLT_ERR_PARAM},
                 {FLT_TYPE_CALS_G4, 8, 0, FLT_ERR_PARAM},
                 {FLT_TYPE_CALS_G4, (1u << 24) + 1, 2, FLT_ERR_UNSUPPORTED}};
    for (const auto& c : cases) {
        EXPECT_EQ(CheckWriteCode<CCalsWriter>(c.nTypeCode, c.nWidth, c.nHeight), c.nCode)
            << c.nTypeCode << " " << c.nWidth;
    }
}

} // namespace
