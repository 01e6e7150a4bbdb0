// Writing JFIF files, judged by their bytes and by the reference tools.

#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

FilterFileInfo JpegRecord(const std::string& strPath, uint16_t nBits, uint32_t nWidth, uint32_t nHeight) {
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_JPEG, FLT_FLAG_WRITE);
    info.bitsPerPixel = nBits;
    info.width = nWidth;
    info.height = nHeight;
    info.dpi = 300;
    info.jpegQuality = 75;
    // The palette is a grey ramp, entry n being n in each channel, so an 8-bit record gives a grey
    // file until a test changes an entry.
    for (int i = 0; i < 256; ++i) {
        const auto n = static_cast<uint8_t>(i);
        info.palette[i] = FilterRgbQuad{n, n, n, 0};
    }
    std::strcpy(info.make, "Maker");
    std::strcpy(info.software, "Voltari test");
    return info;
}

// 24-bit rows are the pattern in blue, green, red; 8-bit rows a grey pattern.
Bytes RowsOf(const PnmImage& image) {
    Bytes rows = image.raster;
    if (image.kind == '6') {
        for (size_t i = 0; i + 2 < rows.size(); i += 3) {
            std::swap(rows[i], rows[i + 2]);
        }
    }
    return rows;
}

// The record is taken by value, so the caller can use its own again. The handle is closed even
// after a failed write, and the write's code goes before the close's; a refused open returns the
// code left in the record.
int32_t WriteJpeg(FilterFileInfo info, const Bytes& rows) {
    FilterHandle h = FltOpenFile(&info);
    if (h == nullptr) {
        return info.error;
    }
    int32_t nDone = 0;
    const int32_t nCode = FltWriteFile(h, rows.data(), info.height, &nDone);
    const int32_t nClose = FltCloseFile(h, 1);
    return nCode != FLT_OK ? nCode : nClose;
}

Bytes At(const Bytes& file, size_t nOffset, size_t nLength) {
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(nOffset),
                 file.begin() + static_cast<std::ptrdiff_t>(nOffset + nLength));
}

// The quality ImageMagick estimates from the quantisation tables, then the sampling factors and
// the horizontal density, as in "75 2x2,1x1,1x1 300".
std::string Identify(const std::string& strPath) {
    const Bytes output = CommandOutput({"identify", "-format", "%Q %[jpeg:sampling-factor] %x", strPath});
    return std::string(output.begin(), output.end());
}

TEST(JpegWrite, ColourHeaderHasItsSegmentsInPlace) {
    CTempDir dir;
    const std::string strPath = dir.File("colour.jpg");
    ASSERT_EQ(WriteJpeg(JpegRecord(strPath, 24, 21, 10), RowsOf(PatternImage('6', 21, 10))), FLT_OK);
    const Bytes file = ReadBytes(strPath);
    ASSERT_GT(file.size(), 723u);
    // SOI, then a JFIF APP0 of length 16, version 1.2, with unit 1 for dots per inch; 0x012C is
    // 300, once for each direction.
    EXPECT_EQ(At(file, 0, 20), (Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46,
                                      0x00, 0x01, 0x02, 0x01, 0x01, 0x2C, 0x01, 0x2C, 0x00, 0x00}));
    // Length 0x62 is 98, its own 2 bytes and 96 of text, so the segment ends at 20 + 2 + 98 = 120.
    EXPECT_EQ(At(file, 20, 4), (Bytes{0xFF, 0xFE, 0x00, 0x62}));
    EXPECT_EQ(At(file, 24, 6), (Bytes{'M', 'a', 'k', 'e', 'r', 0}));
    EXPECT_EQ(At(file, 24 + 32, 13), (Bytes{'V', 'o', 'l', 't', 'a', 'r', 'i', ' ', 't', 'e', 's', 't', 0}));
    // SOF0 takes 2 + 17 = 19 bytes, which puts SOS at 709; its 14 bytes bring the header to 723.
    // Height stands before width, and 0x22 is the 2x2 sampling of the luminance.
    EXPECT_EQ(At(file, 690, 19), (Bytes{0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 10, 0x00, 21, 0x03, 0x00, 0x22,
                                        0x00, 0x01, 0x11, 0x01, 0x02, 0x11, 0x01}));
    EXPECT_EQ(At(file, 709, 2), (Bytes{0xFF, 0xDA}));
    EXPECT_EQ(At(file, file.size() - 2, 2), (Bytes{0xFF, 0xD9}));
    EXPECT_EQ(Identify(strPath), "75 2x2,1x1,1x1 300");
}

