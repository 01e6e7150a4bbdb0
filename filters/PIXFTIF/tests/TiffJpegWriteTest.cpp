// Writing JPEG pages: where the directory puts the stream and its tables, and what the reference
// decoders make of the stream and of the page.

#include "filters/PIXFTIF/tests/TiffWriteHelpers.h"
#include "platform/tests/TempDir.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A single LONG fits into the entry's value field and is returned from there; a longer list lies
// elsewhere and the field holds its offset. Grey pages take the first way, with one table of each
// sort, and colour pages the second, with three. The tag must be present and of type LONG, as the
// type is not looked at.
std::vector<uint32_t> Longs(const TiffBytes& tiff, uint32_t nDirectory, uint16_t nTag) {
    const size_t nEntry = tiff.Entry(nDirectory, nTag);
    const uint32_t nCount = tiff.U32(nEntry + 4);
    if (nCount == 1) {
        return {tiff.U32(nEntry + 8)};
    }
    std::vector<uint32_t> values;
    for (uint32_t i = 0; i < nCount; ++i) {
        values.push_back(tiff.U32(tiff.U32(nEntry + 8) + 4 * i));
    }
    return values;
}

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The offsets follow from the sizes of the parts. The directory at 8 takes 2 + 27 * 12 + 4 bytes
// and ends at 338. Up to 396 come the values too long for their entries: 6 bytes of sample depths,
// 16 of resolutions and 36 for three lists of three table offsets. The JPEG stream starts there.
TEST(TiffJpegWrite, ColourPageLayoutAndDecoding) {
    CTempDir dir;
    const std::string strPath = dir.File("colour.tif");
    PageToWrite page = Page(strPath, FLT_TYPE_TIFF_JPEG_II, 24, 45, 100);
    // The record still announces 100 rows, so both the directory and the frame header have to take
    // the count from the rows that arrived.
    page.nRows = 37; // the frame's height is the rows written
    std::strcpy(page.info.make, "Maker");
    std::strcpy(page.info.model, "Model");
    std::strcpy(page.info.software, "Suite");
    const PagesOutcome outcome = WriteTiffPages({page});
    ASSERT_EQ(outcome.nOpen, FLT_OK);
    ASSERT_EQ(outcome.nClose, FLT_OK);
    const TiffBytes tiff{ReadBytes(strPath)};
    EXPECT_EQ(tiff.U16(8), 27u);
    EXPECT_EQ(tiff.Value(8, 259), 6u);
    EXPECT_EQ(tiff.Value(8, 262), 2u);
    EXPECT_EQ(tiff.Value(8, 512), 1u);
    EXPECT_EQ(tiff.Value(8, 513), 396u);
    // Tag 519 names the 64 table bytes, not the segment: the DQT marker at 516, its length and the
    // table number take 5 bytes, giving 521. The next table is 64 + 5 bytes on, at 590. Both
    // chroma components share it.
    EXPECT_EQ(Longs(tiff, 8, 519), (std::vector<uint32_t>{521, 590, 590}));
    // DC tables have 16 counts and 12 symbols: 590 + 64 + 5 = 659, then 659 + 28 + 5 = 692.
    EXPECT_EQ(Longs(tiff, 8, 520), (std::vector<uint32_t>{659, 692, 692}));
    // AC tables have 16 counts and 162 symbols: 692 + 28 + 5 = 725, then 725 + 178 + 5 = 908.
    EXPECT_EQ(Longs(tiff, 8, 521), (std::vector<uint32_t>{725, 908, 908}));
    // The last table ends at 1086, and a frame header of three components takes 19 bytes. The
    // strip begins with the scan header, not with the entropy-coded data behind it.
    EXPECT_EQ(tiff.Value(8, 273), 1105u);
    EXPECT_EQ((Bytes(tiff.file.begin() + 1105, tiff.file.begin() + 1107)), (Bytes{0xFF, 0xDA}));
    EXPECT_EQ((Bytes(tiff.file.begin() + 516, tiff.file.begin() + 518)), (Bytes{0xFF, 0xDB}));
    EXPECT_EQ(tiff.Value(8, 279), tiff.file.size() - 1105);
    // 420 lies between the stream's start at 396 and its first table segment at 516, so the text
    // is part of the JPEG stream and the directory merely points into it.
    EXPECT_EQ(tiff.U32(tiff.Entry(8, 271) + 8), 420u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tiff.file[420]), 5), "Maker");
    // Read up to its terminating zero, which has to be in the file.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tiff.file[tiff.U32(tiff.Entry(8, 272) + 8)])),
              "Model");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tiff.file[tiff.U32(tiff.Entry(8, 305) + 8)])),
              "Suite");
    EXPECT_EQ(tiff.Value(8, 257), 37u);

    const std::string strInfo = Text(CommandOutput({"tiffinfo", strPath}, {.m_bErrorsInOutput = true}));
    EXPECT_NE(strInfo.find("Old-style JPEG"), std::string::npos) << strInfo;
    const std::string strStream = dir.File("stream.jpg");
    WriteBytes(strStream, StreamOf(tiff, 8));
    // The stream by itself and the page as a TIFF reader sees it must give the same pixels,
    // exactly and not just within one level.
    const PnmImage reference =
        PnmImage::Parse(CommandOutput({"djpeg", "-dct", "int", "-nosmooth", "-pnm", strStream}));
    EXPECT_EQ(reference.width, 45u);
    EXPECT_EQ(reference.height, 37u);
    const std::string strRgba = dir.File("rgba.tif");
    // "-n" drops the alpha channel and "-c none" leaves the result uncompressed, so tifftopnm gets
    // plain RGB.
    CommandOutput({"tiff2rgba", "-c", "none", "-n", strPath, strRgba});
    const PnmImage decoded = PnmImage::Parse(CommandOutput({"tifftopnm", strRgba}));
    EXPECT_EQ(decoded.raster, reference.raster);
}

