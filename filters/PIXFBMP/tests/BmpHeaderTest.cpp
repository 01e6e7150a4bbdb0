// The bitmap header as the reader takes it: what it refuses, the polarity of 1-bit rows and the
// resolution, on small bitmaps made here.

#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Builds small bitmaps byte by byte, writes them to a temporary folder and checks what the filter
// calls make of them. MakeBmp lays out 54 header bytes, the colour table and the rows, and most
// tests take the valid file of GoodEightBit and patch one header field through Put16 or Put32, so
// that a changed result can only come from that field. The patched file then goes to
// FltGetFileInfo and FltOpenFile for the header, or to ReadThroughFilters for the rows. Offsets
// count from the start of the file and values are stored low byte first.
void Put32(Bytes& file, size_t nOffset, uint32_t nValue) {
    for (int i = 0; i < 4; ++i) {
        file[nOffset + i] = static_cast<uint8_t>(nValue >> (8 * i));
    }
}

void Put16(Bytes& file, size_t nOffset, uint16_t nValue) {
    file[nOffset] = static_cast<uint8_t>(nValue);
    file[nOffset + 1] = static_cast<uint8_t>(nValue >> 8);
}

// An uncompressed bottom-up bitmap with the given colour table and stored rows (already padded).
Bytes MakeBmp(uint16_t nBits, int32_t nWidth, int32_t nHeight, const Bytes& colorTable, const Bytes& data) {
    // 14 bytes of file header and 40 of information header. They start as zero, so the fields not
    // set below, such as compression at 30 and resolution at 38, stay 0.
    Bytes file(54);
    Put16(file, 0, 0x4D42);
    Put32(file, 2, static_cast<uint32_t>(54 + colorTable.size() + data.size()));
    // The rows start right after the colour table: with four colours of 4 bytes that is 54 + 16 =
    // 70.
    Put32(file, 10, static_cast<uint32_t>(54 + colorTable.size()));
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<uint32_t>(nWidth));
    Put32(file, 22, static_cast<uint32_t>(nHeight));
    Put16(file, 26, 1);
    Put16(file, 28, nBits);
    Put32(file, 34, static_cast<uint32_t>(data.size()));
    Put32(file, 46, static_cast<uint32_t>(colorTable.size() / 4));
    file.insert(file.end(), colorTable.begin(), colorTable.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// 8 bits, 4 x 2, four colours: the file that the refusals below are made from.
Bytes GoodEightBit() {
    // A width of 4 at 8 bits fills a row exactly, so no padding is needed. The file has 54 + 16 +
    // 8 = 78 bytes, and the first stored row, 0 1 2 3, is the bottom one.
    return MakeBmp(8, 4, 2, Bytes{0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0},
                   Bytes{0, 1, 2, 3, 3, 2, 1, 0});
}

struct HeaderCase {
    const char* pszName;
    size_t nOffset;
    uint32_t nValue;
    int nWidth; // of the field: 2 or 4 bytes
    int32_t nExpected;
};

// GoogleTest finds this by argument type and prints the case by name instead of as raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.pszName;
}

class BmpHeaderRefusal : public testing::TestWithParam<HeaderCase> {};

// Both entry points must agree: FltGetFileInfo returns the code and also stores it in the record,
// while FltOpenFile returns null and leaves the code in the record alone.
TEST_P(BmpHeaderRefusal, GivesItsCode) {
    const HeaderCase& c = GetParam();
    CTempDir dir;
    Bytes file = GoodEightBit();
    // A 2-byte field must not be written with Put32: patching the planes at 26 that way would also
    // clear the bit count at 28, and the case would test two faults at once.
    if (c.nWidth == 2) {
        Put16(file, c.nOffset, static_cast<uint16_t>(c.nValue));
    } else {
        Put32(file, c.nOffset, c.nValue);
    }
    const std::string strPath = dir.File("case.bmp");
    WriteBytes(strPath, file);
    FilterFileInfo info = MakeRecord(strPath);
    EXPECT_EQ(FltGetFileInfo(&info), c.nExpected);
    EXPECT_EQ(info.error, c.nExpected);
    // A new record, so that the error checked below cannot be left over from the first call.
    FilterFileInfo openInfo = MakeRecord(strPath);
    EXPECT_EQ(FltOpenFile(&openInfo), nullptr);
    EXPECT_EQ(openInfo.error, c.nExpected);
}

