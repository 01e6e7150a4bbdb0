// PCX and DCX files of the reference tools read against their own decoding, files made here refused
// by their headers, and files written here read back by the tools and by the plug-in.

#include "filters/PIXFPCX/PcxLayout.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Each line is coded, compared with fixed bytes and decoded again, so an error that coder and
// decoder share would still show.
TEST(PcxCoder, CodesRunsOfAtMost63WithinALine) {
    struct Case {
        Bytes line;
        Bytes coded;
    };
    // A hundred 7s split into 63 and 37, counted as 192 + 63 = FF and 192 + 37 = E5. The lone C5
    // needs a count of one, C1, while the lone 1 is below 192 and stands for itself.
    const Case cases[] = {
        {{0xFF, 0xFF}, {0xC2, 0xFF}},
        {{0xC5}, {0xC1, 0xC5}},
        {Bytes(100, 7), {0xFF, 7, 0xE5, 7}},
        {{1, 2, 2}, {1, 0xC2, 2}},
    };
    for (const Case& c : cases) {
        Bytes coded;
        EncodePcxLine(c.line.data(), c.line.size(), coded);
        EXPECT_EQ(coded, c.coded);
        Bytes decoded(c.line.size());
        CTestBytes source(coded);
        ASSERT_TRUE(DecodePcxLine(source, decoded.data(), decoded.size(), decoded.size()));
        EXPECT_EQ(decoded, c.line);
    }
    // A run past the line's end is cut there; the next line starts after it.
    CTestBytes source({0xC4, 9, 5});
    // C4 asks for four 9s in a line of three bytes of which two are kept: the third is counted but
    // not stored, and the fourth is dropped.
    Bytes line(2);
    ASSERT_TRUE(DecodePcxLine(source, line.data(), 2, 3));
    EXPECT_EQ(line, (Bytes{9, 9}));
    // Nothing of the cut run carries over, so this line begins with the 5.
    ASSERT_TRUE(DecodePcxLine(source, line.data(), 1, 1));
    EXPECT_EQ(line[0], 5);
}

// Delivered 1-bit rows already match a PBM raster, with black as 1; other depths are turned into
// red, green, blue as in a PPM.
Bytes AsPnmRaster(const DeliveredImage& image) {
    return image.info.bitsPerPixel == 1 ? image.rows : AsRgb(image);
}

// A tool makes the PCX file, a tool decodes that same file, and the plug-in's rows must equal the
// decoding. Comparing with the source image instead would also count what the making tool changed.
TEST(PcxRead, ReferenceFilesMatchTheirDecoding) {
    CTempDir dir;
    struct Case {
        char kind;
        uint32_t nWidth;
        const char* pszMake;   // $IN to stdout
        const char* pszDecode; // $F to stdout
    };
    // At one bit, 13 pixels leave three spare bits in the second byte, while 40 fill five bytes
    // exactly. The other cases reach the palette and the three-plane paths.
    const Case cases[] = {
        {'4', 13, "ppmtopcx $IN", "pcxtoppm $F | ppmtopgm | pgmtopbm -threshold"},
        {'4', 40, "ppmtopcx $IN", "pcxtoppm $F | ppmtopgm | pgmtopbm -threshold"},
        {'6', 21, "ppmtopcx -8bit $IN", "convert $F ppm:-"},
        {'6', 21, "ppmtopcx -24bit $IN", "convert $F ppm:-"},
        {'6', 22, "convert $IN PCX:-", "convert $F ppm:-"},
    };
    for (const Case& c : cases) {
        const std::string strSource = dir.File(c.kind == '4' ? "source.pbm" : "source.ppm");
        WriteBytes(strSource, PatternImage(c.kind, c.nWidth, 9).Serialize());
        const std::string strMake = c.pszMake;
        const std::string strPcx = dir.File("peer.pcx");
        WriteBytes(strPcx, PipelineOutput(strMake, {{"$IN", strSource}}));
        const Bytes reference = PnmImage::Parse(PipelineOutput(c.pszDecode, {{"$F", strPcx}})).raster;
        const DeliveredImage image = ReadThroughFilters(strPcx, 0, FLT_TYPE_PCX);
        ASSERT_EQ(image.nCode, FLT_OK) << strMake;
        EXPECT_EQ(image.info.typeCode, FLT_TYPE_PCX);
        EXPECT_EQ(image.info.pageCount, 1);
        EXPECT_EQ(AsPnmRaster(image), reference) << strMake;
        // A match at position 0 means the command starts with ppmtopcx; the file made by convert
        // is left out of this check.
        if (strMake.rfind("ppmtopcx", 0) == 0) {
            EXPECT_EQ(image.info.dpi, static_cast<int16_t>(c.nWidth))
                << "netpbm stores the size as resolution";
        }
    }
}

