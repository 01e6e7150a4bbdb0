// Decoding JPEG files of the reference encoders, against the reference decoder with the same integer
// transform and plain replication of chroma.

#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Delivered rows in the reference decoder's order: grey as is, colour as red, green, blue.
Bytes AsPnmRaster(const DeliveredImage& image) {
    return image.info.bitsPerPixel == 8 ? image.rows : AsRgb(image);
}

Bytes ReferenceDecoding(const std::string& strJpeg) {
    // With -pnm the output is PGM for a grey file and PPM for a colour one, so the raster has as
    // many bytes per pixel as AsPnmRaster gives.
    return PnmImage::Parse(CommandOutput({"djpeg", "-dct", "int", "-nosmooth", "-pnm", strJpeg})).raster;
}

struct EncoderCase {
    const char* pszName;
    std::string strCommand; // makes $OUT from $IN
    uint32_t nWidth;
    uint32_t nHeight;
    uint16_t nBits;
};

// gtest finds this overload when it prints a parameter; without it a failure would show the
// struct's raw bytes.
void PrintTo(const EncoderCase& c, std::ostream* os) {
    *os << c.pszName;
}

class JpegPeerRead : public testing::TestWithParam<EncoderCase> {};

TEST_P(JpegPeerRead, MatchesTheReferenceDecoderWithinOne) {
    const EncoderCase& c = GetParam();
    CTempDir dir;
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', c.nWidth, c.nHeight).Serialize());
    const std::string strJpeg = dir.File("peer.jpg");
    // The command is split into words first and the paths are filled in after, so a path with a
    // space in it stays one argument.
    CommandOutput(Filled(Words(c.strCommand), {{"$IN", strSource}, {"$OUT", strJpeg}}));

    const DeliveredImage image = ReadThroughFilters(strJpeg, 0, FLT_TYPE_JPEG);
    // Stops here on a failure, as the comparisons below mean little for a partly delivered image.
    ASSERT_EQ(image.nCode, FLT_OK);
    EXPECT_EQ(image.nDone, static_cast<int32_t>(c.nHeight));
    EXPECT_EQ(image.info.width, c.nWidth);
    EXPECT_EQ(image.info.bitsPerPixel, c.nBits);
    EXPECT_EQ(image.info.pageCount, 1);
    EXPECT_EQ(image.info.typeCode, FLT_TYPE_JPEG);
    EXPECT_LE(MaxDifference(AsPnmRaster(image), ReferenceDecoding(strJpeg)), 1);
}

// Sizes such as 17 x 13 leave partial blocks at the right and bottom edges, and 1 x 1 and 4001 x 3
// are the extremes. At the default 2x2 sampling an MCU is 16 pixels square, so 150 x 40 has 10 * 3
// = 30 of them, enough for the restart markers, numbered 0 to 7, to wrap.
INSTANTIATE_TEST_SUITE_P(
    Encoders, JpegPeerRead,
    testing::Values(EncoderCase{"Grey", "cjpeg -grayscale -outfile $OUT $IN", 37, 21, 8},
                    EncoderCase{"Sampled2x2", "cjpeg -sample 2x2 -outfile $OUT $IN", 40, 24, 24},
                    EncoderCase{"Sampled2x1", "cjpeg -sample 2x1 -outfile $OUT $IN", 33, 19, 24},
                    EncoderCase{"Sampled1x1", "cjpeg -sample 1x1 -outfile $OUT $IN", 30, 17, 24},
                    EncoderCase{"Sampled1x2", "cjpeg -sample 1x2 -outfile $OUT $IN", 30, 17, 24},
                    EncoderCase{"RestartEveryMcu", "cjpeg -restart 1B -outfile $OUT $IN", 150, 40, 24},
                    EncoderCase{"OddSize", "cjpeg -outfile $OUT $IN", 17, 13, 24},
                    EncoderCase{"OnePixel", "cjpeg -outfile $OUT $IN", 1, 1, 24},
                    EncoderCase{"WideAndLow", "cjpeg -outfile $OUT $IN", 4001, 3, 24},
                    EncoderCase{"HighQualityLongCodes", "cjpeg -quality 100 -outfile $OUT $IN", 64, 32, 24},
                    EncoderCase{"OptimisedTables", "cjpeg -optimize -outfile $OUT $IN", 45, 27, 24},
                    EncoderCase{"ImageMagick", "convert $IN -quality 85 $OUT", 41, 23, 24}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
