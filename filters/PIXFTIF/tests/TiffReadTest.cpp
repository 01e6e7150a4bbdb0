// Reading TIFF files of the reference tools against their own decoding, and files made here for what
// the tools do not write.

#include "filters/PIXFTIF/tests/TiffBuilder.h"
#include "filters/PIXFTIF/tests/TiffJpegFiles.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Rows of a page in the reference decoder's order: 1 bit and grey as they are, else red, green, blue.
Bytes AsPnmRaster(const DeliveredImage& image) {
    // An 8-bit page counts as grey when entry 1 of its palette is 1 in red and blue, as in the
    // plain ramp, where index and grey value are the same. Nothing else of the palette is looked
    // at. Any other 8-bit page, and 24-bit ones, go through AsRgb.
    return image.info.bitsPerPixel == 1 ? image.rows
           : image.info.bitsPerPixel == 8 && image.info.palette[1].red == 1 && image.info.palette[1].blue == 1
               ? image.rows
               : AsRgb(image);
}

// The kind is the digit of the PNM format: '4' for bits, '5' for grey, '6' for colour. It chooses
// both the pattern and the extension of the source file. The type code is what the reader must
// report from the file itself, since the test opens every case with the same requested type.
struct PeerCase {
    const char* pszName;
    char kind;
    const char* pszMake; // a pipeline that writes a TIFF file from $IN
    const char* pszCopy; // options with which tiffcp then copies that file; nullptr: no copy
    int16_t nTypeCode;
};

// googletest finds this overload by argument lookup and prints the case name in messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const PeerCase& c, std::ostream* os) {
    *os << c.pszName;
}

class TiffPeerRead : public testing::TestWithParam<PeerCase> {};

// Both decoders get the same TIFF file, and their rows are compared with each other, not with the
// source image. A pipeline may therefore change the colours on the way, as pnmquant does in the
// Palette case.
TEST_P(TiffPeerRead, RowsEqualTheReferenceDecoding) {
    const PeerCase& c = GetParam();
    CTempDir dir;
    const std::string strSource = dir.File(c.kind == '4'   ? "source.pbm"
                                           : c.kind == '5' ? "source.pgm"
                                                           : "source.ppm");
    // A width of 45 fills five bytes and five bits, so one-bit rows end in three padding bits. The
    // height of 37 does not divide evenly into the strip sizes used below: 16 rows a strip gives
    // 16, 16 and 5, while 5 or 7 rows a strip both leave a last strip of 2.
    WriteBytes(strSource, PatternImage(c.kind, 45, 37).Serialize());
    const std::string strTiff = dir.File("peer.tif");
    const Bytes made = PipelineOutput(c.pszMake, {{"$IN", strSource}});
    if (c.pszCopy == nullptr) {
        WriteBytes(strTiff, made);
    } else {
        // tiffcp reads one file and writes another, so the pipeline's output needs a path of its
        // own before the copy becomes the file under test.
        const std::string strPlain = dir.File("plain.tif");
        WriteBytes(strPlain, made);
        CommandOutput(ToolArgs("tiffcp", Words(c.pszCopy), strPlain, strTiff));
    }
    const PnmImage reference = PnmImage::Parse(CommandOutput({"tifftopnm", "-quiet", strTiff}));

    // FLT_TYPE_TIFF_II is requested even for big-endian and compressed files. The expected type
    // code below thus shows that byte order and coding are taken from the file and not from the
    // request.
    const DeliveredImage image = ReadThroughFilters(strTiff, 0, FLT_TYPE_TIFF_II);
    ASSERT_EQ(image.nCode, FLT_OK);
    EXPECT_EQ(image.info.typeCode, c.nTypeCode);
    EXPECT_EQ(image.info.pageCount, 1);
    EXPECT_EQ(AsPnmRaster(image), reference.raster);
}