TEST(TiffJpegWrite, GreyPagesKeepTheirDistancesFromTheirDirectory) {
    CTempDir dir;
    const std::string strPath = dir.File("grey.tif");
    std::vector<PageToWrite> pages{Page(strPath, FLT_TYPE_TIFF_JPEG_MULTI_MM, 8, 33, 17),
                                   Page(strPath, FLT_TYPE_TIFF_JPEG_MULTI_MM, 8, 20, 9)};
    for (PageToWrite& page : pages) {
        for (int i = 0; i < 256; ++i) {
            // Index 0 becomes level 255 and index 255 level 0. Equal red, green and blue in each
            // entry are enough for a one-component page, which tag 262 shows below with the value
            // 1.
            const auto v = static_cast<uint8_t>(255 - i); // grey, though not the ramp
            page.info.palette[i] = FilterRgbQuad{v, v, v, 0};
        }
    }
    pages[1].info.dpi = 150;
    const PagesOutcome outcome = WriteTiffPages(pages);
    EXPECT_EQ(outcome.newPageCodes, (std::vector<int32_t>{FLT_OK}));
    ASSERT_EQ(outcome.nClose, FLT_OK);
    const TiffBytes tiff{ReadBytes(strPath)};
    const uint32_t nSecond = tiff.Next(8);
    ASSERT_NE(nSecond, 0u);
    EXPECT_EQ(nSecond % 2, 0u);
    // Both pages are checked with the same distances from their own directory, so nothing may be
    // computed as if the directory were at 8.
    for (const uint32_t d : {8u, nSecond}) {
        EXPECT_EQ(tiff.U16(d), 27u);
        EXPECT_EQ(tiff.Value(d, 262), 1u);
        // A grey page has 16 bytes of resolutions behind its 330-byte directory and no lists, as
        // each table offset fits its entry: 330 + 16 = 346. From there on the steps are those of
        // the colour page, up to a frame header of 13 bytes: 573 + 178 + 13 = 764.
        EXPECT_EQ(tiff.Value(d, 513), d + 346);
        EXPECT_EQ(tiff.Value(d, 273), d + 764);
        EXPECT_EQ(Longs(tiff, d, 519), (std::vector<uint32_t>{d + 471}));
        EXPECT_EQ(Longs(tiff, d, 520), (std::vector<uint32_t>{d + 540}));
        EXPECT_EQ(Longs(tiff, d, 521), (std::vector<uint32_t>{d + 573}));
        // PageNumber holds two SHORTs in its value field, the page at +8 and the total at +10. The
        // first page was written before the second was announced, so its total has to be filled in
        // later.
        EXPECT_EQ(tiff.U16(tiff.Entry(d, 297) + 10), 2u);
    }
    const uint32_t nFirstEnd = tiff.Value(8, 273) + tiff.Value(8, 279);
    // Directories start at even offsets: after an odd end one fill byte follows, after an even end
    // none.
    EXPECT_EQ(nSecond, nFirstEnd + nFirstEnd % 2);
    for (const auto& [d, nPage] : {std::pair{8u, 0}, std::pair{nSecond, 1}}) {
        const std::string strStream = dir.File("stream.jpg");
        WriteBytes(strStream, StreamOf(tiff, d));
        const PnmImage reference =
            PnmImage::Parse(CommandOutput({"djpeg", "-dct", "int", "-nosmooth", "-pnm", strStream}));
        // The reference tools copy no page of this form: page 2 is judged by ImageMagick.
        PnmImage decoded = PnmImage::Parse(
            CommandOutput(nPage == 0 ? std::vector<std::string>{"tifftopnm", strPath}
                                     : std::vector<std::string>{"convert", strPath + "[1]", "pgm:-"}));
        // Grey takes one byte per pixel, so page 1 keeps 33 * 17 = 561 bytes. The minimum stops
        // resize from filling up a raster that is too short, which would hide the shortage.
        decoded.raster.resize(std::min<size_t>(
            decoded.raster.size(), size_t{decoded.width} * decoded.height)); // tifftopnm writes every page
        EXPECT_EQ(decoded.kind, '5');
        EXPECT_EQ(decoded.raster, reference.raster) << "page " << nPage + 1;
        EXPECT_EQ(reference.width, pages[nPage].info.width);
    }
    const std::string strInfo = Text(CommandOutput({"tiffinfo", strPath}, {.m_bErrorsInOutput = true}));
    EXPECT_NE(strInfo.find("Resolution: 300, 300 pixels/inch"), std::string::npos) << strInfo;
    EXPECT_NE(strInfo.find("Resolution: 150, 150 pixels/inch"), std::string::npos) << strInfo;
}