TEST(JpegWrite, GreyHeaderIsShorter) {
    CTempDir dir;
    const std::string strPath = dir.File("grey.jpg");
    ASSERT_EQ(WriteJpeg(JpegRecord(strPath, 8, 19, 9), RowsOf(PatternImage('5', 19, 9))), FLT_OK);
    const Bytes file = ReadBytes(strPath);
    // One component makes SOF0 13 bytes and SOS 10, so the header ends at 405 + 13 + 10 = 428.
    EXPECT_EQ(At(file, 405, 13),
              (Bytes{0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 9, 0x00, 19, 0x01, 0x00, 0x11, 0x00}));
    EXPECT_EQ(At(file, 418, 10), (Bytes{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x00, 0x00, 0x00, 0x3F, 0x00}));
    EXPECT_EQ(Identify(strPath), "75 1x1 300");
}

TEST(JpegWrite, ColourPaletteMakesAColourFile) {
    CTempDir dir;
    const std::string strPath = dir.File("palette.jpg");
    FilterFileInfo info = JpegRecord(strPath, 8, 16, 16);
    // Six entries are in use and the last is red, so IsGreyPalette fails and 8-bit rows give a
    // colour file. A count of 5 would leave the red entry out of the check.
    info.colorCount = 6;
    info.palette[5] = FilterRgbQuad{0, 0, 255, 0}; // red
    ASSERT_EQ(WriteJpeg(info, Bytes(256, 5)), FLT_OK);
    const PnmImage decoded = PnmImage::Parse(CommandOutput({"djpeg", "-pnm", strPath}));
    EXPECT_EQ(decoded.kind, '6');
    EXPECT_GT(decoded.raster[0], 240);
    EXPECT_LT(decoded.raster[1], 15);
}

TEST(JpegWrite, QualityComesFromAFullRecordOnly) {
    CTempDir dir;
    const std::string strPath = dir.File("quality.jpg");
    const Bytes rows = RowsOf(PatternImage('6', 16, 8));
    FilterFileInfo info = JpegRecord(strPath, 24, 16, 8);
    info.jpegQuality = 90;
    ASSERT_EQ(WriteJpeg(info, rows), FLT_OK);
    EXPECT_EQ(Identify(strPath).substr(0, 3), "90 ");
    // The shorter size ends the record ahead of jpegQuality, so the 90 still in memory must not be
    // used; the 75 below is the default.
    info.size = FLT_INFO_MIN_SIZE; // the quality field is not there
    ASSERT_EQ(WriteJpeg(info, rows), FLT_OK);
    EXPECT_EQ(Identify(strPath).substr(0, 3), "75 ");
    // Removed so that an empty directory below proves that a refused open creates no file.
    std::remove(strPath.c_str());

    info.size = FLT_INFO_SIZE;
    for (const int32_t nQuality : {0, 101, -5}) {
        info.jpegQuality = nQuality;
        EXPECT_EQ(WriteJpeg(info, rows), FLT_ERR_PARAM) << nQuality;
        EXPECT_TRUE(dir.Names().empty());
    }
}

TEST(JpegWrite, RefusesWhatBaselineJfifCannotHold) {
    CTempDir dir;
    struct Case {
        uint16_t nBits;
        uint32_t nWidth;
        uint32_t nHeight;
        int32_t nExpected;
    };
    // 65536 is one more than the 16-bit size fields of SOF0 can hold. A refusal has to leave no
    // file behind.
    for (const Case& c : {Case{1, 8, 8, FLT_ERR_PARAM}, Case{24, 0, 8, FLT_ERR_PARAM},
                          Case{24, 65536, 8, FLT_ERR_JPEG_SIZE}, Case{8, 8, 65536, FLT_ERR_JPEG_SIZE}}) {
        FilterFileInfo info = JpegRecord(dir.File("refused.jpg"), c.nBits, c.nWidth, c.nHeight);
        EXPECT_EQ(FltOpenFile(&info), nullptr);
        EXPECT_EQ(info.error, c.nExpected) << c.nBits << " bits " << c.nWidth << " x " << c.nHeight;
        EXPECT_TRUE(dir.Names().empty());
    }
}