// Byte order and compression decide the expected type code. Strips, fill order, fill bits and
// photometric do not: Group4, Group4Reversed, Group4Strips and Group4MinIsBlack all expect
// FLT_TYPE_TIFF_G4_II. The pszName values become test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Tools, TiffPeerRead,
    testing::Values(
        PeerCase{"MinIsWhite", '4', "pamtotiff -miniswhite $IN", nullptr, FLT_TYPE_TIFF_II},
        PeerCase{"MinIsBlack", '4', "pamtotiff -minisblack $IN", nullptr, FLT_TYPE_TIFF_II},
        PeerCase{"BigEndian", '4', "pamtotiff $IN", "-B", FLT_TYPE_TIFF_MM},
        PeerCase{"PackBits", '4', "pamtotiff $IN", "-c packbits", FLT_TYPE_TIFF_PACKBITS_II},
        PeerCase{"ReversedFillOrder", '4', "pamtotiff $IN", "-f lsb2msb -c none", FLT_TYPE_TIFF_II},
        PeerCase{"SeveralStrips", '4', "pamtotiff $IN", "-r 16", FLT_TYPE_TIFF_II},
        PeerCase{"PackBitsStrips", '6', "pamtotiff $IN", "-r 5 -c packbits", FLT_TYPE_TIFF_PACKBITS_II},
        PeerCase{"Group3", '4', "pamtotiff $IN", "-c g3", FLT_TYPE_TIFF_T4_II},
        PeerCase{"Group3WithFill", '4', "pamtotiff $IN", "-c g3:fill", FLT_TYPE_TIFF_T4_II},
        PeerCase{"Group4", '4', "pamtotiff $IN", "-c g4", FLT_TYPE_TIFF_G4_II},
        PeerCase{"Group4MinIsBlack", '4', "pamtotiff -minisblack -g4 $IN", nullptr, FLT_TYPE_TIFF_G4_II},
        PeerCase{"Group4Reversed", '4', "pamtotiff $IN", "-f lsb2msb -c g4", FLT_TYPE_TIFF_G4_II},
        PeerCase{"Group4Strips", '4', "pamtotiff $IN", "-r 7 -c g4", FLT_TYPE_TIFF_G4_II},
        PeerCase{"Grey", '5', "pamtotiff $IN", nullptr, FLT_TYPE_TIFF_II},
        PeerCase{"Palette", '6', "pnmquant 16 $IN | pamtotiff", nullptr, FLT_TYPE_TIFF_II},
        PeerCase{"Rgb", '6', "pamtotiff $IN", nullptr, FLT_TYPE_TIFF_II}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Asks for the description of one page and returns the code of that call. Pages count from one.
// The record is copied to pInfo on failure too, so a caller must check the code before relying on
// its fields.
int32_t InfoCode(const std::string& strPath, FilterFileInfo* pInfo = nullptr, uint16_t nPage = 1) {
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_TIFF_II);
    info.page = nPage;
    const int32_t nCode = FltGetFileInfo(&info);
    if (pInfo != nullptr) {
        *pInfo = info;
    }
    return nCode;
}

TEST(TiffRead, UnsupportedCodingsAreRefused) {
    CTempDir dir;
    const std::string strSource = dir.File("source.pbm");
    WriteBytes(strSource, PatternImage('4', 30, 20).Serialize());
    const std::string strPlain = dir.File("plain.tif");
    WriteBytes(strPlain, CommandOutput({"pamtotiff", strSource}));
    // Each coding has an error code of its own. All three files are copies of the same plain
    // one-bit page, so the option given to tiffcp is the only thing that can cause the refusal.
    for (const auto& [pszOptions, nCode] : {std::pair{"-c lzw", FLT_ERR_LZW}, std::pair{"-t", FLT_ERR_TILED},
                                            std::pair{"-c g3:2d", FLT_ERR_T4_2D}}) {
        const std::string strTiff = dir.File("refused.tif");
        CommandOutput(ToolArgs("tiffcp", Words(pszOptions), strPlain, strTiff));
        EXPECT_EQ(InfoCode(strTiff), nCode) << pszOptions;
    }
}