// As the import describes and opens a file: the whole record, page 1, no flags, the plain TIFF code.
TEST(TiffJpegWrite, AWrittenColourPageIsDescribedAsJpeg) {
    CTempDir dir;
    const std::string strPath = dir.File("described.tif");
    PageToWrite page = Page(strPath, FLT_TYPE_TIFF_JPEG_II, 8, 24, 16); // a colour palette: three components
    page.info.dpi = 200;
    ASSERT_EQ(WriteTiffPages({page}).nClose, FLT_OK);
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_TIFF_MM);
    ASSERT_EQ(info.size, 1422u);
    ASSERT_EQ(FltGetFileInfo(&info), FLT_OK);
    EXPECT_EQ(info.typeCode, FLT_TYPE_TIFF_JPEG_II);
    // Written from 8-bit rows, but read back as 24 bits: the stream holds three components and no
    // palette.
    EXPECT_EQ(info.bitsPerPixel, 24);
    EXPECT_EQ(info.dpi, 200);
    EXPECT_EQ(info.width, 24u);
    EXPECT_EQ(info.height, 16u);

    // A fresh record, so that the open cannot lean on what FltGetFileInfo filled in above.
    FilterFileInfo opened = MakeRecord(strPath, FLT_TYPE_TIFF_MM);
    FilterHandle h = FltOpenFile(&opened);
    ASSERT_NE(h, nullptr) << opened.error;
    EXPECT_EQ(opened.typeCode, FLT_TYPE_TIFF_JPEG_II);
    EXPECT_EQ(opened.bitsPerPixel, 24);
    EXPECT_EQ(opened.dpi, 200);
    Bytes rows(3 * 24 * 16);
    int32_t nDone = 0;
    EXPECT_EQ(FltReadFile(h, rows.data(), 16, &nDone), FLT_OK);
    EXPECT_EQ(nDone, 16);
    EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
}

// The only page stays even without rows; its empty image is then refused by readers.
TEST(TiffJpegWrite, APageWithoutRowsStillEndsItsStream) {
    CTempDir dir;
    const std::string strPath = dir.File("empty.tif");
    PageToWrite page = Page(strPath, FLT_TYPE_TIFF_JPEG_MM, 24, 24, 16);
    page.nRows = 0;
    ASSERT_EQ(WriteTiffPages({page}).nClose, FLT_OK);
    const TiffBytes tiff{ReadBytes(strPath)};
    EXPECT_EQ(tiff.Value(8, 257), 0u);
    const Bytes stream = StreamOf(tiff, 8);
    // Guards the step back by two bytes from the end in the next check.
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ((Bytes(stream.end() - 2, stream.end())), (Bytes{0xFF, 0xD9}));
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_TIFF_MM);
    EXPECT_EQ(FltGetFileInfo(&info), FLT_ERR_FORMAT);
}

TEST(TiffJpegWrite, RefusesBilevelRowsAndQualitiesOutOfRange) {
    CTempDir dir;
    // Each pair spoils one thing: a depth of 1 with a valid quality, then qualities just below 1
    // and just above 100 with valid depths.
    for (const auto& [nBits, nQuality] :
         {std::pair{uint16_t{1}, 75}, std::pair{uint16_t{24}, 0}, std::pair{uint16_t{8}, 101}}) {
        FilterFileInfo info = TiffWriteRecord(dir.File("refused.tif"), FLT_TYPE_TIFF_JPEG_II, nBits, 8, 8);
        info.jpegQuality = nQuality;
        EXPECT_EQ(FltOpenFile(&info), nullptr);
        EXPECT_EQ(info.error, FLT_ERR_PARAM) << nBits << " bits, quality " << nQuality;
        // The refusal must come before the file is created, or an empty file would stay behind.
        EXPECT_TRUE(dir.Names().empty());
    }
}

} // namespace