// The values sit just past a limit where there is one: 257 colours where 8 bits can index 256, and
// 3 bytes of image data where one row takes 4. INT32_MIN is refused because it has no positive
// counterpart to serve as a row count. Note that 16 bits gives FLT_ERR_PARAM, while 4 and 32 bits
// give FLT_ERR_UNSUPPORTED.
INSTANTIATE_TEST_SUITE_P(
    Fields, BmpHeaderRefusal,
    testing::Values(HeaderCase{"NotBM", 0, 0x4D43, 2, FLT_ERR_FORMAT},
                    HeaderCase{"ZeroWidth", 18, 0, 4, FLT_ERR_FORMAT},
                    HeaderCase{"NegativeWidth", 18, static_cast<uint32_t>(-4), 4, FLT_ERR_FORMAT},
                    HeaderCase{"ZeroHeight", 22, 0, 4, FLT_ERR_FORMAT},
                    HeaderCase{"SmallestHeight", 22, static_cast<uint32_t>(INT32_MIN), 4, FLT_ERR_FORMAT},
                    HeaderCase{"TwoPlanes", 26, 2, 2, FLT_ERR_FORMAT},
                    HeaderCase{"FourBits", 28, 4, 2, FLT_ERR_UNSUPPORTED},
                    HeaderCase{"ThirtyTwoBits", 28, 32, 2, FLT_ERR_UNSUPPORTED},
                    HeaderCase{"SixteenBits", 28, 16, 2, FLT_ERR_PARAM},
                    HeaderCase{"Rle4", 30, 2, 4, FLT_ERR_UNSUPPORTED},
                    HeaderCase{"MoreColoursThanBits", 46, 257, 4, FLT_ERR_FORMAT},
                    HeaderCase{"RowWiderThanImageData", 34, 3, 4, FLT_ERR_FORMAT}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(BmpHeader, OnlyTheFortyByteInformationHeaderIsReadAndTheOtherKindsAreNotSupported) {
    CTempDir dir;
    const std::string strPath = dir.File("sized.bmp");
    // Sizes of other known header kinds are unsupported; sizes that belong to none, such as 39 or
    // 200, are malformed.
    for (const auto& [nSize, nExpected] :
         {std::pair{40u, FLT_OK}, std::pair{108u, FLT_ERR_UNSUPPORTED}, std::pair{124u, FLT_ERR_UNSUPPORTED},
          std::pair{12u, FLT_ERR_UNSUPPORTED}, std::pair{52u, FLT_ERR_UNSUPPORTED},
          std::pair{56u, FLT_ERR_UNSUPPORTED}, std::pair{64u, FLT_ERR_UNSUPPORTED},
          std::pair{0u, FLT_ERR_FORMAT}, std::pair{39u, FLT_ERR_FORMAT}, std::pair{200u, FLT_ERR_FORMAT}}) {
        Bytes file = GoodEightBit();
        Put32(file, 14, nSize);
        WriteBytes(strPath, file);
        FilterFileInfo info = MakeRecord(strPath);
        EXPECT_EQ(FltGetFileInfo(&info), nExpected) << nSize << "-byte header";
        FilterFileInfo openInfo = MakeRecord(strPath);
        FilterHandle h = FltOpenFile(&openInfo);
        EXPECT_EQ(openInfo.error, nExpected) << nSize << "-byte header";
        // A handle comes back exactly when the code is FLT_OK.
        EXPECT_EQ(h != nullptr, nExpected == FLT_OK) << nSize << "-byte header";
        if (h)
            FltCloseFile(h, 0);
    }
}

// The file still holds eight bytes of data, so it is the declared size of 3 that is too small.
TEST(BmpHeader, Rle8WithMoreRowsThanItsDataCouldEndIsRefused) {
    CTempDir dir;
    Bytes file = GoodEightBit();
    Put32(file, 30, 1); // RLE8
    Put32(file, 34, 3); // two rows need at least four bytes
    const std::string strPath = dir.File("rle.bmp");
    WriteBytes(strPath, file);
    FilterFileInfo info = MakeRecord(strPath);
    EXPECT_EQ(FltGetFileInfo(&info), FLT_ERR_FORMAT);
}

// 0 and 13 bytes end inside the 14-byte file header, which is a read failure. 40 bytes end inside
// the information header and 60 inside the colour table, which runs from 54 to 70; both count as
// malformed.
TEST(BmpHeader, ShortFilesAreReadFailuresOrMalformed) {
    CTempDir dir;
    const Bytes file = GoodEightBit();
    for (const auto& [nLength, nExpected] :
         {std::pair{size_t{0}, FLT_ERR_READ}, std::pair{size_t{13}, FLT_ERR_READ},
          std::pair{size_t{40}, FLT_ERR_FORMAT}, std::pair{size_t{60}, FLT_ERR_FORMAT}}) {
        const std::string strPath = dir.File("short.bmp");
        WriteBytes(strPath, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(nLength)));
        FilterFileInfo info = MakeRecord(strPath);
        EXPECT_EQ(FltGetFileInfo(&info), nExpected) << nLength << " bytes";
    }
}

TEST(BmpHeader, FileShorterThanItsRowsFailsTheRowRead) {
    CTempDir dir;
    Bytes file = GoodEightBit();
    file.resize(file.size() - 2); // the top row is cut
    const std::string strPath = dir.File("cut.bmp");
    WriteBytes(strPath, file);
    // Bottom-up order asks for the intact row first. It is delivered and counted, and the read
    // fails only at the second row, hence nDone of 1.
    const DeliveredImage image = ReadThroughFilters(strPath, FLT_FLAG_BOTTOM_UP);
    EXPECT_EQ(image.nCode, FLT_ERR_READ);
    EXPECT_EQ(image.nDone, 1);
}

// Delivered rows have 0 for the white side. With white first the stored 0xA5 passes unchanged;
// with black first each bit is turned over, giving 0x5A.
TEST(BmpHeader, OneBitRowsAreInvertedUnlessTheFirstColourIsWhite) {
    CTempDir dir;
    const Bytes white{255, 255, 255, 0};
    const Bytes black{0, 0, 0, 0};
    for (const auto& [table, nExpected] :
         {std::pair{white, uint8_t{0xA5}}, std::pair{black, uint8_t{0x5A}}}) {
        Bytes colorTable = table;
        // The second colour is the same grey in both passes, so only the first can decide the
        // polarity.
        colorTable.insert(colorTable.end(), {0x80, 0x80, 0x80, 0});
        const std::string strPath = dir.File("mono.bmp");
        WriteBytes(strPath, MakeBmp(1, 8, 1, colorTable, Bytes{0xA5, 0, 0, 0}));
        const DeliveredImage image = ReadThroughFilters(strPath);
        ASSERT_EQ(image.nCode, FLT_OK);
        EXPECT_EQ(image.rows, Bytes{nExpected});
        EXPECT_EQ(Bytes(reinterpret_cast<const uint8_t*>(image.info.palette),
                        reinterpret_cast<const uint8_t*>(image.info.palette) + 8),
                  colorTable)
            << "the colour table is passed on as stored";
    }
}

// Black comes first, so nine stored zeros become nine ones: 0xFF and 0x80. The seven bits past the
// width must be cleared after the inversion, or the second byte would be 0xFF.
TEST(BmpHeader, OneBitRowsEndInClearBits) {
    CTempDir dir;
    const std::string strPath = dir.File("mono.bmp");
    WriteBytes(strPath, MakeBmp(1, 9, 1, Bytes{0, 0, 0, 0, 255, 255, 255, 0}, Bytes{0x00, 0x00, 0, 0}));
    const DeliveredImage image = ReadThroughFilters(strPath);
    ASSERT_EQ(image.nCode, FLT_OK);
    EXPECT_EQ(image.rows, (Bytes{0xFF, 0x80}));
}

// Dots per inch are pixels per metre times 0.0254. 11811 gives 299.9994 and 2834 gives 71.98, so
// cutting off the fraction instead of rounding would yield 299 and 71.
TEST(BmpHeader, ResolutionRoundsPixelsPerMetreToDotsPerInch) {
    CTempDir dir;
    for (const auto& [nPixelsPerMetre, nDpi] :
         {std::pair{11811u, 300}, std::pair{11812u, 300}, std::pair{3937u, 100}, std::pair{2834u, 72},
          std::pair{0u, 0}}) {
        Bytes file = GoodEightBit();
        // Only the horizontal field is set; the vertical one at 42 stays 0 and does not affect the
        // result.
        Put32(file, 38, nPixelsPerMetre);
        const std::string strPath = dir.File("dpi.bmp");
        WriteBytes(strPath, file);
        FilterFileInfo info = MakeRecord(strPath);
        ASSERT_EQ(FltGetFileInfo(&info), FLT_OK);
        EXPECT_EQ(info.dpi, nDpi) << nPixelsPerMetre;
        EXPECT_EQ(uint32_t{info.colorCount}, 4u); // by value: the field is misaligned
        EXPECT_EQ(info.width, 4u);
        EXPECT_EQ(info.height, 2u);
    }
}

} // namespace