// A stream of the reference encoder with the JFIF density changed.
Bytes PeerJpegStream(const CTempDir& dir, const std::string& strOptions, uint8_t nUnits, uint16_t nDensity) {
    // The source image stays in the directory after the return.
    // JpegPagesAreDescribedFromTheirStream later hands this same source.ppm to pamtotiff, so the
    // name must not change here alone.
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', 45, 37).Serialize());
    Bytes stream = CommandOutput(ToolArgs("cjpeg", Words(strOptions), strSource));
    // cjpeg puts the JFIF segment right after the two-byte start marker. Marker, length, the
    // five-byte identifier and the two-byte version then place the units at offset 13 and the
    // horizontal density, high byte first, at 14 and 15. A density of 300 is stored as 0x01, 0x2C.
    // The vertical density keeps the value cjpeg wrote.
    stream[13] = nUnits;
    stream[14] = static_cast<uint8_t>(nDensity >> 8);
    stream[15] = static_cast<uint8_t>(nDensity);
    return stream;
}

// The stream's frame gives the size and depth, its JFIF density in real units the dpi.
TEST(TiffRead, JpegPagesAreDescribedFromTheirStream) {
    CTempDir dir;
    const std::string strPath = dir.File("jpeg.tif");
    // Units 0 give only an aspect ratio, so the dpi falls back to the 200 of the directory. Units
    // 1 are dots per inch and are taken as they are. Units 2 are dots per centimetre: 118 * 2.54
    // is 299.72, and the expected 299 shows that the fraction is cut off, not rounded.
    for (const auto& [nUnits, nDensity, nDpi] :
         {std::tuple{0, 1, 200}, std::tuple{1, 300, 300}, std::tuple{2, 118, 299}}) {
        // The directory claims 4 by 2 pixels on purpose, while the stream holds 45 by 37. The
        // checks on width and height below pass only if the stream's frame wins over these fields.
        WriteBytes(strPath, CJpegTiff(PeerJpegStream(dir, "", static_cast<uint8_t>(nUnits),
                                                     static_cast<uint16_t>(nDensity)))
                                .Field(Long(256, 4))
                                .Field(Long(257, 2))
                                .Field(Rational(282, 200, 1))
                                .File());
        FilterFileInfo info{};
        ASSERT_EQ(InfoCode(strPath, &info), FLT_OK);
        EXPECT_EQ(info.typeCode, FLT_TYPE_TIFF_JPEG_II);
        EXPECT_EQ(info.bitsPerPixel, 24);
        EXPECT_EQ(info.width, 45u);
        EXPECT_EQ(info.height, 37u);
        EXPECT_EQ(info.dpi, nDpi) << "JFIF units " << nUnits;
    }
    // Here the directory describes three 8-bit samples in RGB, but the stream has a single
    // component. The page must come out as 8 bits with a grey ramp, which the check of palette
    // entry 77 samples.
    WriteBytes(strPath, CJpegTiff(PeerJpegStream(dir, "-grayscale", 0, 1))
                            .Field(Short(258, {8, 8, 8}))
                            .Field(Short(277, {3}))
                            .Field(Short(262, {2}))
                            .File());
    FilterFileInfo info{};
    ASSERT_EQ(InfoCode(strPath, &info), FLT_OK);
    EXPECT_EQ(info.bitsPerPixel, 8) << "one component in the stream";
    EXPECT_EQ(info.palette[77].green, 77);

    // libtiff itself writes the newer compression 7, which is refused.
    const std::string strSource = dir.File("source.ppm");
    // source.ppm was left in the directory by PeerJpegStream above. The option -truecolor makes
    // pamtotiff write RGB samples whatever the number of colours, so that tiffcp gets samples it
    // can code as JPEG.
    const std::string strPlain = dir.File("plain.tif");
    WriteBytes(strPlain, CommandOutput({"pamtotiff", "-truecolor", strSource}));
    const std::string strNewJpeg = dir.File("new-jpeg.tif");
    CommandOutput({"tiffcp", "-c", "jpeg", strPlain, strNewJpeg});
    EXPECT_EQ(InfoCode(strNewJpeg), FLT_ERR_FORMAT);
}