// Files written here decode in the reference decoder without a complaint, and this decoder agrees.
TEST(JpegWrite, ReferenceDecoderAndOwnDecoderAgree) {
    CTempDir dir;
    for (const auto& [kind, nBits, nWidth, nHeight] :
         {std::tuple{'6', 24, 37u, 29u}, std::tuple{'6', 24, 16u, 16u}, std::tuple{'5', 8, 23u, 11u},
          std::tuple{'6', 24, 1u, 1u}}) {
        const std::string strPath = dir.File("out.jpg");
        ASSERT_EQ(WriteJpeg(JpegRecord(strPath, static_cast<uint16_t>(nBits), nWidth, nHeight),
                            RowsOf(PatternImage(kind, nWidth, nHeight))),
                  FLT_OK);
        const CToolRun decoded = RunTool({"djpeg", "-dct", "int", "-nosmooth", "-pnm", strPath});
        ASSERT_TRUE(decoded.Succeeded());
        EXPECT_EQ(decoded.m_strErrors, "");
        const Bytes reference = PnmImage::Parse(decoded.OutputBytes()).raster;
        const DeliveredImage image = ReadThroughFilters(strPath, 0, FLT_TYPE_JPEG);
        ASSERT_EQ(image.nCode, FLT_OK);
        const Bytes own = nBits == 8 ? image.rows : AsRgb(image);
        ASSERT_EQ(own.size(), reference.size());
        for (size_t i = 0; i < own.size(); ++i) {
            ASSERT_LE(std::abs(own[i] - reference[i]), 1) << "sample " << i;
        }
        std::remove(strPath.c_str());
    }
}

// Peak signal-to-noise ratio in decibels, from the mean squared error: an error of 1 gives 10 *
// log10(65025), about 48.13. The first input must not be empty, nor the second shorter than it.
double Psnr(const Bytes& first, const Bytes& second) {
    double dSum = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        const double d = first[i] - second[i];
        dSum += d * d;
    }
    return 10 * std::log10(255.0 * 255.0 / (dSum / static_cast<double>(first.size())));
}

TEST(JpegWrite, GreyQualityMatchesTheReferenceEncoder) {
    CTempDir dir;
    PnmImage source;
    source.kind = '5';
    source.width = 96;
    source.height = 64;
    for (uint32_t y = 0; y < source.height; ++y) {
        for (uint32_t x = 0; x < source.width; ++x) {
            // Smooth waves with a fine texture of 0 to 12 on top. The value stays between 128 - 90
            // = 38 and 128 + 90 + 12 = 230, so the cast cannot wrap.
            source.raster.push_back(
                static_cast<uint8_t>(128 + 90 * std::sin(x / 7.0) * std::cos(y / 5.0) + (x * y) % 13));
        }
    }
    const std::string strSource = dir.File("source.pgm");
    WriteBytes(strSource, source.Serialize());
    const std::string strOwn = dir.File("own.jpg");
    ASSERT_EQ(WriteJpeg(JpegRecord(strOwn, 8, source.width, source.height), source.raster), FLT_OK);
    const std::string strPeer = dir.File("peer.jpg");
    CommandOutput({"cjpeg", "-grayscale", "-quality", "75", "-dct", "int", "-outfile", strPeer, strSource});
    const double dOwn = Psnr(PnmImage::Parse(CommandOutput({"djpeg", "-pnm", strOwn})).raster, source.raster);
    const double dPeer =
        Psnr(PnmImage::Parse(CommandOutput({"djpeg", "-pnm", strPeer})).raster, source.raster);
    // The files are compared by their loss against the source, not by bytes, since two encoders
    // may round differently at the same quality of 75.
    EXPECT_NEAR(dOwn, dPeer, 0.1);
}

} // namespace
