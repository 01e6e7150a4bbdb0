// Writing single TIFF pages: the layout of directory and data area, the colour kinds, the refusals, and
// round trips through the reference decoder and through the reader here.

#include "filters/PIXFTIF/TiffWriteLayout.h"
#include "filters/PIXFTIF/tests/TiffWriteHelpers.h"
#include "filters/frame/FilterError.h"
#include "platform/tests/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Writes a page as a file of its own and loads the result. WriteTiffPages works on a copy, so the
// caller's record keeps the values it was prepared with. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value; after a failed open the code still goes on to
// read the file.
TiffBytes Written(const PageToWrite& page) {
    const PagesOutcome outcome = WriteTiffPages({page});
    EXPECT_EQ(outcome.nOpen, FLT_OK);
    EXPECT_EQ(outcome.nClose, FLT_OK);
    return TiffBytes{ReadBytes(page.info.fileName)};
}

TEST(TiffWrite, SinglePageHeaderAndDirectoryInEitherByteOrder) {
    CTempDir dir;
    for (const auto& [nType, header] :
         {std::pair{FLT_TYPE_TIFF_II, Bytes{0x49, 0x49, 0x2A, 0, 8, 0, 0, 0}},
          std::pair{FLT_TYPE_TIFF_MM, Bytes{0x4D, 0x4D, 0, 0x2A, 0, 0, 0, 8}}}) {
        PageToWrite page = Page(dir.File("single.tif"), nType, 1, 61, 9);
        std::strcpy(page.info.make, "Maker");
        std::memcpy(page.info.software, std::string(64, 's').data(), 64); // no NUL: 63 are kept
        const TiffBytes tiff = Written(page);
        // TiffBytes does no bounds checks, so the test stops here if the file is too short for the
        // fixed offsets used below.
        ASSERT_GT(tiff.file.size(), 354u);
        EXPECT_EQ(Bytes(tiff.file.begin(), tiff.file.begin() + 8), header);
        // The directory starts at 8 and takes 2 bytes for the count, 19 * 12 for the entries and 4
        // for the next offset, so it ends at 242. The values too long for their entries follow,
        // with the resolution of 300/1 at 338, and the rows start at 354.
        EXPECT_EQ(tiff.U16(8), 19u);
        EXPECT_EQ(tiff.Value(8, 254), 0u);
        EXPECT_EQ(tiff.Value(8, 255), 1u);
        // A file of a single page carries no page number field, and its next-directory offset is
        // 0.
        EXPECT_EQ(tiff.Entry(8, 297), std::string::npos);
        EXPECT_EQ(tiff.Next(8), 0u);
        EXPECT_EQ(tiff.U32(tiff.Entry(8, 282) + 8), 338u);
        EXPECT_EQ(tiff.U32(338), 300u);
        EXPECT_EQ(tiff.U32(342), 1u);
        EXPECT_EQ(tiff.Value(8, 273), 354u);
        // The rows are the last thing in the file, so their byte count must reach exactly to its
        // end.
        EXPECT_EQ(tiff.Value(8, 279), tiff.file.size() - 354);
        EXPECT_EQ(tiff.Value(8, 257), 9u);
        const size_t nMake = tiff.U32(tiff.Entry(8, 271) + 8);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tiff.file[nMake]), 16),
                  std::string("Maker") + std::string(11, '\0'));
        const size_t nSoftware = tiff.U32(tiff.Entry(8, 305) + 8);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tiff.file[nSoftware]), 64),
                  std::string(63, 's') + '\0');
        uint16_t nLastTag = 0;
        for (uint32_t i = 0; i < tiff.U16(8); ++i) {
            // Entry i has its tag at 8 + 2 + 12 * i. The comparison is strict, so a tag occurring
            // twice would fail as well.
            EXPECT_GT(tiff.U16(10 + 12 * i), nLastTag) << "entries in ascending order";
            nLastTag = static_cast<uint16_t>(tiff.U16(10 + 12 * i));
        }
    }
}

// Describes what each kind of page does to the layout. The number of entries and the start of the
// rows depend on each other: an entry more moves everything after the directory by 12 bytes, and
// values stored outside the entries add their own size.
struct KindCase {
    const char* pszName;
    int16_t nType;
    uint16_t nBits;
    bool bGreyRamp;
    uint32_t nEntries;
    uint32_t nDataStart;
    uint32_t nPhotometric;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.pszName;
}

class TiffWriteKind : public testing::TestWithParam<KindCase> {};