// The directory of a JPEG page: its process named, one grey or three colour samples of 8 bits, colour
// as RGB or YCbCr.
TEST(TiffRead, JpegDirectoriesAreChecked) {
    CTempDir dir;
    const Bytes colour = PeerJpegStream(dir, "", 1, 72);
    const Bytes grey = PeerJpegStream(dir, "-grayscale", 1, 72);
    // The codes separate two kinds of refusal: a missing JPEGProc field makes the directory
    // malformed (FLT_ERR_FORMAT), while fields that are present but hold values not handled give
    // FLT_ERR_UNSUPPORTED. The first two rows show that the colour and grey streams are accepted,
    // so the refusals come from the field that is changed or removed.
    const struct {
        const char* pszName;
        CJpegTiff tiff;
        int32_t nCode;
    } kCases[] = {
        {"YCbCr colour", CJpegTiff(colour).Field(Short(262, {6})), FLT_OK},
        {"grey", CJpegTiff(grey), FLT_OK},
        {"no JPEGProc", CJpegTiff(colour).WithoutField(512), FLT_ERR_FORMAT},
        {"two JPEGProc values", CJpegTiff(colour).Field(Short(512, {1, 1})), FLT_ERR_UNSUPPORTED},
        {"two samples", CJpegTiff(grey).Field(Short(277, {2})), FLT_ERR_UNSUPPORTED},
        {"bilevel", CJpegTiff(grey).Field(Short(258, {1})), FLT_ERR_UNSUPPORTED},
        {"palette colour", CJpegTiff(colour).Field(Short(262, {3})), FLT_ERR_UNSUPPORTED},
    };
    const std::string strPath = dir.File("jpeg.tif");
    for (const auto& jpegCase : kCases) {
        WriteBytes(strPath, jpegCase.tiff.File());
        EXPECT_EQ(InfoCode(strPath), jpegCase.nCode) << jpegCase.pszName;
    }
}

