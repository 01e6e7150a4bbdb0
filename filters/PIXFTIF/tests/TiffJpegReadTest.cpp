// Reading JPEG pages: streams of the reference encoder in the layouts a TIFF file may give them, and
// pages written here, against the reference decoder of the same streams.

#include "filters/PIXFTIF/tests/TiffJpegFiles.h"
#include "filters/PIXFTIF/tests/TiffWriteHelpers.h"
#include "platform/tests/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Writes the stream to reference.jpg, replacing any earlier one, and returns djpeg's pixels
// without the image header. "-nosmooth" makes djpeg repeat the chroma samples instead of
// interpolating them, and "-dct int" fixes the transform, so the limit of one level in the tests
// is measured against settled arithmetic. "-pnm" gives one byte per pixel for a grey stream and
// three for a colour one.
Bytes ReferenceDecoding(const CTempDir& dir, const Bytes& stream) {
    const std::string strStream = dir.File("reference.jpg");
    WriteBytes(strStream, stream);
    return PnmImage::Parse(CommandOutput({"djpeg", "-dct", "int", "-nosmooth", "-pnm", strStream})).raster;
}

// Delivered rows in the reference decoder's order: grey as is, colour as red, green, blue.
Bytes AsPnmRaster(const DeliveredImage& image) {
    // The 8-bit rows are taken as grey levels without a look at the palette, which fits only pages
    // whose index equals the level.
    return image.info.bitsPerPixel == 8 ? image.rows : AsRgb(image);
}

// The default size is no multiple of a 16 x 16 MCU: 45 = 2 * 16 + 13 and 37 = 2 * 16 + 5, so the
// last MCU column and the last MCU row are both partly filled and a decoder must cut them. Empty
// options leave the encoder at its defaults.
Bytes PeerStream(const CTempDir& dir, const std::string& strOptions, char kind = '6', uint32_t nWidth = 45,
                 uint32_t nHeight = 37) {
    const std::string strSource = dir.File(kind == '5' ? "source.pgm" : "source.ppm");
    WriteBytes(strSource, PatternImage(kind, nWidth, nHeight).Serialize());
    return CommandOutput(ToolArgs("cjpeg", Words(strOptions), strSource));
}

struct LayoutCase {
    const char* pszName;
    std::string strOptions; // of the encoder
    // Rearranges the TIFF built around the stream. It must run before File() is called, and it
    // leaves the encoder's own stream as it was.
    std::function<void(CJpegTiff&)> layout;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.pszName;
}

class TiffJpegLayout : public testing::TestWithParam<LayoutCase> {};

// Only the TIFF's copy of the stream loses segments or is cut into strips. The reference decoder
// gets the whole stream, so a table or interval that the reader fails to take from the directory
// shows as a pixel difference or an error code.
TEST_P(TiffJpegLayout, DecodesWithinOneOfTheReferenceDecoder) {
    const LayoutCase& c = GetParam();
    CTempDir dir;
    const Bytes stream = PeerStream(dir, c.strOptions);
    CJpegTiff tiff(stream);
    c.layout(tiff);
    const std::string strPath = dir.File("page.tif");
    WriteBytes(strPath, tiff.File());

    // The caller asks with the plain TIFF code and the reader replaces it in the record with the
    // JPEG one, as checked below.
    const DeliveredImage image = ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II);
    ASSERT_EQ(image.nCode, FLT_OK);
    EXPECT_EQ(image.nDone, 37);
    EXPECT_EQ(image.info.typeCode, FLT_TYPE_TIFF_JPEG_II);
    EXPECT_LE(MaxDifference(AsPnmRaster(image), ReferenceDecoding(dir, stream)), 1);
}