TEST_P(TiffWriteKind, DirectorySizeAndPhotometric) {
    const KindCase& c = GetParam();
    CTempDir dir;
    PageToWrite page = Page(dir.File("kind.tif"), c.nType, c.nBits, 5, 3);
    // Without the ramp the palette of distinct colours from TiffWriteRecord stays in place, and an
    // 8-bit page is then written as palette colour.
    if (c.bGreyRamp) {
        UseGreyRamp(page.info);
    }
    const TiffBytes tiff = Written(page);
    EXPECT_EQ(tiff.U16(8), c.nEntries);
    EXPECT_EQ(tiff.Value(8, 273), c.nDataStart);
    EXPECT_EQ(tiff.Value(8, 262), c.nPhotometric);
    EXPECT_EQ(tiff.Entry(8, 320) != std::string::npos, c.nPhotometric == 3);
    EXPECT_EQ(tiff.Value(8, 277), c.nBits == 24 ? 3u : 1u);
}

// The offsets follow from the base of 354 for 19 entries. Colour adds three 2-byte sample depths,
// giving 360. T4 and T6 have one more entry, giving 366. Palette has that extra entry too and a
// colour map of 3 * 256 * 2 = 1536 bytes, giving 1902.
INSTANTIATE_TEST_SUITE_P(Kinds, TiffWriteKind,
                         testing::Values(KindCase{"Bilevel", FLT_TYPE_TIFF_II, 1, false, 19, 354, 0},
                                         KindCase{"Grey", FLT_TYPE_TIFF_PACKBITS_MM, 8, true, 19, 354, 1},
                                         KindCase{"Colour", FLT_TYPE_TIFF_II, 24, false, 19, 360, 2},
                                         KindCase{"Palette", FLT_TYPE_TIFF_II, 8, false, 20, 1902, 3},
                                         KindCase{"T4", FLT_TYPE_TIFF_T4_II, 1, false, 20, 366, 0},
                                         KindCase{"T6", FLT_TYPE_TIFF_G4_MM, 1, false, 20, 366, 0},
                                         KindCase{"Huffman", FLT_TYPE_TIFF_HUFFMAN_II, 1, false, 19, 354, 0}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(TiffWrite, ColourBitsPerSampleAndColorMapValues) {
    CTempDir dir;
    const TiffBytes rgb = Written(Page(dir.File("rgb.tif"), FLT_TYPE_TIFF_MM, 24, 4, 2));
    // Three SHORT values need 6 bytes and do not fit into the 4 of the entry, so the entry holds
    // their offset instead. The count sits at byte 4 of the entry and the offset at byte 8.
    EXPECT_EQ(rgb.U32(rgb.Entry(8, 258) + 8), 354u);
    EXPECT_EQ(rgb.U32(rgb.Entry(8, 258) + 4), 3u);
    EXPECT_EQ((Bytes(rgb.file.begin() + 354, rgb.file.begin() + 360)), (Bytes{0, 8, 0, 8, 0, 8}));

    PageToWrite page = Page(dir.File("palette.tif"), FLT_TYPE_TIFF_II, 8, 4, 2);
    page.info.colorCount = 2;
    page.info.palette[0] = FilterRgbQuad{0, 0, 255, 0}; // red
    page.info.palette[1] = FilterRgbQuad{255, 0, 0, 0}; // blue
    const TiffBytes palette = Written(page);
    EXPECT_EQ(palette.U32(palette.Entry(8, 320) + 8), 366u);
    // The map stores all 256 reds, then the greens, then the blues, each plane 512 bytes long.
    // Blue of entry 1 is therefore at 366 + 1024 + 2 = 1392. An 8-bit 255 has to become the full
    // 16-bit 0xFFFF.
    const auto map = [&](int nPlane, int i) { return palette.U16(366 + 512 * nPlane + 2 * i); };
    EXPECT_EQ(map(0, 0), 0xFFFFu);
    EXPECT_EQ(map(2, 0), 0u);
    EXPECT_EQ(map(2, 1), 0xFFFFu);
    EXPECT_EQ(map(1, 2), 0u) << "entries past colorCount are 0";
    EXPECT_EQ(map(2, 2), 0u);
}

// Grey is written only if all 256 entries equal their index. Even the exact inverse ramp becomes a
// palette page, whose first red value is then 0xFFFF.
TEST(TiffWrite, GreyOnlyForTheExactRamp) {
    CTempDir dir;
    PageToWrite inverse = Page(dir.File("inverse.tif"), FLT_TYPE_TIFF_II, 8, 6, 2);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(255 - i);
        inverse.info.palette[i] = FilterRgbQuad{v, v, v, 0};
    }
    const TiffBytes tiff = Written(inverse);
    EXPECT_EQ(tiff.Value(8, 262), 3u);
    EXPECT_EQ(tiff.U16(tiff.U32(tiff.Entry(8, 320) + 8)), 0xFFFFu);

    PageToWrite almost = Page(dir.File("almost.tif"), FLT_TYPE_TIFF_II, 8, 6, 2);
    UseGreyRamp(almost.info);
    almost.info.palette[255].blue = 254; // beyond any colorCount, still examined
    almost.info.colorCount = 16;
    EXPECT_EQ(Written(almost).Value(8, 262), 3u);
}

TEST(TiffWrite, BilevelPolarityChoosesThePhotometricAndKeepsTheRows) {
    CTempDir dir;
    for (const uint32_t nPolarity : {0u, 1u}) {
        // Sixteen pixels fill two bytes exactly, so there are no padding bits, and without
        // compression everything from 354 to the end of the file is the rows.
        PageToWrite page = Page(dir.File("bilevel.tif"), FLT_TYPE_TIFF_II, 1, 16, 3);
        page.info.polarity = nPolarity;
        const TiffBytes tiff = Written(page);
        // Polarity is expressed only through the photometric field: 1 gives WhiteIsZero (0) and 0
        // gives BlackIsZero (1). The bits themselves are stored as they were passed in.
        EXPECT_EQ(tiff.Value(8, 262), nPolarity == 1 ? 0u : 1u);
        EXPECT_EQ(Bytes(tiff.file.begin() + 354, tiff.file.end()), page.rows);
    }
}

struct RefusedCase {
    const char* pszName;
    int16_t nType;
    uint16_t nBits;
    uint32_t nWidth;
    uint32_t nHeight;
    int16_t nDpi;
    int32_t nCode;
};

TEST(TiffWrite, OpenRefusesBadRecordsAndLeavesNoFile) {
    const RefusedCase cases[] = {
        {"no width", FLT_TYPE_TIFF_II, 1, 0, 8, 300, FLT_ERR_PARAM},
        {"no height", FLT_TYPE_TIFF_MM, 1, 8, 0, 300, FLT_ERR_PARAM},
        {"negative dpi", FLT_TYPE_TIFF_II, 1, 8, 8, -300, FLT_ERR_PARAM},
        {"JPEG too wide", FLT_TYPE_TIFF_JPEG_II, 24, 65536, 8, 300, FLT_ERR_JPEG_SIZE},
        {"four bits", FLT_TYPE_TIFF_II, 4, 8, 8, 300, FLT_ERR_UNSUPPORTED},
        {"grey T.6", FLT_TYPE_TIFF_G4_II, 8, 8, 8, 300, FLT_ERR_UNSUPPORTED},
        {"colour Huffman", FLT_TYPE_TIFF_HUFFMAN_MM, 24, 8, 8, 300, FLT_ERR_UNSUPPORTED},
    };
    for (const RefusedCase& c : cases) {
        // A fresh directory for each case makes the check for an empty one speak for that case
        // alone.
        CTempDir dir;
        FilterFileInfo info = TiffWriteRecord(dir.File("out.tif"), c.nType, c.nBits, c.nWidth, c.nHeight);
        info.dpi = c.nDpi;
        EXPECT_EQ(FltOpenFile(&info), nullptr) << c.pszName;
        EXPECT_EQ(info.error, c.nCode) << c.pszName;
        EXPECT_TRUE(dir.Names().empty()) << c.pszName;
    }
}

TEST(TiffWrite, OnlyTiffTypeCodesHaveACoding) {
    for (const int nType :
         {int{FLT_TYPE_BMP}, int{FLT_TYPE_CALS_G4}, int{FLT_TYPE_SUN}, int{FLT_TYPE_PDF}, -1}) {
        try {
            TiffCodingOf(static_cast<int16_t>(nType));
            // Reached only if no exception was thrown, which is what fails the test for a type
            // code that has no TIFF coding.
            ADD_FAILURE() << nType;
        } catch (const CFilterError& error) {
            EXPECT_EQ(error.GetCode(), FLT_ERR_PARAM);
        }
    }
    // Each big-endian type code is directly followed by the little-endian code of the same coding,
    // and this loop holds the numbering to that. A new code put between such a pair would break
    // it.
    for (const int16_t nType :
         {FLT_TYPE_TIFF_MM, FLT_TYPE_TIFF_G4_MM, FLT_TYPE_TIFF_MULTI_MM, FLT_TYPE_TIFF_HUFFMAN_MULTI_MM,
          FLT_TYPE_TIFF_JPEG_MM, FLT_TYPE_TIFF_JPEG_MULTI_MM}) {
        EXPECT_TRUE(TiffCodingOf(nType).bBigEndian) << nType;
        EXPECT_FALSE(TiffCodingOf(static_cast<int16_t>(nType + 1)).bBigEndian) << nType + 1;
    }
}

// Closing with nCommit 0 counts as a success, yet the output file must be gone afterwards.
TEST(TiffWrite, CloseWithoutCommitLeavesNoFile) {
    CTempDir dir;
    const PagesOutcome outcome =
        WriteTiffPages({Page(dir.File("gone.tif"), FLT_TYPE_TIFF_G4_II, 1, 30, 4)}, 0);
    EXPECT_EQ(outcome.nClose, FLT_OK);
    EXPECT_TRUE(dir.Names().empty());
}

TEST(TiffWrite, ShortPageRecordsTheRowsWritten) {
    CTempDir dir;
    PageToWrite page = Page(dir.File("short.tif"), FLT_TYPE_TIFF_G4_MM, 1, 61, 100);
    // The record announces 100 rows but only 40 are passed before the close, so the image length
    // and the rows per strip must both be corrected to 40 by the time the file is finished.
    page.nRows = 40;
    const TiffBytes tiff = Written(page);
    EXPECT_EQ(tiff.Value(8, 257), 40u);
    EXPECT_EQ(tiff.Value(8, 278), 40u);
    const PnmImage decoded = PnmImage::Parse(CommandOutput({"tifftopnm", page.info.fileName}));
    EXPECT_EQ(decoded.height, 40u);
    // A row of 61 pixels takes 8 bytes, so the 40 rows written are the first 320 bytes.
    EXPECT_EQ(decoded.raster, Bytes(page.rows.begin(), page.rows.begin() + 40 * 8));
}

TEST(TiffWrite, RowsPastTheHeightAreNotWrittenAndTheEndBlockComesOnce) {
    CTempDir dir;
    const std::string strExact = dir.File("exact.tif");
    const PageToWrite exact = Page(strExact, FLT_TYPE_TIFF_G4_II, 1, 61, 100);
    Written(exact);
    PageToWrite more = Page(dir.File("more.tif"), FLT_TYPE_TIFF_G4_II, 1, 61, 100);
    // Comparing the two files at the end requires the pattern's first 100 rows to be the same for
    // heights of 100 and 120.
    more.rows = TiffPatternRows(1, 61, 120);
    FilterHandle h = FltOpenFile(&more.info);
    ASSERT_NE(h, nullptr);
    int32_t nDone = 0;
    // Surplus rows in a call are not an error: it returns FLT_OK and reports 100 rows done. Only a
    // call made once the page is full fails, with FLT_ERR_SEEK, and it must add nothing to the
    // file.
    EXPECT_EQ(FltWriteFile(h, more.rows.data(), 120, &nDone), FLT_OK);
    EXPECT_EQ(nDone, 100);
    EXPECT_EQ(FltWriteFile(h, more.rows.data(), 1, &nDone), FLT_ERR_SEEK);
    EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
    EXPECT_EQ(ReadBytes(more.info.fileName), ReadBytes(strExact));
    const Bytes file = ReadBytes(strExact);
    // The last four bytes are joined into one number, first byte highest. The end block has 24
    // bits and at most 7 zero bits follow it, so 31 bits are enough to hold both.
    const uint32_t nTail = (file[file.size() - 4] << 24) | (file[file.size() - 3] << 16) |
                           (file[file.size() - 2] << 8) | file[file.size() - 1];
    bool bEndsWithEofb = false; // two EOLs, then zero bits to the byte's end
    for (unsigned nPad = 0; nPad < 8; ++nPad) {
        // For each possible padding the low nPad bits must be zero and the 24 bits above them must
        // be the code 000000000001 twice, which is 0x001001.
        bEndsWithEofb |= (nTail & ((1u << nPad) - 1)) == 0 && ((nTail >> nPad) & 0xFFFFFF) == 0x001001;
    }
    EXPECT_TRUE(bEndsWithEofb);
}

// Round trips of every coding, both byte orders.
struct TripCase {
    // A std::string, unlike the names in the other case tables, because TripCases puts these
    // together at run time.
    std::string strName;
    int16_t nType;
    uint16_t nBits;
    uint32_t nWidth;
    bool bGreyRamp;
};

void PrintTo(const TripCase& c, std::ostream* os) {
    *os << c.strName;
}

class TiffWriteTrip : public testing::TestWithParam<TripCase> {};

// The reference decoder's raster of written rows: packed bits and grey as they are, else red, green, blue.
Bytes ExpectedRaster(const PageToWrite& page, bool bGrey) {
    // Palette indexes equal grey values only with the ramp from UseGreyRamp, so bGrey must be true
    // exactly when that was applied to the page.
    if (page.info.bitsPerPixel == 1 || bGrey) {
        return page.rows;
    }
    DeliveredImage image;
    image.info = page.info;
    image.rows = page.rows;
    return AsRgb(image);
}

TEST_P(TiffWriteTrip, ReferenceDecoderAndReaderGiveTheRowsBack) {
    const TripCase& c = GetParam();
    CTempDir dir;
    const std::string strPath = dir.File("trip.tif");
    PageToWrite page = Page(strPath, c.nType, c.nBits, c.nWidth, 13);
    if (c.bGreyRamp) {
        UseGreyRamp(page.info);
    }
    // The returned bytes are not needed here. The call writes the file and checks that opening and
    // closing succeeded.
    Written(page);
    const PnmImage decoded = PnmImage::Parse(CommandOutput({"tifftopnm", strPath}));
    EXPECT_EQ(decoded.width, c.nWidth);
    EXPECT_EQ(decoded.raster, ExpectedRaster(page, c.bGreyRamp));

    // The type requested is the same for every case, so the type code checked below comes from the
    // file.
    const DeliveredImage read = ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II);
    ASSERT_EQ(read.nCode, FLT_OK);
    EXPECT_EQ(read.info.typeCode, c.nType);
    EXPECT_EQ(read.info.dpi, 300);
    // Palette pages are compared by the colours they show, the remaining kinds by the delivered
    // bytes.
    if (c.nBits == 8 && !c.bGreyRamp) {
        EXPECT_EQ(AsRgb(read), ExpectedRaster(page, false));
    } else {
        EXPECT_EQ(read.rows, page.rows);
    }
}