// Rows of short runs below rows of one long black run each, of lengths that need make-up codes.
PnmImage ShortAndLongRuns(uint32_t nWidth) {
    // The nine pattern rows come first and the twelve run rows are appended after them, which
    // makes an image of 21 rows.
    PnmImage image = PatternImage('4', nWidth, 9);
    const uint32_t nRowBytes = (nWidth + 7) / 8;
    for (uint32_t y = 0; y < 12; ++y) {
        Bytes row(nRowBytes, 0);
        const uint32_t nStart = (y * 131) % nWidth;
        // The modulus is nWidth + 1 so that a run can be empty or as long as the whole row, and
        // the minimum cuts it off at the right edge. For width 5000 and y = 3 the start is 393 and
        // the length 2981, so the run ends at 3374. For width 1 the rows alternate between white
        // and black.
        const uint32_t nEnd = std::min(nWidth, nStart + (y * 977 + 50) % (nWidth + 1));
        for (uint32_t x = nStart; x < nEnd; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Bits past the
            // width are never set, which matters because the decoded rows are compared byte by
            // byte, padding included.
            row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        image.raster.insert(image.raster.end(), row.begin(), row.end());
        ++image.height;
    }
    return image;
}

// Wide and narrow rows, coded by the reference library, decode to the rows it was given.
TEST(TiffRead, CcittRowsOfManyWidths) {
    CTempDir dir;
    // Widths 1 and 7 stay within one byte and 61 leaves three padding bits. The longest make-up
    // code stands for 2560 pixels, so 2561 is just past it, and at 5000 a run can need several
    // codes: 2981 is 2560 + 384 + 37.
    for (const uint32_t nWidth : {1u, 7u, 61u, 1728u, 2561u, 5000u}) {
        const std::string strSource = dir.File("source.pbm");
        const PnmImage source = ShortAndLongRuns(nWidth);
        WriteBytes(strSource, source.Serialize());
        const std::string strPlain = dir.File("plain.tif");
        WriteBytes(strPlain, CommandOutput({"pamtotiff", strSource}));
        for (const char* pszCoding : {"g3", "g3:fill", "g4"}) {
            const std::string strTiff = dir.File("coded.tif");
            CommandOutput({"tiffcp", "-c", pszCoding, strPlain, strTiff});
            const DeliveredImage image = ReadThroughFilters(strTiff, 0, FLT_TYPE_TIFF_II);
            ASSERT_EQ(image.nCode, FLT_OK) << pszCoding << " width " << nWidth;
            // The rows can be compared with the PBM raster directly, because one-bit pages are
            // delivered with black as 1, which is also PBM's convention.
            EXPECT_EQ(image.rows, source.raster) << pszCoding << " width " << nWidth;
        }
    }
}

TEST(TiffRead, PagesOfAMultipageFileFollowThroughNewPage) {
    CTempDir dir;
    std::vector<std::string> pages;
    for (int nPage = 0; nPage < 3; ++nPage) {
        const std::string strSource = dir.File("page" + std::to_string(nPage) + ".ppm");
        // Every page has a size of its own (20 by 11, 23 by 12, 26 by 13), so a record still
        // describing an earlier page would be noticed.
        WriteBytes(strSource, PatternImage('6', 20 + 3 * nPage, 11 + nPage).Serialize());
        const std::string strTiff = dir.File("page" + std::to_string(nPage) + ".tif");
        WriteBytes(strTiff, CommandOutput({"pamtotiff", strSource}));
        pages.push_back(strTiff);
    }
    const std::string strMulti = dir.File("multi.tif");
    CommandOutput(ToolArgs("tiffcp", pages, strMulti));
    FilterFileInfo info{};
    ASSERT_EQ(InfoCode(strMulti, &info), FLT_OK);
    EXPECT_EQ(info.pageCount, 3);
    EXPECT_EQ(info.typeCode, FLT_TYPE_TIFF_MULTI_II);
    EXPECT_EQ(InfoCode(strMulti, nullptr, 4), FLT_ERR_PARAM);
    ASSERT_EQ(InfoCode(strMulti, &info, 3), FLT_OK);
    EXPECT_EQ(info.width, 26u);

    FilterFileInfo open = MakeRecord(strMulti, FLT_TYPE_TIFF_II);
    FilterHandle h = FltOpenFile(&open);
    ASSERT_NE(h, nullptr);
    for (int nPage = 1; nPage <= 3; ++nPage) {
        // FltOpenFile already stands on the first page, so FltNewPage is called only for the
        // second and third. It updates the record passed in, and the buffer below is sized from
        // that record.
        if (nPage > 1) {
            ASSERT_EQ(FltNewPage(h, &open), FLT_OK);
            EXPECT_EQ(open.page, nPage);
        }
        DeliveredImage image;
        image.info = open;
        // Rows are rounded up to whole bytes and not padded further. A 24-bit page 23 pixels wide
        // takes 69 bytes a row, 828 for its 12 rows. Depth and size must be read again for each
        // page, and size_t keeps the product from being computed in 32 bits.
        image.rows.resize((size_t{open.bitsPerPixel} * open.width + 7) / 8 * open.height);
        ASSERT_EQ(FltReadFile(h, image.rows.data(), open.height, &image.nDone), FLT_OK);
        // convert numbers the images of a file from zero, the filter library from one.
        const PnmImage reference = PnmImage::Parse(
            CommandOutput({"convert", strMulti + "[" + std::to_string(nPage - 1) + "]", "ppm:-"}));
        EXPECT_EQ(AsRgb(image), reference.raster) << "page " << nPage;
    }
    EXPECT_EQ(FltNewPage(h, &open), FLT_ERR_PARAM) << "no fourth page";
    EXPECT_EQ(open.error, FLT_ERR_PARAM);
    FilterFileInfo otherFlags = open;
    otherFlags.flags = FLT_FLAG_BOTTOM_UP;
    otherFlags.page = 1;
    EXPECT_EQ(FltNewPage(h, &otherFlags), FLT_ERR_PARAM);
    // The refused calls do not end the session: the handle still has to be closed, and closing it
    // succeeds.
    EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
}

// A whole file held in memory with the result expected for it. An empty firstRow means that only
// the description is checked. Otherwise it holds bytes in delivered order, so an RGB pixel appears
// as blue, green, red.
struct BuiltCase {
    const char* pszName;
    Bytes file;
    int32_t nInfoCode;
    Bytes firstRow; // delivered, when the file reads
};

void PrintTo(const BuiltCase& c, std::ostream* os) {
    *os << c.pszName;
}

class TiffBuiltCase : public testing::TestWithParam<BuiltCase> {};

TEST_P(TiffBuiltCase, DescribesAndDelivers) {
    const BuiltCase& c = GetParam();
    CTempDir dir;
    const std::string strPath = dir.File("built.tif");
    WriteBytes(strPath, c.file);
    EXPECT_EQ(InfoCode(strPath), c.nInfoCode);
    if (c.nInfoCode == FLT_OK && !c.firstRow.empty()) {
        const DeliveredImage image = ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II);
        ASSERT_EQ(image.nCode, FLT_OK);
        // Only the leading bytes are compared. firstRow must not be longer than the delivered
        // rows, or the end iterator would lie outside them.
        EXPECT_EQ(
            Bytes(image.rows.begin(), image.rows.begin() + static_cast<std::ptrdiff_t>(c.firstRow.size())),
            c.firstRow);
    }
}

