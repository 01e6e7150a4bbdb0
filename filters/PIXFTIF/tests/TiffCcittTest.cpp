// CCITT pages coded here, wrapped by the TIFF builder: the reference decoder and this one must give
// back the rows; and the page ends that the coders write or meet early.

#include "filters/PIXFTIF/tests/TiffBuilder.h"
#include "filters/bilevel/CcittEncoder.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// One way of coding a page: what the encoder is told, and the Compression value and fill flag that
// the directory must state to match it.
struct Coding {
    const char* pszName;
    CcittCoding coding;
    uint16_t nCompression;
    bool bFillBits;
};

// Two tests pick T6 and T4 by their index, 0 and 1, so new entries belong at the end.
constexpr Coding kCodings[] = {
    {"T6", CcittCoding::t6, 4, false},
    {"T4", CcittCoding::t4, 3, false},
    {"T4WithFill", CcittCoding::t4, 3, true},
    {"ModifiedHuffman", CcittCoding::modifiedHuffman, 2, false},
};

// One encoder serves the whole page, since T6 codes each row against the one above it. Rows are
// whole bytes, so a width of 61 steps through the raster by 8 bytes.
Bytes Encoded(const Coding& coding, const PnmImage& image, bool bFinish = true) {
    CCcittEncoder encoder(coding.coding, image.width, coding.bFillBits);
    Bytes coded;
    const size_t nRowBytes = (size_t{image.width} + 7) / 8;
    for (uint32_t y = 0; y < image.height; ++y) {
        encoder.EncodeRow(image.raster.data() + y * nRowBytes, coded);
    }
    if (bFinish) {
        encoder.Finish(coded);
    }
    return coded;
}

// The size is passed separately from the coded bytes, so a page can claim more rows or fewer
// columns than were coded. Photometric 0 means that zero bits are white, as in PBM, so rows
// compare without inversion.
TiffDirectory CcittPage(const Coding& coding, uint32_t nWidth, uint32_t nHeight, Bytes coded) {
    std::vector<TiffField> fields{Short(259, {coding.nCompression}), Short(262, {0})};
    if (coding.nCompression == 3) {
        // T4Options, which goes only with compression 3: the value 4 announces fill bits before
        // the EOLs, and 0 means plain one-dimensional coding.
        fields.push_back(Long(292, coding.bFillBits ? 4 : 0));
    }
    return Image(nWidth, nHeight, 1, fields, std::move(coded));
}

// Short runs, then one long black run per row with lengths that need make-up codes.
PnmImage Sample(uint32_t nWidth) {
    PnmImage image = PatternImage('4', nWidth, 7);
    const uint32_t nRowBytes = (nWidth + 7) / 8;
    for (uint32_t y = 0; y < 10; ++y) {
        Bytes row(nRowBytes, 0);
        // The modulo lets a run have any length from 0 to the full width, and the minimum cuts it
        // off at the row's end. At width 1728, row 1 starts at 173 and is 1034 long, so it ends at
        // 1207. At width 5000, row 4 has a run of 4127, longer than the largest make-up code of
        // 2560.
        const uint32_t nStart = (y * 173) % nWidth;
        const uint32_t nEnd = std::min(nWidth, nStart + (y * 1031 + 3) % (nWidth + 1));
        for (uint32_t x = nStart; x < nEnd; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        image.raster.insert(image.raster.end(), row.begin(), row.end());
        ++image.height;
    }
    return image;
}

TEST(TiffCcitt, RowsCodedHereDecodeInTheReferenceAndHere) {
    CTempDir dir;
    for (const Coding& coding : kCodings) {
        // Widths 1 and 7 stay within a byte, and 61 needs no make-up codes. 1728 is a multiple of
        // 64, so a full-width run ends in a terminating code for zero; 2561 is one more than the
        // largest make-up code.
        for (const uint32_t nWidth : {1u, 7u, 61u, 1728u, 2561u, 5000u}) {
            const PnmImage image = Sample(nWidth);
            const std::string strPath = dir.File("coded.tif");
            WriteBytes(strPath, BuildTiff({CcittPage(coding, nWidth, image.height, Encoded(coding, image))}));
            EXPECT_EQ(PnmImage::Parse(CommandOutput({"tifftopnm", "-quiet", strPath})).raster, image.raster)
                << coding.pszName << " width " << nWidth;
            const DeliveredImage delivered = ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II);
            ASSERT_EQ(delivered.nCode, FLT_OK) << coding.pszName << " width " << nWidth;
            EXPECT_EQ(delivered.rows, image.raster) << coding.pszName << " width " << nWidth;
        }
    }
}

