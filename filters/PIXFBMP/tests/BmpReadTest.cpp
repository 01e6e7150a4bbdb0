// Reading bitmaps that the reference tools wrote, pixel for pixel against their own decoding.

#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Reads bitmaps made by ppmtobmp and ImageMagick and compares the delivered rows with the source
// image or with ImageMagick's own decoding. Each test writes a pattern image to a temporary
// folder, has a tool convert it and reads the result through ReadThroughFilters, mostly in both
// row orders. AsRgb brings delivered rows into the byte order of the reference raster, and
// ReversedRows gives the expectation for the bottom-up order. The tools must be installed for the
// tests to run.
struct PeerCase {
    const char* pszName;
    char kind; // of the source image
    int nBits;
    uint32_t nWidth;
    uint32_t nHeight;
};

void PrintTo(const PeerCase& c, std::ostream* os) {
    *os << c.pszName;
}

class BmpPeerRead : public testing::TestWithParam<PeerCase> {};

// Only the top-first read is compared with the source. The bottom-first read is then compared with
// the first one reversed, so a fault in the first shows up there as well.
TEST_P(BmpPeerRead, RowsEqualTheSourceImageInBothOrders) {
    const PeerCase& c = GetParam();
    CTempDir dir;
    const PnmImage source = PatternImage(c.kind, c.nWidth, c.nHeight);
    const std::string strSource = dir.File("source.pnm");
    WriteBytes(strSource, source.Serialize());
    const std::string strBmp = dir.File("peer.bmp");
    WriteBytes(strBmp, CommandOutput({"ppmtobmp", "-bpp", std::to_string(c.nBits), strSource}));

    const DeliveredImage top = ReadThroughFilters(strBmp);
    ASSERT_EQ(top.nCode, FLT_OK);
    EXPECT_EQ(top.nDone, static_cast<int32_t>(c.nHeight));
    EXPECT_EQ(top.info.bitsPerPixel, c.nBits);
    EXPECT_EQ(top.info.width, c.nWidth);
    EXPECT_EQ(top.info.typeCode, FLT_TYPE_BMP);
    EXPECT_EQ(top.info.pageCount, 1);
    // A 1-bit source raster is packed like the delivered rows, with 1 for black, so the two
    // compare directly. Other depths first have to be turned into red, green, blue.
    const Bytes delivered = c.nBits == 1 ? top.rows : AsRgb(top);
    EXPECT_EQ(delivered, source.raster);

    const DeliveredImage bottom = ReadThroughFilters(strBmp, FLT_FLAG_BOTTOM_UP);
    ASSERT_EQ(bottom.nCode, FLT_OK);
    EXPECT_EQ(bottom.rows, ReversedRows(top.rows, top.rows.size() / c.nHeight));
}

