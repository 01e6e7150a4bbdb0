// Group 4 Intergraph data against the reference TIFF tools: the same stream, bits reversed, is a G4
// strip with fill order 2.

#include "filters/PIXFIGR/IgrHeader.h"
#include "filters/PIXFIGR/tests/IgrFiles.h"
#include "filters/PIXFTIF/tests/TiffBuilder.h"
#include "filters/testing/BilevelPages.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

constexpr int16_t kGroup4 = FLT_TYPE_IGR_FIRST + 1;

// A width of 45 leaves three pad bits in each 6-byte row, so the comparison also covers rows that
// do not end on a byte boundary.
TEST(IgrGroup4, WrittenDataIsAReversedG4StripForTheReferenceReader) {
    const PnmImage image = PatternImage('4', 45, 31);
    CTempDir dir;
    const std::string strPath = dir.File("page.cit");
    ASSERT_EQ(WritePage(strPath, kGroup4, image).nCloseCode, FLT_OK);
    const Bytes data = Tail(ReadBytes(strPath), kIgrWrittenHeaderSize);
    const std::string strTiff = dir.File("wrapped.tif");
    // The tags tell the TIFF reader how to take the data: 259 = 4 is Group 4 compression, 262 = 0
    // means white is zero, which matches PBM where 1 is black, and 266 = 2 puts the first pixel in
    // the lowest bit.
    WriteBytes(strTiff,
               BuildTiff({Image(45, 31, 1, {Short(259, {4}), Short(262, {0}), Short(266, {2})}, data)}));
    const PnmImage back = PnmImage::Parse(CommandOutput({"tifftopnm", strTiff}));
    EXPECT_EQ(back.width, 45u);
    EXPECT_EQ(back.raster, image.raster);
}

TEST(IgrGroup4, ReadsTheReferenceWritersReversedStrip) {
    const PnmImage image = PatternImage('4', 53, 27);
    CTempDir dir;
    const std::string strPbm = dir.File("page.pbm");
    const std::string strTiff = dir.File("page.tif");
    WriteBytes(strPbm, image.Serialize());
    const std::string strPlain = dir.File("plain.tif");
    WriteBytes(strPlain, CommandOutput({"pnmtotiff", "-miniswhite", strPbm}));
    // A rows-per-strip value far above the 27 rows keeps the page in one strip; with several
    // strips, strip 0 would hold only part of it.
    CommandOutput({"tiffcp", "-c", "g4", "-f", "lsb2msb", "-r", "100000", strPlain, strTiff});
    const std::string strInfo = [&] {
        const Bytes text = CommandOutput({"tiffinfo", "-s", strTiff});
        return std::string(text.begin(), text.end());
    }();
    std::smatch match;
    // Captures the file offset and byte count that tiffinfo lists for strip 0.
    ASSERT_TRUE(std::regex_search(strInfo, match, std::regex(R"(0: \[\s*(\d+),\s*(\d+)\])"))) << strInfo;
    const Bytes tiff = ReadBytes(strTiff);
    const size_t nOffset = std::stoul(match[1]);
    const size_t nLength = std::stoul(match[2]);
    // The iterators below are formed from these numbers, so a range past the end of the file has
    // to stop the test here.
    ASSERT_LE(nOffset + nLength, tiff.size());
    // The other fields keep their defaults, which gives a 1024-byte header without a resolution.
    IgrFields fields;
    fields.nType = 24;
    fields.nWidth = 53;
    fields.nHeight = 27;
    const std::string strPath = dir.File("page.cit");
    WriteBytes(strPath,
               IgrFile(fields, Bytes(tiff.begin() + static_cast<std::ptrdiff_t>(nOffset),
                                     tiff.begin() + static_cast<std::ptrdiff_t>(nOffset + nLength))));
    const DeliveredImage read = ReadThroughFilters(strPath, 0, kGroup4);
    ASSERT_EQ(read.nCode, FLT_OK);
    EXPECT_EQ(read.rows, image.raster);
}

TEST(IgrGroup4, EndBlockComesOnceWhenTheRowsReachTheHeightAndAtCloseWhenFewerCame) {
    CTempDir dir;
    const Bytes file = ExpectOneEndBlock(dir.File("page.cit"), kGroup4, kIgrWrittenHeaderSize, true);
    // Byte 188 is the low byte of the little-endian height.
    EXPECT_EQ(file[188], 2) << "the header counts the rows written";
}

} // namespace