// Sets the reduced-resolution bit of the NewSubfileType field. The directory is taken by value, so
// the one passed in stays as it was.
TiffDirectory Reduced(TiffDirectory directory) {
    directory.fields.push_back(Long(254, 1));
    return directory;
}

// Each file differs from a readable one in a single point. In ThumbnailIsNoPage the delivered 9
// shows that the reduced image with its sevens was passed over. PageNumberOutOfPlace numbers its
// first directory as the second page. EightBitsInLzwOnlyPages expects the LZW code although the
// depth is wrong for nothing else, and TooWide is one pixel above 2^24.
INSTANTIATE_TEST_SUITE_P(
    Files, TiffBuiltCase,
    testing::Values(
        BuiltCase{"BlackIsZeroIsInverted", BuildTiff({Image(8, 1, 1, {Short(262, {1})}, {0x0F})}), FLT_OK, {0xF0}},
        BuiltCase{"WhiteIsZeroAsStored", BuildTiff({Image(8, 1, 1, {Short(262, {0})}, {0x0F})}), FLT_OK, {0x0F}},
        BuiltCase{"RgbBecomesBgr", BuildTiff({Image(1, 1, 24, {Short(262, {2})}, {0x10, 0x20, 0x30})}), FLT_OK,
                  {0x30, 0x20, 0x10}},
        BuiltCase{"ThumbnailIsNoPage",
                  BuildTiff({Reduced(Image(2, 1, 8, {}, {7, 7})), Image(1, 1, 8, {Short(262, {1})}, {9})}), FLT_OK,
                  {9}},
        BuiltCase{"PageNumberOutOfPlace",
                  BuildTiff({Image(1, 1, 8, {Short(297, {1, 2})}, {1}), Image(1, 1, 8, {Short(297, {0, 2})}, {2})}),
                  FLT_ERR_FORMAT, {}},
        BuiltCase{"DirectoryPointingToItself",
                  [] {
                      TiffDirectory directory = Image(1, 1, 8, {}, {1});
                      // Following such a chain of directories would never come to an end, so the
                      // reader has to notice the repetition and report a format error.
                      directory.bPointsToItself = true;
                      return BuildTiff({directory});
                  }(),
                  FLT_ERR_FORMAT, {}},
        BuiltCase{"ByteValuedWidth",
                  [] {
                      TiffDirectory directory = Image(1, 1, 8, {Short(262, {1})}, {5, 6});
                      // Field 0 of Image is the width. It is replaced by one of type BYTE with the
                      // value 2, and both bytes of the row, 5 and 6, are delivered only if that
                      // type is accepted for a width.
                      directory.fields[0] = TiffField{256, 1, 1, {2}, false};
                      return BuildTiff({directory});
                  }(),
                  FLT_OK, {5, 6}},
        BuiltCase{"EightBitsInCcitt", BuildTiff({Image(1, 1, 8, {Short(259, {4})}, {1})}), FLT_ERR_UNSUPPORTED, {}},
        BuiltCase{"EightBitsInLzwOnlyPages", BuildTiff({Image(1, 1, 8, {Short(259, {5})}, {1})}), FLT_ERR_LZW, {}},
        BuiltCase{"SixteenBits", BuildTiff({Image(1, 1, 16, {}, {1, 2})}), FLT_ERR_UNSUPPORTED, {}},
        BuiltCase{"Planar", BuildTiff({Image(1, 1, 24, {Short(284, {2})}, {1, 2, 3})}), FLT_ERR_UNSUPPORTED, {}},
        BuiltCase{"UnknownPhotometric", BuildTiff({Image(1, 1, 8, {Short(262, {5})}, {1})}), FLT_ERR_UNSUPPORTED, {}},
        BuiltCase{"ColorMapNotInThrees", BuildTiff({Image(1, 1, 8, {Short(320, {1, 2, 3, 4})}, {1})}), FLT_ERR_FORMAT,
                  {}},
        BuiltCase{"Compression7", BuildTiff({Image(1, 1, 8, {Short(259, {7})}, {1})}), FLT_ERR_FORMAT, {}},
        BuiltCase{"TooWide", BuildTiff({Image((1u << 24) + 1, 1, 1, {}, {1})}), FLT_ERR_UNSUPPORTED, {}},
        BuiltCase{"NotTiff", Bytes{'I', 'M', 42, 0, 8, 0, 0, 0}, FLT_ERR_FORMAT, {}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(TiffRead, RecordFieldsFromTheDirectory) {
    CTempDir dir;
    const std::string strPath = dir.File("fields.tif");
    WriteBytes(strPath, BuildTiff({Image(3, 2, 8,
                                         {Rational(282, 300, 1), Short(296, {3}), Ascii(271, "HP"),
                                          Ascii(305, std::string(80, 's')), Short(262, {0})},
                                         {0, 1, 2, 3, 4, 5})}));
    FilterFileInfo info{};
    ASSERT_EQ(InfoCode(strPath, &info), FLT_OK);
    // Resolution unit 3 is the centimetre, so 300 dots per centimetre become 300 * 2.54 = 762 dpi.
    EXPECT_EQ(info.dpi, 762);
    EXPECT_STREQ(info.make, "HP") << "four bytes or fewer are held in the entry";
    // The file holds 80 characters, and the record keeps 63 of them and a terminating NUL.
    EXPECT_EQ(std::string(info.software), std::string(63, 's'));
    EXPECT_EQ(info.polarity, 1u);
    EXPECT_EQ(info.palette[0].red, 255) << "WhiteIsZero grey gets the inverse ramp";
    EXPECT_EQ(info.palette[255].green, 0);
    EXPECT_EQ(info.bitsPerPixel, 8);
}

// The counterpart of ThumbnailIsNoPage: reduced directories are skipped only beside a full one.
// With none of full resolution both count, and page 2 is the one 3 pixels wide.
TEST(TiffRead, EveryReducedDirectoryIsAPageWhenAllAre) {
    CTempDir dir;
    const std::string strPath = dir.File("reduced.tif");
    WriteBytes(strPath,
               BuildTiff({Reduced(Image(2, 1, 8, {}, {1, 2})), Reduced(Image(3, 1, 8, {}, {1, 2, 3}))}));
    FilterFileInfo info{};
    ASSERT_EQ(InfoCode(strPath, &info, 2), FLT_OK);
    EXPECT_EQ(info.pageCount, 2);
    EXPECT_EQ(info.width, 3u);
}

TEST(TiffRead, MissingOrUsedUpStripsFailTheRead) {
    CTempDir dir;
    const std::string strPath = dir.File("strips.tif");
    TiffDirectory noStrips = Image(1, 1, 8, {}, {1});
    // This relies on Image placing the strip offsets third among its fields. If that order
    // changes, another field is removed here.
    noStrips.fields.erase(noStrips.fields.begin() + 2);
    WriteBytes(strPath, BuildTiff({noStrips}));
    EXPECT_EQ(ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II).nCode, FLT_ERR_FORMAT)
        << "opens, then the read fails";
    // One strip offset for rows in strips of one: the second strip has no offset.
    WriteBytes(strPath, BuildTiff({Image(1, 2, 8, {Long(278, 1)}, {1, 2})}));
    const DeliveredImage image = ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II);
    EXPECT_EQ(image.nCode, FLT_ERR_FORMAT);
    // The row of the first strip was delivered before the second strip failed, and nDone still
    // reports it along with the error.
    EXPECT_EQ(image.nDone, 1);
}

} // namespace
