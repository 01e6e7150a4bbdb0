/*
 * Checks that BuildOutlineDib turns an image object's raster into a bitmap in memory: a 40-byte
 * header, a colour table where the depth needs one, and rows padded to four bytes, without a file
 * header. Each accepted picture is judged twice. Header fields are read at their byte offsets,
 * then the bytes go behind a file header to ImageMagick, whose decoded pixels must match the ones
 * the raster was made from. That second step covers row order, padding and colour order together.
 * Unsupported depths and absent rasters must be refused with an empty result.
 */
#include "exchange/OutlineDib.h"

#include "exchange/tests/FourBitImage.h"
#include "exchange/tests/InkPicture.h"
#include "model/ImageObject.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <gtest/gtest.h>

namespace {

// The image object of a raster at the resolution.
std::unique_ptr<CImageObject> ImageOf(std::unique_ptr<CRasterImage> pRaster, int32_t nResolution) {
    auto pImage = std::make_unique<CImageObject>();
    // The object takes over the raster. A null one is allowed and serves the refusal test.
    pImage->m_pImage = std::move(pRaster);
    pImage->m_nResolution = nResolution;
    return pImage;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t nAt) {
    // Low byte first: 24 2E 00 00 gives 0x2E24. The top byte is widened before its shift, because
    // a shift by 24 in a signed int could reach the sign bit.
    return bytes[nAt] | (bytes[nAt + 1] << 8) | (bytes[nAt + 2] << 16) | (uint32_t(bytes[nAt + 3]) << 24);
}

// The bitmap behind a 14-byte file header, as ImageMagick reads it: grey or RGB bytes, rows from the top.
std::string ReadByImageMagick(const std::vector<uint8_t>& dib, size_t nTableBytes, const char* pszFormat) {
    std::vector<uint8_t> file = {'B', 'M'};
    // Writes the low byte first whatever the byte order of the machine.
    const auto put = [&file](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<uint8_t>(v >> shift));
    };
    put(static_cast<uint32_t>(14 + dib.size()));
    put(0);
    // Where the pixels start, which depends on the table: 14 + 40 + 8 = 62 for one bit, 14 + 40 +
    // 1024 for grey, 54 for colour.
    put(static_cast<uint32_t>(14 + 40 + nTableBytes));
    file.insert(file.end(), dib.begin(), dib.end());
    // The folder object has to live until the tool has read the file.
    CTempDir dir;
    const std::string strPath = dir.File("sent.bmp");
    WriteFileBytes(strPath, file);
    const CToolRun run = RunTool({"convert", strPath, "-depth", "8", pszFormat});
    EXPECT_EQ(run.m_nExitCode, 0);
    return run.m_strOutput;
}

} // namespace

TEST(OutlineDib, AOneBitPictureGoesWithItsHeaderTableAndRows) {
    const auto pImage = ImageOf(InkPicture(), 300);
    std::vector<uint8_t> dib;
    ASSERT_TRUE(BuildOutlineDib(*pImage, dib));
    // Little-endian fields: header size 0x28 = 40, width 0x258 = 600, height 0x12C = 300, one
    // plane, one bit. The positive height means that the bottom row comes first.
    const std::vector<uint8_t> header = {0x28, 0, 0, 0, 0x58, 2, 0, 0, 0x2C, 1, 0, 0, 1, 0, 1, 0};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), dib.begin()));
    EXPECT_EQ(U32At(dib, 16), 0u) << "uncompressed";
    EXPECT_EQ(U32At(dib, 20), 0u) << "no image size";
    // 300 / 0.0254 is 11811.02 pixels per metre, and 0x2E24 is 11812.
    EXPECT_EQ(U32At(dib, 24), 0x2E24u) << "300 dpi, rounded up";
    EXPECT_EQ(U32At(dib, 28), 0x2E24u);
    EXPECT_EQ(U32At(dib, 32), 0u);
    EXPECT_EQ(U32At(dib, 36), 0u);
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 40, dib.begin() + 48), MonoPalette());
    ASSERT_EQ(dib.size(), 40u + 8 + 76 * 300) << "rows of 600 bits padded to 76 bytes";

    const std::string strGrey = ReadByImageMagick(dib, 8, "gray:-");
    ASSERT_EQ(strGrey.size(), 600u * 300);
    // Mismatches are counted, so a wrong row order gives one failure instead of thousands.
    size_t nWrong = 0;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 600; ++x)
            nWrong += static_cast<uint8_t>(strGrey[size_t(y) * 600 + size_t(x)]) != (IsInk(x, y) ? 0 : 255);
    EXPECT_EQ(nWrong, 0u);
}

TEST(OutlineDib, GreyAndColourPicturesKeepTheirPixels) {
    // 5 x 3: odd row lengths, padded in the bitmap.
    const std::vector<uint8_t> greys = Palette(0);
    const auto pGrey =
        ImageOf(MakeImage(std::make_unique<CGrayImage>(), 5, 3, greys.data(),
                          [](int32_t y, int32_t k) { return static_cast<uint8_t>(40 * y + 10 * k); }),
                72);
    std::vector<uint8_t> dib;
    ASSERT_TRUE(BuildOutlineDib(*pGrey, dib));
    EXPECT_EQ(dib.size(), 40u + 1024 + 8 * 3);
    // 72 / 0.0254 is 2834.6, raised to 2835.
    EXPECT_EQ(U32At(dib, 24), 2835u);
    std::string strExpected;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            strExpected += static_cast<char>(40 * y + 10 * x);
    EXPECT_EQ(ReadByImageMagick(dib, 1024, "gray:-"), strExpected);

    const auto pColour =
        ImageOf(MakeImage(std::make_unique<CColorImage>(), 5, 3, nullptr,
                          [](int32_t y, int32_t k) { return static_cast<uint8_t>(50 * y + 3 * k); }),
                400);
    // The vector still holds the grey bitmap; the exact size below shows that it is replaced, not
    // extended. Rows of 15 bytes are padded to 16.
    ASSERT_TRUE(BuildOutlineDib(*pColour, dib));
    EXPECT_EQ(dib.size(), 40u + 16 * 3) << "no colour table";
    EXPECT_EQ(U32At(dib, 24), 15749u);
    strExpected.clear();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 2; c >= 0; --c) // blue, green, red in the rows
                strExpected += static_cast<char>(50 * y + 3 * (3 * x + c));
    EXPECT_EQ(ReadByImageMagick(dib, 0, "rgb:-"), strExpected);
}

TEST(OutlineDib, OtherDepthsAndMissingRastersAreRefused) {
    const std::vector<uint8_t> palette = Palette(2);
    const auto pFourBits = ImageOf(MakeImage(std::make_unique<CFourBitImage>(), 4, 2, palette.data(),
                                             [](int32_t, int32_t) { return 0x12; }),
                                   300);
    ASSERT_EQ(pFourBits->m_pImage->BitsPerPixel(), 4);
    // Starting with content shows that a refusal empties the vector, so a caller cannot send an
    // earlier bitmap by mistake.
    std::vector<uint8_t> dib = {1, 2, 3};
    EXPECT_FALSE(BuildOutlineDib(*pFourBits, dib));
    EXPECT_TRUE(dib.empty());
    EXPECT_FALSE(BuildOutlineDib(*ImageOf(nullptr, 300), dib));
}
