// Sun raster files of the reference tools read against their own decoding, and files written here
// against the reference writer's bytes.

#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Checks the Sun raster filter in both directions against pnmtorast and rasttopnm, and against
// small files built by hand. The reading tests compare delivered rows with the reference decoding
// or with bytes worked out in a case table. The writing tests build a record with SunRecord, pass
// it and the rows to WriteSun, and compare the resulting file with the reference writer's. Each
// test works in its own temporary directory, and the reference tools must be installed for the
// tests that call them.
Bytes AsPnmRaster(const DeliveredImage& image) {
    if (image.info.bitsPerPixel == 1) {
        return image.rows;
    }
    return AsRgb(image);
}

// One source kind with the pnmtorast options to convert it, and the type code the record must
// carry after reading.
struct PeerCase {
    const char* pszName;
    char kind;
    const char* pszOptions;
    int16_t nTypeCode;
};

// GoogleTest finds this by argument lookup and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const PeerCase& c, std::ostream* os) {
    *os << c.pszName;
}

class SunPeerRead : public testing::TestWithParam<PeerCase> {};

// Both decoders read the same pnmtorast file, so a difference in the rows lies in the decoding and
// not in the input.
TEST_P(SunPeerRead, RowsEqualTheReferenceDecoding) {
    const PeerCase& c = GetParam();
    CTempDir dir;
    const std::string strSource = dir.File("source.pnm");
    // A width of 37 gives rows of 5, 37 and 111 bytes at 1, 8 and 24 bits. All are odd, so each
    // kind needs a padding byte to reach the 16-bit row boundary.
    WriteBytes(strSource, PatternImage(c.kind, 37, 19).Serialize());
    const std::string strSun = dir.File("peer.ras");
    WriteBytes(strSun, CommandOutput(ToolArgs("pnmtorast", Words(c.pszOptions), strSource)));
    const PnmImage reference = PnmImage::Parse(CommandOutput({"rasttopnm", strSun}));
    // The file is asked for as FLT_TYPE_SUN whether it is coded or not; the type code checked
    // below shows which of the two was found.
    const DeliveredImage image = ReadThroughFilters(strSun, 0, FLT_TYPE_SUN);
    ASSERT_EQ(image.nCode, FLT_OK);
    EXPECT_EQ(image.info.typeCode, c.nTypeCode);
    EXPECT_EQ(image.info.pageCount, 1);
    // A grey reference has one byte a pixel where AsRgb gives three, so each grey is tripled: 37 x
    // 19 = 703 bytes become 2109.
    const Bytes expected = reference.kind == '5' ? [&] {
        Bytes rgb;
        for (const uint8_t n : reference.raster) {
            rgb.insert(rgb.end(), {n, n, n});
        }
        return rgb;
    }()
                                                 : reference.raster;
    EXPECT_EQ(AsPnmRaster(image), expected);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tools, SunPeerRead,
                         testing::Values(PeerCase{"OneBitCoded", '4', "", FLT_TYPE_SUN_RLE},
                                         PeerCase{"OneBitStandard", '4', "-standard", FLT_TYPE_SUN},
                                         PeerCase{"EightBitCoded", '5', "", FLT_TYPE_SUN_RLE},
                                         PeerCase{"EightBitStandard", '5', "-standard", FLT_TYPE_SUN},
                                         PeerCase{"ColourCoded", '6', "", FLT_TYPE_SUN_RLE},
                                         PeerCase{"ColourStandard", '6', "-standard", FLT_TYPE_SUN}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Overwrites four bytes, most significant first. The file must already hold nAt + 4 bytes, as the
// index is not checked.
void Put32(Bytes& file, size_t nAt, uint32_t nValue) {
    for (int i = 0; i < 4; ++i) {
        file[nAt + i] = static_cast<uint8_t>(nValue >> (24 - 8 * i));
    }
}

// A stored file: header, map and rows as given.
Bytes SunFile(uint32_t nWidth, uint32_t nHeight, uint32_t nDepth, uint32_t nType, uint32_t nMapType,
              const Bytes& map, const Bytes& data) {
    Bytes file(32);
    Put32(file, 0, 0x59A66A95);
    Put32(file, 4, nWidth);
    Put32(file, 8, nHeight);
    Put32(file, 12, nDepth);
    // The length field counts the image data alone, without the map, which has its own length at
    // 28.
    Put32(file, 16, static_cast<uint32_t>(data.size()));
    Put32(file, 20, nType);
    Put32(file, 24, nMapType);
    Put32(file, 28, static_cast<uint32_t>(map.size()));
    file.insert(file.end(), map.begin(), map.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Shortens a finished file, so its header still states the full lengths. nBytes must not exceed
// the file's size, or the subtraction wraps.
Bytes Cut(Bytes file, size_t nBytes) {
    file.resize(file.size() - nBytes);
    return file;
}

// Each case is a whole file with the code it must give and, for a sound one, the start of its
// first row.
TEST(SunRead, HeaderCasesMadeHere) {
    struct Case {
        const char* pszName;
        Bytes file;
        int32_t nCode;
        Bytes firstRow;
    };
    // With a map of black first, a stored 0x0F is delivered inverted as 0xF0. The coded twin 80 01
    // 0F is a run of two 0x0F bytes, the second being padding. A map of 777 bytes would hold 259
    // colours, over the limit of 256. The short map states 30 bytes and has 20 left after the cut.
    // The last case needs 4 x 2 = 8 bytes of data and has 4.
    const Case cases[] = {
        {"RgbTypeSwapped", SunFile(1, 1, 24, 3, 0, {}, {10, 20, 30, 0}), FLT_OK, {30, 20, 10}},
        {"BlackFirstInvertsStored",
         SunFile(8, 1, 1, 1, 1, {0, 255, 0, 255, 0, 255}, {0x0F, 0}),
         FLT_OK,
         {0xF0}},
        {"BlackFirstInvertsCoded",
         SunFile(8, 1, 1, 2, 1, {0, 255, 0, 255, 0, 255}, {0x80, 0x01, 0x0F}),
         FLT_OK,
         {0xF0}},
        {"WhiteFirstAsStored", SunFile(8, 1, 1, 1, 1, {255, 0, 255, 0, 255, 0}, {0x0F, 0}), FLT_OK, {0x0F}},
        {"MapTypeTwoIsSkipped", SunFile(2, 1, 8, 1, 2, Bytes(768, 9), {5, 6}), FLT_OK, {5, 6}},
        {"DepthFour", SunFile(2, 1, 4, 1, 0, {}, {0, 0}), FLT_ERR_UNSUPPORTED, {}},
        {"DepthSixteen", SunFile(2, 1, 16, 1, 0, {}, {0, 0, 0, 0}), FLT_ERR_FORMAT, {}},
        {"TypeFour", SunFile(2, 1, 8, 4, 0, {}, {0, 0}), FLT_ERR_FORMAT, {}},
        {"MapOf259", SunFile(2, 1, 8, 1, 1, Bytes(777, 1), {0, 0}), FLT_ERR_FORMAT, {}},
        {"ShortMap", Cut(SunFile(2, 1, 8, 1, 1, Bytes(30, 1), {}), 10), FLT_ERR_READ, {}},
        {"ZeroWidth", SunFile(0, 1, 8, 1, 0, {}, {}), FLT_ERR_FORMAT, {}},
        {"CutData", SunFile(4, 2, 8, 1, 0, {}, {1, 2, 3, 4}), FLT_ERR_READ, {}},
    };
    CTempDir dir;
    const std::string strPath = dir.File("case.ras");
    for (const Case& c : cases) {
        WriteBytes(strPath, c.file);
        const DeliveredImage image = ReadThroughFilters(strPath, 0, FLT_TYPE_SUN);
        EXPECT_EQ(image.nCode, c.nCode) << c.pszName;
        // A failing case has no expected row, so its rows are left alone.
        if (c.nCode == FLT_OK) {
            EXPECT_EQ(Bytes(image.rows.begin(),
                            image.rows.begin() + static_cast<std::ptrdiff_t>(c.firstRow.size())),
                      c.firstRow)
                << c.pszName;
        }
    }
}

// The same swap as in the RgbTypeSwapped case, but on a file that ImageMagick's convert has
// written, so the handmade header is not the only evidence.
TEST(SunRead, ImageMagicksRgbTypeComesOutBlueGreenRed) {
    CTempDir dir;
    const std::string strSource = dir.File("pixel.ppm");
    // A complete PPM: kind, width, height and maximum as text, one newline, then the red, green
    // and blue bytes of a single pixel.
    WriteBytes(strSource, Bytes{'P', '6', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 10, 20, 30});
    const std::string strSun = dir.File("rgb.ras");
    CommandOutput({"convert", strSource, "SUN:" + strSun});
    const DeliveredImage image = ReadThroughFilters(strSun, 0, FLT_TYPE_SUN);
    ASSERT_EQ(image.nCode, FLT_OK);
    EXPECT_EQ(image.rows, (Bytes{30, 20, 10}));
}

// Without a map, opening the file must still give the record a palette, here the grey ramp.
TEST(SunRead, EightBitsWithoutAMapAreGrey) {
    CTempDir dir;
    const std::string strPath = dir.File("grey.ras");
    WriteBytes(strPath, SunFile(2, 1, 8, 1, 0, {}, {5, 6}));
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_SUN);
    for (FilterRgbQuad& color : info.palette) {
        // No entry of a grey ramp looks like this, so an entry left untouched fails the checks
        // below: red would be 3 or less, and reserved 4.
        color = FilterRgbQuad{1, 2, 3, 4};
    }
    ASSERT_EQ(FltGetFileInfo(&info), FLT_OK);
    EXPECT_EQ(info.palette[200].red, 200);
    EXPECT_EQ(info.palette[200].reserved, 0);
}

// Builds a record for writing whose palette is a grey ramp, entry i holding i in all three
// colours, so 8-bit rows are plain grey values.
FilterFileInfo SunRecord(const std::string& strPath, int16_t nType, uint16_t nBits, uint32_t nWidth,
                         uint32_t nHeight) {
    FilterFileInfo info = MakeRecord(strPath, nType, FLT_FLAG_WRITE);
    info.bitsPerPixel = nBits;
    info.width = nWidth;
    info.height = nHeight;
    for (int i = 0; i < 256; ++i) {
        const auto n = static_cast<uint8_t>(i);
        info.palette[i] = FilterRgbQuad{n, n, n, 0};
    }
    return info;
}

// Takes the record by value, so the caller's copy stays as it was. Returns the code of the first
// step that fails: the open, a write or the close. nRowsPerCall must divide the height, as each
// call passes that many rows from the buffer.
int32_t WriteSun(FilterFileInfo info, const Bytes& rows, uint32_t nRowsPerCall) {
    FilterHandle h = FltOpenFile(&info);
    if (h == nullptr) {
        return info.error;
    }
    // Rows are handed over packed, without the file's padding: 20 one-bit pixels take (20 + 7) / 8
    // = 3 bytes.
    const size_t nRowBytes = (size_t{info.bitsPerPixel} * info.width + 7) / 8;
    for (uint32_t nRow = 0; nRow < info.height; nRow += nRowsPerCall) {
        int32_t nDone = 0;
        const int32_t nCode = FltWriteFile(h, rows.data() + nRow * nRowBytes, nRowsPerCall, &nDone);
        if (nCode != FLT_OK) {
            // The file is still closed, but with 0 for not completed, and the code of the write is
            // returned instead of the close's.
            FltCloseFile(h, 0);
            return nCode;
        }
    }
    // The header and colour map are written at this completing close, so its code counts as much
    // as those of the rows.
    return FltCloseFile(h, 1);
}

// A grey picture of even width with runs of 1, 2, 3, 255, 256, 257 and 300, some of them of 128.
PnmImage RunsImage() {
    PnmImage image;
    image.kind = '5';
    image.width = 600;
    image.height = 3;
    for (uint32_t y = 0; y < image.height; ++y) {
        size_t nRun = 0;
        const size_t lengths[] = {1, 2, 3, 255, 256, 257, 300};
        // Each row starts from its own number, so the rows differ although their run lengths
        // repeat.
        uint8_t value = static_cast<uint8_t>(y);
        // The target is the end of row y counted over the whole raster, 600, 1200 and then 1800
        // bytes. The inner loop has the same limit and cuts a run there.
        while (image.raster.size() < size_t{y + 1} * image.width) {
            const size_t nLength = lengths[nRun++ % 7];
            for (size_t i = 0; i < nLength && image.raster.size() < size_t{y + 1} * image.width; ++i) {
                image.raster.push_back(value);
            }
            // Row 0 takes the values 0, 40, 80, 128, 7 and 47: every third run is followed by 128,
            // the coder's escape byte, and 128 is followed by 7.
            value = value == 128 ? 7 : nRun % 3 == 0 ? 128 : static_cast<uint8_t>(value + 40);
        }
    }
    return image;
}

// Writes the picture in both types, compares whole files with pnmtorast's, header and map
// included, and then reads them back in one go and row by row.
TEST(SunWrite, FilesEqualTheReferenceWritersByteForByte) {
    CTempDir dir;
    const PnmImage image = RunsImage();
    const std::string strSource = dir.File("runs.pgm");
    WriteBytes(strSource, image.Serialize());
    for (const auto& [nType, pszOptions] :
         {std::pair{FLT_TYPE_SUN_RLE, ""}, std::pair{FLT_TYPE_SUN, "-standard"}}) {
        // Handing over one row or all three at a time must give the same file, so the division
        // into calls may not show in the coded runs.
        for (const uint32_t nRowsPerCall : {1u, 3u}) {
            const std::string strPath = dir.File("own.ras");
            ASSERT_EQ(
                WriteSun(SunRecord(strPath, nType, 8, image.width, image.height), image.raster, nRowsPerCall),
                FLT_OK);
            EXPECT_EQ(ReadBytes(strPath), CommandOutput(ToolArgs("pnmtorast", Words(pszOptions), strSource)))
                << "type " << nType << ", rows per call " << nRowsPerCall;
            const DeliveredImage back = ReadThroughFilters(strPath, 0, FLT_TYPE_SUN);
            ASSERT_EQ(back.nCode, FLT_OK);
            EXPECT_EQ(back.rows, image.raster);
            // Runs cross the rows: one row per call decodes the same.
            FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_SUN);
            FilterHandle h = FltOpenFile(&info);
            ASSERT_NE(h, nullptr);
            Bytes rows(image.raster.size());
            for (uint32_t nRow = 0; nRow < image.height; ++nRow) {
                int32_t nDone = 0;
                ASSERT_EQ(FltReadFile(h, rows.data() + size_t{nRow} * image.width, 1, &nDone), FLT_OK);
            }
            EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
            EXPECT_EQ(rows, image.raster);
        }
    }
}

// Each row of 20 pixels has 3 data bytes and one of padding, so two white rows make 8 zero bytes,
// coded as 80 07 00.
TEST(SunWrite, WhiteOneBitRowsAreOneRun) {
    CTempDir dir;
    const std::string strPath = dir.File("white.ras");
    ASSERT_EQ(WriteSun(SunRecord(strPath, FLT_TYPE_SUN_RLE, 1, 20, 2), Bytes(6, 0), 2), FLT_OK);
    const Bytes file = ReadBytes(strPath);
    // 32 header bytes, a map of two colours at 3 bytes each, and the 3 coded bytes.
    ASSERT_EQ(file.size(), 38u + 3);
    EXPECT_EQ(Bytes(file.begin() + 38, file.end()), (Bytes{0x80, 0x07, 0x00}));
    const std::string strWhite = dir.File("white.pbm");
    WriteBytes(strWhite, CommandOutput({"pbmmake", "-white", "20", "2"}));
    // This file's data starts right after the header, at 32 and not at 38, so only the coded bytes
    // are compared and not the whole files.
    const Bytes peer = CommandOutput({"pnmtorast", strWhite});
    EXPECT_EQ(Bytes(peer.begin() + 32, peer.end()), (Bytes{0x80, 0x07, 0x00}))
        << "the reference writes no map";
}

// A record that cannot be written must be refused at the open, with the reason in info.error and
// nothing created on disk.
TEST(SunWrite, RefusedRecordsLeaveNoFile) {
    CTempDir dir;
    struct Case {
        int16_t nType;
        uint16_t nBits;
        uint32_t nWidth;
        int32_t nCode;
    };
    // The causes are run coding at 24 bits, a depth of 4 bits and a width of zero.
    for (const Case& c :
         {Case{FLT_TYPE_SUN_RLE, 24, 4, FLT_ERR_PARAM}, Case{FLT_TYPE_SUN, 4, 4, FLT_ERR_UNSUPPORTED},
          Case{FLT_TYPE_SUN, 8, 0, FLT_ERR_PARAM}}) {
        FilterFileInfo info = SunRecord(dir.File("refused.ras"), c.nType, c.nBits, c.nWidth, 2);
        EXPECT_EQ(FltOpenFile(&info), nullptr);
        EXPECT_EQ(info.error, c.nCode);
        // Checked after each case, so a file left behind is laid to the record that caused it.
        EXPECT_TRUE(dir.Names().empty());
    }
}

} // namespace