// Every width leaves padding in the stored rows: 1 bit at width 9 uses 2 of 4 bytes, at width 40 5
// of 8, and 24 bits at width 17 uses 51 of 52. The 8-bit case has 13 x 6 = 78 pixels, so its
// colours cannot outgrow a palette of 256.
INSTANTIATE_TEST_SUITE_P(Depths, BmpPeerRead,
                         testing::Values(PeerCase{"OneBitWidth9", '4', 1, 9, 7},
                                         PeerCase{"OneBitWidth40", '4', 1, 40, 3},
                                         PeerCase{"EightBit", '6', 8, 13, 6},
                                         PeerCase{"TwentyFourBitWidth3", '6', 24, 3, 4},
                                         PeerCase{"TwentyFourBit", '6', 24, 17, 5}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(BmpRead, RowsArePackedWithoutTheFilesPadding) {
    CTempDir dir;
    const std::string strSource = dir.File("source.pnm");
    for (const auto& [kind, nBits, nWidth, nRowBytes] :
         {std::tuple{'6', 24, 3u, 9u}, std::tuple{'4', 1, 9u, 2u}, std::tuple{'6', 24, 5u, 15u}}) {
        WriteBytes(strSource, PatternImage(kind, nWidth, 2).Serialize());
        const std::string strBmp = dir.File("peer.bmp");
        WriteBytes(strBmp, CommandOutput({"ppmtobmp", "-bpp", std::to_string(nBits), strSource}));
        const DeliveredImage image = ReadThroughFilters(strBmp);
        ASSERT_EQ(image.nCode, FLT_OK);
        // Two rows of 24 bits and width 3 come to 18 bytes; with the padding of the file they
        // would be 24.
        EXPECT_EQ(image.rows.size(), 2 * size_t{nRowBytes}) << nBits << " bits, width " << nWidth;
    }
}

// ImageMagick ends every RLE8 row with end of line and then adds an end of bitmap.
TEST(BmpRead, Rle8OfImageMagickReadsInBothOrders) {
    CTempDir dir;
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', 37, 9).Serialize());
    const std::string strBmp = dir.File("rle.bmp");
    // BMP3 asks for the 40-byte information header, the only kind the reader takes, and 200
    // colours fit an 8-bit palette. The tool writes the file itself, so its output is not used.
    CommandOutput({"convert", strSource, "-colors", "200", "-compress", "RLE", "BMP3:" + strBmp});
    const Bytes file = ReadBytes(strBmp);
    ASSERT_GE(file.size(), 4u);
    // End of line is 0 0 and end of bitmap 0 1. The last row is thus already closed when the end
    // of bitmap arrives, and the reader must accept that.
    ASSERT_EQ(Bytes(file.end() - 4, file.end()), (Bytes{0, 0, 0, 1})) << "the fixture shows the case";
    // The reference is the decoded bitmap and not the source, because reducing 333 pixels to 200
    // colours may change some of them.
    const PnmImage reference = PnmImage::Parse(CommandOutput({"convert", strBmp, "ppm:-"}));

    const DeliveredImage top = ReadThroughFilters(strBmp);
    ASSERT_EQ(top.nCode, FLT_OK);
    EXPECT_EQ(top.info.typeCode, FLT_TYPE_BMP_RLE8);
    EXPECT_EQ(AsRgb(top), reference.raster);
    const DeliveredImage bottom = ReadThroughFilters(strBmp, FLT_FLAG_BOTTOM_UP);
    ASSERT_EQ(bottom.nCode, FLT_OK);
    EXPECT_EQ(AsRgb(bottom), ReversedRows(reference.raster, 3 * 37));
}

// A bottom-up file turned top-down: rows flipped, height negated.
Bytes TopDownCopy(const Bytes& file, size_t nStride) {
    // The last byte is widened before the shift, since 24 places could push it into the sign bit
    // of an int.
    const uint32_t nOffset = file[10] | (file[11] << 8) | (file[12] << 16) | (uint32_t{file[13]} << 24);
    Bytes topDown(file.begin(), file.begin() + nOffset);
    const Bytes data(file.begin() + nOffset, file.end());
    const Bytes flipped = ReversedRows(data, nStride);
    topDown.insert(topDown.end(), flipped.begin(), flipped.end());
    // The row count comes from the data length, so nStride must include the padding and nothing
    // may follow the rows: 64 bytes at stride 16 give -4, stored as FC FF FF FF.
    const int32_t nHeight = -static_cast<int32_t>(data.size() / nStride);
    for (int i = 0; i < 4; ++i) {
        topDown[22 + i] = static_cast<uint8_t>(static_cast<uint32_t>(nHeight) >> (8 * i));
    }
    return topDown;
}

TEST(BmpRead, TopDownFileDeliversTheSameRows) {
    CTempDir dir;
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', 5, 4).Serialize());
    const std::string strBottomUp = dir.File("bottom-up.bmp");
    WriteBytes(strBottomUp, CommandOutput({"ppmtobmp", "-bpp", "24", strSource}));
    const std::string strTopDown = dir.File("top-down.bmp");
    // Five pixels of 3 bytes are 15, padded to a stride of 16.
    WriteBytes(strTopDown, TopDownCopy(ReadBytes(strBottomUp), 16));

    // The order of delivery depends on the caller's flag and not on how the file stores its rows,
    // so both files must agree under either flag.
    for (const uint32_t nFlags : {0u, uint32_t{FLT_FLAG_BOTTOM_UP}}) {
        const DeliveredImage expected = ReadThroughFilters(strBottomUp, nFlags);
        const DeliveredImage image = ReadThroughFilters(strTopDown, nFlags);
        ASSERT_EQ(image.nCode, FLT_OK);
        // The negative height of the file is reported as a positive row count.
        EXPECT_EQ(image.info.height, 4u);
        EXPECT_EQ(image.rows, expected.rows) << "flags " << nFlags;
    }
}

} // namespace