// Low byte first, as the format stores its words: 300 is 012C and becomes 2C 01.
void Put16(Bytes& file, size_t nAt, uint16_t nValue) {
    file[nAt] = static_cast<uint8_t>(nValue);
    file[nAt + 1] = static_cast<uint8_t>(nValue >> 8);
}

// A header of a 1-bit 8 x 1 page and its one coded row.
Bytes SmallPcx() {
    Bytes file(128, 0);
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = 1;
    // With the other corners left at 0, an XMax of 7 gives eight pixels, and a YMax of 0 gives one
    // row.
    Put16(file, 8, 7);
    Put16(file, 12, 300);
    file[65] = 1;
    Put16(file, 66, 1);
    Put16(file, 68, 1);
    // Below 192, so this byte is the whole line and not a count.
    file.push_back(0x0F);
    return file;
}

// Each case changes one field of the sound page and expects the code of the check that catches it.
TEST(PcxRead, HeadersMadeHere) {
    struct Case {
        const char* pszName;
        size_t nAt;
        uint16_t nValue;
        bool bWord;
        int32_t nCode;
    };
    // The order of checks in ParsePage decides the code: 8 bits with version 3 is refused as
    // unsupported before the line length or the palette is looked at. XMaxBelowXMin raises XMin to
    // 9 above the XMax of 7.
    const Case cases[] = {
        {"Sound", 0, 10, false, FLT_OK},
        {"ThreePlanesOfOneBit", 65, 3, false, FLT_ERR_UNSUPPORTED},
        {"VersionFour", 1, 4, false, FLT_ERR_FORMAT},
        {"EightBitsVersionThree", 3, 8, false, FLT_ERR_UNSUPPORTED},
        {"XMaxBelowXMin", 4, 9, true, FLT_ERR_FORMAT},
        {"LinesShorterThanRows", 66, 0, true, FLT_ERR_FORMAT},
        {"PaletteInfoThree", 68, 3, true, FLT_ERR_UNSUPPORTED},
        {"ResolutionPastInt16", 12, 40000, true, FLT_OK},
    };
    CTempDir dir;
    const std::string strPath = dir.File("case.pcx");
    for (const Case& c : cases) {
        Bytes file = SmallPcx();
        if (c.bWord) {
            Put16(file, c.nAt, c.nValue);
        } else {
            file[c.nAt] = static_cast<uint8_t>(c.nValue);
        }
        // This case needs a second change, since SmallPcx makes version 5.
        if (std::string(c.pszName) == "EightBitsVersionThree") {
            file[1] = 3;
        }
        WriteBytes(strPath, file);
        FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_PCX);
        EXPECT_EQ(FltGetFileInfo(&info), c.nCode) << c.pszName;
        if (c.nCode == FLT_OK) {
            // 40000 doesn't fit the signed field and is given as 0; the sound page keeps its 300.
            EXPECT_EQ(info.dpi, c.nValue == 40000 ? 0 : 300) << c.pszName;
        }
    }
    Bytes noPalette = SmallPcx();
    noPalette[3] = 8;
    WriteBytes(strPath, noPalette);
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_PCX);
    EXPECT_EQ(FltGetFileInfo(&info), FLT_ERR_FORMAT) << "8 bits without the palette's mark";
    // The comma expression rewrites the file with the sound page before its path is passed on.
    const DeliveredImage image =
        ReadThroughFilters((WriteBytes(strPath, SmallPcx()), strPath), 0, FLT_TYPE_PCX);
    EXPECT_EQ(image.rows, Bytes{0xF0}) << "stored 1 is white";
}

// ParsePage takes one plane or three, so four planes are refused whatever their bits.
TEST(PcxRead, SixteenColourFilesAreRefused) {
    CTempDir dir;
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', 16, 4).Serialize());
    const std::string strPcx = dir.File("planes.pcx");
    WriteBytes(strPcx, CommandOutput({"ppmtopcx", "-planes", "4", strSource}));
    FilterFileInfo info = MakeRecord(strPcx, FLT_TYPE_PCX);
    EXPECT_EQ(FltGetFileInfo(&info), FLT_ERR_UNSUPPORTED);
}

