// Other programs read what the run-length and PNG codecs write, and the PNG decoder refuses the
// streams of other forms that they write.

#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/LittleEndian.h"
#include "raster/tests/BandBytes.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kPython = "/usr/bin/python3";

void WriteFile(const std::string& strPath, const Bytes& bytes) {
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A grey-ramp bitmap file around a run-length stream, so that index i shows as grey level i.
Bytes Rle8Bitmap(const Bytes& stream, int32_t nWidth, int32_t nHeight) {
    const size_t nOffset = 14 + 40 + 256 * 4;
    Bytes file(nOffset, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(&file[2], uint32_t(nOffset + stream.size()));
    PutLe32(&file[10], uint32_t(nOffset));
    PutLe32(&file[14], 40);
    PutLe32(&file[18], uint32_t(nWidth));
    PutLe32(&file[22], uint32_t(nHeight));
    PutLe16(&file[26], 1);
    PutLe16(&file[28], 8);
    PutLe32(&file[30], 1); // run-length, 8 bits
    PutLe32(&file[34], uint32_t(stream.size()));
    PutLe32(&file[46], 256);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            file[54 + size_t(i) * 4 + size_t(c)] = uint8_t(i);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

} // namespace

TEST(CodecPeers, ARunLengthBandIsABitmapThatOthersDecode) {
    const int32_t nWidth = 64;
    const int32_t nHeight = 32;
    // Noise, runs and repeats, so that every code the encoder writes shows up.
    Bytes band = RandomBytes(size_t(nWidth) * nHeight, 7);
    for (int32_t r = 0; r < nHeight; r += 3)
        std::fill(band.begin() + r * nWidth + r, band.begin() + r * nWidth + nWidth, uint8_t(r * 7));
    const Bytes stream = EncodeBlock(2, band, nHeight, nWidth, nWidth);
    ASSERT_FALSE(stream.empty());
    CTempDir dir;
    const std::string strFile = dir.File("band.bmp");
    WriteFile(strFile, Rle8Bitmap(stream, nWidth, nHeight));

    // Memory row 0 is the picture's bottom row.
    Bytes topDown;
    for (int32_t y = nHeight - 1; y >= 0; --y)
        topDown.insert(topDown.end(), band.begin() + y * nWidth, band.begin() + (y + 1) * nWidth);

    const CToolRun magick = RunTool({"convert", strFile, "-depth", "8", "gray:-"});
    ASSERT_TRUE(magick.Succeeded());
    EXPECT_EQ(magick.OutputBytes(), topDown);
    const CToolRun pillow = RunTool(
        {kPython, "-c",
         "import sys; from PIL import Image; sys.stdout.buffer.write(Image.open(sys.argv[1]).tobytes())",
         strFile});
    ASSERT_TRUE(pillow.Succeeded());
    EXPECT_EQ(pillow.OutputBytes(), topDown);
}

TEST(CodecPeers, APngBandIsAPngFileWithItsColoursTheRightWayRound) {
    const Bytes band = {1, 2, 3, 1, 2, 3, 0, 0, 1, 2, 3, 1, 2, 3, 0, 0}; // 2 x 2, blue 1, green 2, red 3
    const Bytes stream = EncodeBlock(4, band, 2, 2, 8);
    ASSERT_FALSE(stream.empty());
    CTempDir dir;
    const std::string strFile = dir.File("band.png");
    WriteFile(strFile, stream);
    EXPECT_TRUE(RunTool({"pngcheck", strFile}).Succeeded());
    const CToolRun pillow = RunTool(
        {kPython, "-c", "import sys; from PIL import Image; print(Image.open(sys.argv[1]).getpixel((0, 0)))",
         strFile});
    ASSERT_TRUE(pillow.Succeeded());
    EXPECT_EQ(pillow.m_strOutput, "(3, 2, 1)\n");
}

TEST(CodecPeers, PngStreamsOfOtherFormsAreRefused) {
    CTempDir dir;
    const struct {
        const char* pszName;
        std::string strCommand; // writes $OUT
    } cases[] = {
        {"grey", "convert -size 4x8 xc:gray50 -type Grayscale -depth 8 PNG:$OUT"},
        {"palette", "convert -size 4x8 xc:red -type Palette PNG8:$OUT"},
        {"16 bits", "convert -size 4x8 xc:red -depth 16 PNG48:$OUT"},
        {"interlaced", "convert -size 4x8 xc:red -interlace PNG PNG24:$OUT"},
        {"with alpha", "convert -size 4x8 xc:red PNG32:$OUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strFile = dir.File(std::string(c.pszName) + ".png");
        ASSERT_TRUE(RunTool(Filled(Words(c.strCommand), {{"$OUT", strFile}})).Succeeded());
        EXPECT_EQ(DecodeBlock(4, ReadFile(strFile), 8, 4, 12), Bytes());
    }
    // The same tool's plain RGB stream is taken, which shows that the refusals are about the form.
    const std::string strPlain = dir.File("plain.png");
    ASSERT_TRUE(RunTool({"convert", "-size", "4x8", "xc:red", "PNG24:" + strPlain}).Succeeded());
    const Bytes plain = DecodeBlock(4, ReadFile(strPlain), 8, 4, 12);
    ASSERT_EQ(plain.size(), 96u);
    EXPECT_EQ(plain[0], 0);   // blue
    EXPECT_EQ(plain[2], 255); // red
}