// Builds 42 cases: ten bilevel codings at three widths, and four codings for each of grey, palette
// and RGB. The second list has only uncompressed and PackBits types, since T.6 and Huffman refuse
// deeper pages, as OpenRefusesBadRecordsAndLeavesNoFile shows.
std::vector<TripCase> TripCases() {
    std::vector<TripCase> cases;
    const auto add = [&](std::string strName, int16_t nType, uint16_t nBits, uint32_t nWidth, bool bGrey) {
        cases.push_back(TripCase{std::move(strName), nType, nBits, nWidth, bGrey});
    };
    const std::pair<const char*, int16_t> bilevel[] = {{"None", FLT_TYPE_TIFF_II},
                                                       {"NoneMM", FLT_TYPE_TIFF_MM},
                                                       {"PackBits", FLT_TYPE_TIFF_PACKBITS_II},
                                                       {"PackBitsMM", FLT_TYPE_TIFF_PACKBITS_MM},
                                                       {"Huffman", FLT_TYPE_TIFF_HUFFMAN_II},
                                                       {"HuffmanMM", FLT_TYPE_TIFF_HUFFMAN_MM},
                                                       {"T4", FLT_TYPE_TIFF_T4_II},
                                                       {"T4MM", FLT_TYPE_TIFF_T4_MM},
                                                       {"T6", FLT_TYPE_TIFF_G4_II},
                                                       {"T6MM", FLT_TYPE_TIFF_G4_MM}};
    for (const auto& [pszName, nType] : bilevel) {
        for (const uint32_t nWidth : {1u, 61u, 1728u}) {
            // The parts join into names such as BilevelT4MM61. googletest accepts only letters,
            // digits and underscores there and needs each name to be unique, so the width has to
            // be part of it.
            add(std::string("Bilevel") + pszName + std::to_string(nWidth), nType, 1, nWidth, false);
        }
    }
    const std::pair<const char*, int16_t> bytes[] = {{"None", FLT_TYPE_TIFF_II},
                                                     {"NoneMM", FLT_TYPE_TIFF_MM},
                                                     {"PackBits", FLT_TYPE_TIFF_PACKBITS_II},
                                                     {"PackBitsMM", FLT_TYPE_TIFF_PACKBITS_MM}};
    for (const auto& [pszName, nType] : bytes) {
        add(std::string("Grey") + pszName, nType, 8, 37, true);
        add(std::string("Palette") + pszName, nType, 8, 37, false);
        add(std::string("Rgb") + pszName, nType, 24, 37, false);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Codings, TiffWriteTrip, testing::ValuesIn(TripCases()),
                         [](const auto& info) { return info.param.strName; });

} // namespace