// Opening gives page 1, one FltNewPage call gives page 2, and a further call must fail.
TEST(PcxRead, DcxPagesFollowThroughNewPage) {
    CTempDir dir;
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', 23, 12).Serialize());
    const std::string strDcx = dir.File("p.dcx");
    CommandOutput({"convert", strSource, "-colors", "200", strSource, "-colors", "100", "DCX:" + strDcx});
    FilterFileInfo info = MakeRecord(strDcx, FLT_TYPE_PCX);
    FilterHandle h = FltOpenFile(&info);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(info.pageCount, 2);
    // The record asked for PCX; two directory entries turn the type into DCX.
    EXPECT_EQ(info.typeCode, FLT_TYPE_DCX);
    for (int nPage = 1; nPage <= 2; ++nPage) {
        if (nPage > 1) {
            ASSERT_EQ(FltNewPage(h, &info), FLT_OK);
        }
        DeliveredImage image;
        image.info = info;
        // FltNewPage updates info, so the buffer is sized anew for each page. Adding 7 rounds a
        // row up to whole bytes: 23 pixels take 3 bytes at one bit and 69 at 24.
        image.rows.resize((size_t{info.bitsPerPixel} * info.width + 7) / 8 * info.height);
        ASSERT_EQ(FltReadFile(h, image.rows.data(), info.height, &image.nDone), FLT_OK);
        // The tool counts pages from 0, so page 1 is asked for as [0].
        const Bytes reference =
            PnmImage::Parse(
                CommandOutput({"convert", strDcx + "[" + std::to_string(nPage - 1) + "]", "ppm:-"}))
                .raster;
        EXPECT_EQ(AsPnmRaster(image), reference) << "page " << nPage;
    }
    EXPECT_EQ(FltNewPage(h, &info), FLT_ERR_PARAM) << "no page 3";
    // The code must come back both as the result and in the caller's record.
    EXPECT_EQ(info.error, FLT_ERR_PARAM);
    EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
}

// nShade shifts only the blue values, so the palettes of two pages can be told apart. The cast
// wraps: entry 206 with a shade of 50 has blue 0.
FilterFileInfo PcxRecord(const std::string& strPath, int16_t nType, uint16_t nBits, uint32_t nWidth,
                         uint32_t nHeight, uint8_t nShade = 0) {
    FilterFileInfo info = MakeRecord(strPath, nType, FLT_FLAG_WRITE);
    info.bitsPerPixel = nBits;
    info.width = nWidth;
    info.height = nHeight;
    info.dpi = 150;
    for (int i = 0; i < 256; ++i) {
        info.palette[i] = FilterRgbQuad{static_cast<uint8_t>(i + nShade), static_cast<uint8_t>(255 - i),
                                        static_cast<uint8_t>(i / 2), 0};
    }
    return info;
}

// The raster bytes serve directly as rows. At 24 bits the filter takes them as blue, green, red,
// which does no harm as AsRgb applies the same order to the expected image.
Bytes RowsFor(uint16_t nBits, uint32_t nWidth, uint32_t nHeight) {
    if (nBits == 1) {
        return PatternImage('4', nWidth, nHeight).raster;
    }
    return PatternImage(nBits == 8 ? '5' : '6', nWidth, nHeight).raster;
}

// Each depth is written, then read by the plug-in and by pcxtoppm. A width of 19 leaves five spare
// bits in a 1-bit row of three bytes.
TEST(PcxWrite, FilesReadBackInTheReferenceAndHere) {
    CTempDir dir;
    for (const uint16_t nBits : {uint16_t{1}, uint16_t{8}, uint16_t{24}}) {
        const std::string strPath = dir.File("out.pcx");
        const FilterFileInfo record = PcxRecord(strPath, FLT_TYPE_PCX, nBits, 19, 7);
        const Bytes rows = RowsFor(nBits, 19, 7);
        FilterFileInfo info = record;
        FilterHandle h = FltOpenFile(&info);
        ASSERT_NE(h, nullptr);
        int32_t nDone = 0;
        ASSERT_EQ(FltWriteFile(h, rows.data(), 7, &nDone), FLT_OK);
        // The close must come before reading back, as the header and palette are stored only when
        // the page is finished.
        ASSERT_EQ(FltCloseFile(h, 1), FLT_OK);
        const DeliveredImage back = ReadThroughFilters(strPath, 0, FLT_TYPE_PCX);
        ASSERT_EQ(back.nCode, FLT_OK) << nBits;
        EXPECT_EQ(back.rows, rows) << nBits;
        EXPECT_EQ(back.info.dpi, 150);
        const Bytes reference = PnmImage::Parse(CommandOutput({"pcxtoppm", strPath})).raster;
        DeliveredImage expected;
        // AsRgb needs the palette, which the record as first made still holds.
        expected.info = record;
        expected.rows = rows;
        // At one bit the tool's output isn't compared here; OneBitDataEqualsTheReferenceWriters
        // compares the coded bytes instead.
        if (nBits != 1) {
            EXPECT_EQ(reference, AsRgb(expected)) << nBits;
        }
    }
}