// "-restart 1" puts a restart marker after every MCU row: 16 image rows of 3 MCUs here.
INSTANTIATE_TEST_SUITE_P(
    Streams, TiffJpegLayout,
    testing::Values(
        LayoutCase{"WholeStream", "-sample 2x2", [](CJpegTiff&) {}},
        LayoutCase{"Grey", "-grayscale", [](CJpegTiff&) {}},
        LayoutCase{"Sampled2x1", "-sample 2x1", [](CJpegTiff&) {}},
        LayoutCase{"TablesInTheDirectory", "", [](CJpegTiff& t) { t.Without(0xDB).Without(0xC4); }},
        LayoutCase{"GreyTablesSharedByThreeSlots", "-grayscale",
                   [](CJpegTiff& t) {
                       // With the DQT (0xDB) and DHT (0xC4) segments gone, the tables can come
                       // only from tags 519 (quantization), 520 (DC) and 521 (AC).
                       t.Without(0xDB).Without(0xC4);
                       // Three entries with one offset, though the grey stream has a single
                       // component: the repeats must neither count as further tables nor be
                       // refused.
                       for (const uint16_t nTag : {519, 520, 521}) {
                           t.TablesNamed(nTag, {0, 0, 0});
                       }
                   }},
        LayoutCase{"AThirdDistinctTableTakesTheNextSlot", "",
                   [](CJpegTiff& t) {
                       // Slots go to distinct offsets, not to positions in the list. The second
                       // entry repeats the first and takes no slot, so table 1 lands in slot 1,
                       // which the chroma components of the scan ask for. Counting positions would
                       // put it in slot 2.
                       t.Without(0xC4).TablesNamed(520, {0, 0, 1});
                   }},
        LayoutCase{"RestartIntervalFromTheDirectory", "-restart 1",
                   [](CJpegTiff& t) { t.Without(0xDD).Field(Short(515, {3})); }},
        LayoutCase{"StripsOfOneMcuRow", "-restart 1",
                   [](CJpegTiff& t) { t.Without(0xDD).StripsAtRestarts(16); }},
        LayoutCase{"StripsWithScanHeaders", "-restart 1",
                   [](CJpegTiff& t) { t.Without(0xDD).StripsAtRestarts(16).ScanHeaderInEveryStrip(); }},
        LayoutCase{"StripsRestartTheirCount", "-restart 1", [](CJpegTiff& t) { t.StripsAtRestarts(16); }},
        LayoutCase{"FillBytesBeforeAMarker", "",
                   [](CJpegTiff& t) {
                       // JPEG allows any number of 0xFF bytes ahead of a marker, so these two must
                       // be skipped and not read as a marker of their own.
                       t.Inserted({0xFF, 0xFF});
                   }}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The rows of the page that the handle stands on, in one read.
Bytes RowsOfPage(FilterHandle h, const FilterFileInfo& info) {
    // Rows are rounded up to whole bytes with no further padding: 33 pixels of 8 bits by 17 rows
    // make 561 bytes. The record must be the one filled in for the current page, since pages
    // differ in size.
    Bytes rows((size_t{info.bitsPerPixel} * info.width + 7) / 8 * info.height);
    int32_t nDone = 0;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing. Rows that are
    // not delivered stay zero from the vector's construction and then fail the caller's
    // comparison.
    EXPECT_EQ(FltReadFile(h, rows.data(), info.height, &nDone), FLT_OK);
    return rows;
}

// JPEG loses detail, so the pixels read are compared not with the source rows but with djpeg's
// decoding of the very stream that was written.
TEST(TiffJpegRead, PagesWrittenHereReadBackWithinOne) {
    CTempDir dir;
    const std::string strColour = dir.File("colour.tif");
    ASSERT_EQ(WriteTiffPages({Page(strColour, FLT_TYPE_TIFF_JPEG_II, 24, 45, 37)}).nClose, FLT_OK);
    const DeliveredImage colour = ReadThroughFilters(strColour, 0, FLT_TYPE_TIFF_II);
    ASSERT_EQ(colour.nCode, FLT_OK);
    EXPECT_EQ(colour.info.typeCode, FLT_TYPE_TIFF_JPEG_II);
    EXPECT_EQ(colour.info.dpi, 300);
    EXPECT_LE(
        MaxDifference(AsRgb(colour), ReferenceDecoding(dir, StreamOf(TiffBytes{ReadBytes(strColour)}, 8))),
        1);

    const std::string strGrey = dir.File("grey.tif");
    // The two pages differ in width, height and later in resolution, so values left over from page
    // 1 cannot pass for those of page 2.
    std::vector<PageToWrite> pages{Page(strGrey, FLT_TYPE_TIFF_JPEG_MULTI_MM, 8, 33, 17),
                                   Page(strGrey, FLT_TYPE_TIFF_JPEG_MULTI_MM, 8, 20, 9)};
    for (PageToWrite& page : pages) {
        // A grey palette is what makes an 8-bit page a one-component stream; a colour palette
        // gives three. With the ramp, the index is also the grey level that djpeg returns.
        UseGreyRamp(page.info);
    }
    pages[1].info.dpi = 150;
    ASSERT_EQ(WriteTiffPages(pages).nClose, FLT_OK);
    const TiffBytes written{ReadBytes(strGrey)};
    // The record names the little-endian code although the file is big-endian: the reader goes by
    // the file and reports what it found.
    FilterFileInfo info = MakeRecord(strGrey, FLT_TYPE_TIFF_II);
    FilterHandle h = FltOpenFile(&info);
    ASSERT_NE(h, nullptr) << info.error;
    // Opening already stands on the first directory, at offset 8, so FltNewPage is called for the
    // second one only and refills the record that the checks below use.
    for (const uint32_t nDirectory : {8u, written.Next(8)}) {
        if (nDirectory != 8) {
            ASSERT_EQ(FltNewPage(h, &info), FLT_OK);
        }
        EXPECT_EQ(info.typeCode, FLT_TYPE_TIFF_JPEG_MULTI_MM);
        EXPECT_EQ(info.pageCount, 2);
        EXPECT_EQ(info.bitsPerPixel, 8);
        EXPECT_EQ(info.dpi, nDirectory == 8 ? 300 : 150);
        EXPECT_LE(MaxDifference(RowsOfPage(h, info), ReferenceDecoding(dir, StreamOf(written, nDirectory))),
                  1)
            << "page at " << nDirectory;
    }
    EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
}

// Changes the file as built: the value of an entry of the only directory, or bytes where it points.
struct BuiltTiff {
    Bytes file;
    // The header holds the directory's offset at byte 4. The result is the position of the 12-byte
    // entry within the file.
    size_t Entry(uint16_t nTag) const { return TiffBytes{file}.Entry(TiffBytes{file}.U32(4), nTag); }
    // The value field follows the tag, type and count, 2 + 2 + 4 bytes into the entry. It is
    // written low byte first, 0x1234 as 34 12 00 00, so this suits little-endian files only, and
    // the tag must be present.
    void SetValue(uint16_t nTag, uint32_t nValue) {
        for (int i = 0; i < 4; ++i) {
            file[Entry(nTag) + 8 + i] = static_cast<uint8_t>(nValue >> (8 * i));
        }
    }
};

TEST(TiffJpegRead, MalformedStreamsAndTablesAreRefused) {
    CTempDir dir;
    const Bytes colour = PeerStream(dir, "");
    const Bytes grey = PeerStream(dir, "-grayscale");
    const Bytes restarts = PeerStream(dir, "-restart 1");
    // The length 0x000A counts itself: 2 bytes, four letters, two zeros and the two letters "II"
    // make 10.
    const Bytes exif{0xFF, 0xE1, 0x00, 0x0A, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I'};
    const auto built = [](const CJpegTiff& tiff) { return BuiltTiff{tiff.File()}; };
    BuiltTiff outside = built(CJpegTiff(grey).Without(0xC4));
    // A grey stream has one DC table, so the value field holds the table's offset itself and not
    // the offset of a list.
    outside.SetValue(520, static_cast<uint32_t>(outside.file.size() + 100));
    BuiltTiff tooManySymbols = built(CJpegTiff(grey).Without(0xC4));
    // A Huffman table opens with 16 counts, one for each code length. Setting each to 0x20
    // announces 16 * 32 = 512 symbols, where 256 is the limit.
    std::fill_n(tooManySymbols.file.begin() +
                    TiffBytes{tooManySymbols.file}.U32(tooManySymbols.Entry(520) + 8),
                16, 0x20);
    BuiltTiff firstStripOff = built(CJpegTiff(restarts).Without(0xDD).StripsAtRestarts(16));
    // With several strips, tag 273 points to a list of offsets. Raising the low byte of its first
    // item moves that strip off the 0xFF of its scan header.
    const uint32_t nOffsets = TiffBytes{firstStripOff.file}.U32(firstStripOff.Entry(273) + 8);
    ++firstStripOff.file[nOffsets];
    BuiltTiff oneStripOff = built(CJpegTiff(colour));
    oneStripOff.SetValue(273, TiffBytes{oneStripOff.file}.U32(oneStripOff.Entry(273) + 8) + 1);

    // The codes tell three failures apart: valid JPEG that is not handled here, streams or tables
    // that contradict the format, and scan data that fails while decoding. In the "equal offsets"
    // case {0, 0, 0} fills slot 0 alone while chroma asks for slot 1; the next case names five
    // distinct tables for four slots.
    const struct {
        const char* pszName;
        Bytes file;
        int32_t nCode;
    } kCases[] = {
        {"Exif APP1", CJpegTiff(colour).Inserted(exif).File(), FLT_ERR_UNSUPPORTED},
        {"other APP1", CJpegTiff(colour).Inserted({0xFF, 0xE1, 0x00, 0x04, 'x', 'y'}).File(),
         FLT_ERR_UNSUPPORTED},
        {"progressive", CJpegTiff(PeerStream(dir, "-progressive")).File(), FLT_ERR_UNSUPPORTED},
        {"stuffed zero", CJpegTiff(colour).Inserted({0xFF, 0x00}).File(), FLT_ERR_FORMAT},
        {"TEM", CJpegTiff(colour).Inserted({0xFF, 0x01}).File(), FLT_ERR_FORMAT},
        {"JPG", CJpegTiff(colour).Inserted({0xFF, 0xC8, 0x00, 0x02}).File(), FLT_ERR_FORMAT},
        {"restart marker", CJpegTiff(colour).Inserted({0xFF, 0xD3}).File(), FLT_ERR_FORMAT},
        {"second SOI", CJpegTiff(colour).Inserted({0xFF, 0xD8}).File(), FLT_ERR_FORMAT},
        {"JPGn extension", CJpegTiff(colour).Inserted({0xFF, 0xF0, 0x00, 0x02}).File(), FLT_ERR_FORMAT},
        {"EOI before SOS", CJpegTiff(colour).Inserted({0xFF, 0xD9}).File(), FLT_ERR_FORMAT},
        {"no interchange stream", CJpegTiff(colour).WithoutField(513).File(), FLT_ERR_FORMAT},
        {"stream without SOI", CJpegTiff(colour).Field(InStrip(513, {2})).File(), FLT_ERR_FORMAT},
        {"Huffman tables nowhere", CJpegTiff(colour).Without(0xC4).WithoutField(520).File(), FLT_ERR_FORMAT},
        {"equal offsets define table 0 only",
         CJpegTiff(colour).Without(0xC4).TablesNamed(520, {0, 0, 0}).File(), FLT_ERR_FORMAT},
        {"more distinct tables than slots",
         CJpegTiff(colour).Without(0xDB).Field(InStrip(519, {0, 1, 2, 3, 4})).File(), FLT_ERR_FORMAT},
        {"table outside the file", outside.file, FLT_ERR_FORMAT},
        {"more than 256 symbols", tooManySymbols.file, FLT_ERR_FORMAT},
        {"first of several strips without SOS", firstStripOff.file, FLT_ERR_FORMAT},
        {"restarts expected but cut out", CJpegTiff(restarts).StripsAtRestarts(32).File(), FLT_ERR_READ},
    };
    const std::string strPath = dir.File("refused.tif");
    for (const auto& refused : kCases) {
        WriteBytes(strPath, refused.file);
        EXPECT_EQ(ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II).nCode, refused.nCode) << refused.pszName;
    }
    // With one strip, decoding starts after the stream's scan header wherever the strip is said to be.
    WriteBytes(strPath, oneStripOff.file);
    EXPECT_EQ(ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II).nCode, FLT_OK);
}

} // namespace