// Busy rows: stretches of whole white or black bytes between noise, so each row has many changes in
// both colours and the rows above differ in every mode. The bits past the width are set in the rows
// given to the encoder; they must not be coded.
TEST(TiffCcitt, BusyRowsCodedHereDecodeInTheReference) {
    CTempDir dir;
    std::mt19937 random(41);
    for (const uint32_t nWidth : {61u, 1728u, 2481u}) {
        const uint32_t nRowBytes = (nWidth + 7) / 8;
        // Asked for no rows, the pattern supplies just the kind and the width; the loop appends
        // the rows and counts them.
        PnmImage image = PatternImage('4', nWidth, 0);
        Bytes given;
        for (uint32_t y = 0; y < 40; ++y) {
            Bytes row(nRowBytes);
            for (uint32_t i = 0; i < nRowBytes;) {
                // Stretches are 1 to 9 bytes long, cut off at the end of the row.
                const uint32_t nStretch = std::min<uint32_t>(nRowBytes - i, 1 + random() % 9);
                const uint32_t nKind = random() % 3;
                for (uint32_t j = 0; j < nStretch; ++j, ++i) {
                    row[i] = nKind == 0 ? 0x00 : nKind == 1 ? 0xFF : static_cast<uint8_t>(random());
                }
            }
            // A mask of the unused low bits in the last byte: width 61 leaves 5 pixels there and
            // gives 0x07, 2481 leaves 1 and gives 0x7F. A multiple of 8 must shift by 8 to give 0;
            // a shift by 0 would mask the whole byte.
            const uint8_t nPadding = static_cast<uint8_t>(0xFF >> (nWidth % 8 == 0 ? 8 : nWidth % 8));
            // The order matters: the row goes into the expected image with its padding cleared,
            // and only then into the encoder's input with the padding set.
            row.back() &= static_cast<uint8_t>(~nPadding);
            image.raster.insert(image.raster.end(), row.begin(), row.end());
            row.back() |= nPadding;
            given.insert(given.end(), row.begin(), row.end());
            ++image.height;
        }
        PnmImage coded = image;
        coded.raster = given;
        for (const Coding& coding : kCodings) {
            const std::string strPath = dir.File("busy.tif");
            WriteBytes(strPath, BuildTiff({CcittPage(coding, nWidth, image.height, Encoded(coding, coded))}));
            EXPECT_EQ(PnmImage::Parse(CommandOutput({"tifftopnm", "-quiet", strPath})).raster, image.raster)
                << coding.pszName << " width " << nWidth;
        }
    }
}

TEST(TiffCcitt, RunsPastTheWidthAreCorrupt) {
    CTempDir dir;
    for (const Coding& coding : kCodings) {
        // Rows of twenty pixels, the last ten black, in a page that says nineteen.
        PnmImage image;
        image.kind = '4';
        image.width = 20;
        image.height = 1;
        // Pixels 10 to 19 are black, so the runs of 10 white and 10 black add up to 20, one more
        // than the page's width of 19.
        image.raster = {0x00, 0x3F, 0xF0};
        const std::string strPath = dir.File("overshoot.tif");
        WriteBytes(strPath, BuildTiff({CcittPage(coding, 19, 1, Encoded(coding, image))}));
        EXPECT_EQ(ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II).nCode, FLT_ERR_CORRUPT) << coding.pszName;
    }
}

TEST(TiffCcitt, SixEndsOfLineEndTheT4PageAndTheNextPageStillReads) {
    CTempDir dir;
    const Coding& t4 = kCodings[1];
    PnmImage first;
    first.kind = '4';
    first.width = 8;
    first.height = 1;
    first.raster = {0xF0};
    // One row, then the six EOLs of the page's end: the page says three rows.
    Bytes page1 = Encoded(t4, first);
    page1.insert(page1.end(), {0xFF, 0xFF}); // what follows the end is never read
    PnmImage second = Sample(8);
    const std::string strPath = dir.File("pages.tif");
    WriteBytes(strPath,
               BuildTiff({CcittPage(t4, 8, 3, page1), CcittPage(t4, 8, second.height, Encoded(t4, second))}));
    // Both pages are read through one handle, because the point is that the end met on page 1
    // leaves no state behind for page 2.
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_TIFF_II);
    FilterHandle h = FltOpenFile(&info);
    ASSERT_NE(h, nullptr);
    // Filled with 0xEE so that rows the reader leaves untouched cannot pass for white ones. At
    // eight pixels a row is one byte, so three rows need three bytes here, and page 2 needs as
    // many bytes as it has rows.
    Bytes rows(3, 0xEE);
    int32_t nDone = 0;
    EXPECT_EQ(FltReadFile(h, rows.data(), 3, &nDone), FLT_OK);
    EXPECT_EQ(nDone, 3);
    EXPECT_EQ(rows, (Bytes{0xF0, 0x00, 0x00})) << "rows after the end are white";
    ASSERT_EQ(FltNewPage(h, &info), FLT_OK);
    Bytes secondRows(second.height);
    EXPECT_EQ(FltReadFile(h, secondRows.data(), second.height, &nDone), FLT_OK);
    EXPECT_EQ(secondRows, second.raster) << "the end of page 1 does not end page 2";
    EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
}

TEST(TiffCcitt, EndOfFacsimileBlockEndsTheT6Page) {
    CTempDir dir;
    const Coding& t6 = kCodings[0];
    PnmImage first;
    first.kind = '4';
    first.width = 16;
    first.height = 1;
    first.raster = {0x0F, 0xF0};
    const std::string strPath = dir.File("short.tif");
    // One row is coded but the page claims four; the three missing rows must arrive as six zero
    // bytes, with no error.
    WriteBytes(strPath, BuildTiff({CcittPage(t6, 16, 4, Encoded(t6, first))}));
    const DeliveredImage image = ReadThroughFilters(strPath, 0, FLT_TYPE_TIFF_II);
    ASSERT_EQ(image.nCode, FLT_OK);
    EXPECT_EQ(image.rows, (Bytes{0x0F, 0xF0, 0, 0, 0, 0, 0, 0}));
}

} // namespace