TEST(PcxWrite, OneBitDataEqualsTheReferenceWriters) {
    CTempDir dir;
    const PnmImage image = PatternImage('4', 48, 6);
    const std::string strSource = dir.File("source.pbm");
    WriteBytes(strSource, image.Serialize());
    const std::string strPath = dir.File("own.pcx");
    FilterFileInfo info = PcxRecord(strPath, FLT_TYPE_PCX, 1, 48, 6);
    FilterHandle h = FltOpenFile(&info);
    ASSERT_NE(h, nullptr);
    int32_t nDone = 0;
    ASSERT_EQ(FltWriteFile(h, image.raster.data(), 6, &nDone), FLT_OK);
    ASSERT_EQ(FltCloseFile(h, 1), FLT_OK);
    const Bytes own = ReadBytes(strPath);
    const Bytes peer = CommandOutput({"ppmtopcx", strSource});
    // Only the bytes after the 128-byte header are compared, since the headers differ: this one
    // stores 150 as resolution and ppmtopcx the image size. At 48 pixels a row is six full bytes.
    EXPECT_EQ(Bytes(own.begin() + 128, own.end()), Bytes(peer.begin() + 128, peer.end()));
}

TEST(PcxWrite, TwentyFourBitRowsArePlanesOfRedGreenBlue) {
    CTempDir dir;
    const std::string strPath = dir.File("planes.pcx");
    FilterFileInfo info = PcxRecord(strPath, FLT_TYPE_PCX, 24, 2, 1);
    FilterHandle h = FltOpenFile(&info);
    ASSERT_NE(h, nullptr);
    // Two pixels as blue, green, red: 1 2 3 and 4 5 6. No value repeats or reaches 192, so the
    // coded planes are the plain bytes 3 6, 2 5, 1 4.
    const Bytes row{1, 2, 3, 4, 5, 6};
    int32_t nDone = 0;
    ASSERT_EQ(FltWriteFile(h, row.data(), 1, &nDone), FLT_OK);
    ASSERT_EQ(FltCloseFile(h, 1), FLT_OK);
    const Bytes file = ReadBytes(strPath);
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), (Bytes{3, 6, 2, 5, 1, 4}));
}

// Writes pages of different width, depth and palette, checks the directory byte by byte, then
// reads the pages back here and with the reference tool.
TEST(PcxWrite, ThreePageDcxHasItsDirectoryAndPalettes) {
    CTempDir dir;
    const std::string strPath = dir.File("pages.dcx");
    struct Page {
        uint16_t nBits;
        uint32_t nWidth;
        uint8_t nShade;
    };
    const Page pages[] = {{8, 17, 0}, {8, 12, 50}, {24, 9, 0}};
    FilterFileInfo info = PcxRecord(strPath, FLT_TYPE_DCX, 8, 17, 5);
    FilterHandle h = FltOpenFile(&info);
    ASSERT_NE(h, nullptr);
    std::vector<Bytes> written;
    for (size_t n = 0; n < 3; ++n) {
        // Page 1 comes from the record used to open the file; only later pages need FltNewPage.
        if (n > 0) {
            FilterFileInfo next =
                PcxRecord(strPath, FLT_TYPE_DCX, pages[n].nBits, pages[n].nWidth, 5, pages[n].nShade);
            ASSERT_EQ(FltNewPage(h, &next), FLT_OK);
            EXPECT_EQ(next.page, n + 1);
        }
        written.push_back(RowsFor(pages[n].nBits, pages[n].nWidth, 5));
        int32_t nDone = 0;
        ASSERT_EQ(FltWriteFile(h, written.back().data(), 5, &nDone), FLT_OK);
    }
    ASSERT_EQ(FltCloseFile(h, 1), FLT_OK);

    const Bytes file = ReadBytes(strPath);
    // Puts together the n-th word of the file, low byte first. The top byte is widened to unsigned
    // before its shift, so a value of 128 or more can't run into a sign bit.
    const auto entry = [&](size_t n) {
        return file[4 * n] | (file[4 * n + 1] << 8) | (file[4 * n + 2] << 16) |
               (uint32_t{file[4 * n + 3]} << 24);
    };
    EXPECT_EQ(entry(0), 0x3ADE68B1u);
    // The first page follows the directory directly: 4 + 4 * 1024 = 4100.
    EXPECT_EQ(entry(1), 4100u);
    EXPECT_GT(entry(2), entry(1));
    EXPECT_GT(entry(3), entry(2));
    // Three pages leave the fourth entry zero, which is where the reader stops.
    EXPECT_EQ(entry(4), 0u);
    // The last 769 bytes before page 2 are the palette, which starts with the byte 12.
    EXPECT_EQ(file[entry(2) - 769], 12) << "page 1's palette closes page 1";

    FilterFileInfo read = MakeRecord(strPath, FLT_TYPE_PCX);
    FilterHandle hRead = FltOpenFile(&read);
    ASSERT_NE(hRead, nullptr);
    EXPECT_EQ(read.pageCount, 3);
    for (size_t n = 0; n < 3; ++n) {
        if (n > 0) {
            ASSERT_EQ(FltNewPage(hRead, &read), FLT_OK);
        }
        Bytes rows(written[n].size());
        int32_t nDone = 0;
        ASSERT_EQ(FltReadFile(hRead, rows.data(), 5, &nDone), FLT_OK);
        EXPECT_EQ(rows, written[n]) << "page " << n + 1;
        if (pages[n].nBits == 8) {
            // Entry 1 has blue 1 on page 1 and 51 on page 2, so a palette kept from the page
            // before would fail here.
            EXPECT_EQ(read.palette[1].blue, static_cast<uint8_t>(1 + pages[n].nShade)) << "page " << n + 1;
        }
        DeliveredImage expected;
        expected.info = read;
        expected.rows = rows;
        EXPECT_EQ(
            PnmImage::Parse(CommandOutput({"convert", strPath + "[" + std::to_string(n) + "]", "ppm:-"}))
                .raster,
            AsRgb(expected))
            << "page " << n + 1;
    }
    EXPECT_EQ(FltCloseFile(hRead, 1), FLT_OK);
}

TEST(PcxWrite, PagesAndSizesBeyondTheFormatAreRefused) {
    CTempDir dir;
    const std::string strPath = dir.File("one.pcx");
    FilterFileInfo info = PcxRecord(strPath, FLT_TYPE_PCX, 8, 4, 2);
    FilterHandle h = FltOpenFile(&info);
    ASSERT_NE(h, nullptr);
    const Bytes rows = RowsFor(8, 4, 2);
    int32_t nDone = 0;
    ASSERT_EQ(FltWriteFile(h, rows.data(), 2, &nDone), FLT_OK);
    FilterFileInfo next = info;
    // NewPage refuses this before it calls FinishPage, so the open page and its counters stay as
    // they were and the close completes it normally.
    EXPECT_EQ(FltNewPage(h, &next), FLT_ERR_PARAM) << "a PCX file has one page";
    ASSERT_EQ(FltCloseFile(h, 1), FLT_OK);
    EXPECT_EQ(ReadThroughFilters(strPath, 0, FLT_TYPE_PCX).rows, rows) << "the first page stays whole";

    // A DCX directory holds 1024 pages.
    const std::string strDcx = dir.File("full.dcx");
    FilterFileInfo pages = PcxRecord(strDcx, FLT_TYPE_DCX, 1, 8, 1);
    FilterHandle hPages = FltOpenFile(&pages);
    ASSERT_NE(hPages, nullptr);
    const uint8_t row = 0x81;
    // The first page is open already, so 1024 pages take 1023 calls of FltNewPage.
    for (int n = 1; n <= 1024; ++n) {
        ASSERT_EQ(FltWriteFile(hPages, &row, 1, &nDone), FLT_OK);
        if (n < 1024) {
            ASSERT_EQ(FltNewPage(hPages, &pages), FLT_OK) << n;
        }
    }
    // With m_nPage at 1024 there is no directory entry left to fill.
    EXPECT_EQ(FltNewPage(hPages, &pages), FLT_ERR_PARAM) << "no 1025th page";
    ASSERT_EQ(FltCloseFile(hPages, 1), FLT_OK);
    FilterFileInfo described = MakeRecord(strDcx, FLT_TYPE_PCX);
    ASSERT_EQ(FltGetFileInfo(&described), FLT_OK);
    // The full directory has no zero entry, so ReadDirectory must stop at its own limit instead.
    EXPECT_EQ(described.pageCount, 1024);

    // One past the limit of 65535. An 8-bit line of 65536 bytes wouldn't fit the header's 16-bit
    // line length, and the refusal comes when the file is opened, before a row is written.
    FilterFileInfo wide = PcxRecord(dir.File("wide.pcx"), FLT_TYPE_PCX, 8, 65536, 2);
    EXPECT_EQ(FltOpenFile(&wide), nullptr);
    EXPECT_EQ(wide.error, FLT_ERR_PCX_SIZE);
}

} // namespace
