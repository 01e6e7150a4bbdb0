// Writing multipage TIFF files: the chain of directories, the page totals, pages left empty, and the
// pages that FltNewPage refuses.

#include "filters/PIXFTIF/tests/TiffWriteHelpers.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The directory offsets of a file's chain.
std::vector<uint32_t> Chain(const TiffBytes& tiff) {
    std::vector<uint32_t> chain;
    // Starts at the offset in the header and follows the links to the zero that ends them. The
    // limit of 100 stops a chain that loops back on itself, so a bad file fails a check and does
    // not hang the test.
    for (uint32_t nAt = tiff.U32(4); nAt != 0 && chain.size() < 100; nAt = tiff.Next(nAt)) {
        chain.push_back(nAt);
    }
    return chain;
}

// One page of a file through the reader here.
DeliveredImage ReadPage(const std::string& strPath, uint16_t nPage) {
    // The result code comes from the open if that fails, with no rows, and otherwise from the
    // read. Pages count from 1 here, and the number must be in the record before the open.
    DeliveredImage image;
    image.info = MakeRecord(strPath, FLT_TYPE_TIFF_II);
    image.info.page = nPage;
    FilterHandle h = FltOpenFile(&image.info);
    if (h == nullptr) {
        image.nCode = image.info.error;
        return image;
    }
    // The size can be worked out only now, as the open has filled in the page's depth, width and
    // height. A bilevel row of 47 pixels takes (47 + 7) / 8 = 6 bytes.
    image.rows.resize((size_t{image.info.bitsPerPixel} * image.info.width + 7) / 8 * image.info.height);
    image.nCode = FltReadFile(h, image.rows.data(), image.info.height, &image.nDone);
    FltCloseFile(h, 1);
    return image;
}

TEST(TiffMultipageWrite, ThreePackBitsPagesAsTheReferenceToolsSeeThem) {
    CTempDir dir;
    const std::string strPath = dir.File("three.tif");
    std::vector<PageToWrite> pages;
    for (uint32_t i = 0; i < 3; ++i) {
        // The widths 40, 47 and 54 leave 0, 1 and 2 unused bits in the last byte of a row, and the
        // heights are 9, 10 and 11, so no page can be mistaken for another.
        pages.push_back(Page(strPath, FLT_TYPE_TIFF_PACKBITS_MULTI_II, 1, 40 + 7 * i, 9 + i));
    }
    const PagesOutcome outcome = WriteTiffPages(pages);
    ASSERT_EQ(outcome.nOpen, FLT_OK);
    EXPECT_EQ(outcome.newPageCodes, (std::vector<int32_t>{FLT_OK, FLT_OK}));
    EXPECT_EQ(outcome.nClose, FLT_OK);
    // FltNewPage numbers pages from 1, so the first call reports 2. The file's own PageNumber
    // entries, checked next, count from 0 and carry the total behind the number.
    EXPECT_EQ(outcome.newPageNumbers, (std::vector<uint16_t>{2, 3}));

    const Bytes dump = CommandOutput({"tiffdump", strPath});
    const std::string strDump(dump.begin(), dump.end());
    for (const char* pszExpected : {"PageNumber (297) SHORT (3) 2<0 3>", "PageNumber (297) SHORT (3) 2<1 3>",
                                    "PageNumber (297) SHORT (3) 2<2 3>"}) {
        EXPECT_NE(strDump.find(pszExpected), std::string::npos) << pszExpected;
    }
    size_t nCompressions = 0;
    size_t nSubfileTypes = 0;
    // Counts the matches by searching again from one character behind the last hit.
    for (size_t nAt = 0;
         (nAt = strDump.find("Compression (259) SHORT (3) 1<32773>", nAt)) != std::string::npos; ++nAt) {
        ++nCompressions;
    }
    for (size_t nAt = 0; (nAt = strDump.find("SubFileType (254) LONG (4) 1<2>", nAt)) != std::string::npos;
         ++nAt) {
        ++nSubfileTypes;
    }
    EXPECT_EQ(nCompressions, 3u);
    EXPECT_EQ(nSubfileTypes, 3u);
    // Pages of a multipage code are marked by tag 254 with the value 2 and do without the older
    // tag 255.
    EXPECT_EQ(strDump.find("(255)"), std::string::npos);
    // "-D" has tiffinfo decompress the image data as well, so damaged strips are reported and not
    // only bad directories.
    const Bytes info = CommandOutput({"tiffinfo", "-D", strPath}, {.m_bErrorsInOutput = true});
    EXPECT_EQ(std::string(info.begin(), info.end()).find("Error"), std::string::npos);

    for (uint32_t i = 0; i < 3; ++i) {
        const std::string strPage = dir.File("page.tif");
        // tiffcp counts directories from 0 and ReadPage from 1, hence i here and i + 1 below.
        CommandOutput({"tiffcp", strPath + "," + std::to_string(i), strPage});
        const PnmImage decoded = PnmImage::Parse(CommandOutput({"tifftopnm", strPage}));
        EXPECT_EQ(decoded.width, pages[i].info.width);
        EXPECT_EQ(decoded.raster, pages[i].rows) << "page " << i + 1;
        const DeliveredImage read = ReadPage(strPath, static_cast<uint16_t>(i + 1));
        EXPECT_EQ(read.nCode, FLT_OK);
        EXPECT_EQ(read.info.pageCount, 3);
        EXPECT_EQ(read.rows, pages[i].rows) << "page " << i + 1;
    }
}

TEST(TiffMultipageWrite, PagesWithoutRowsAreLeftOutWhereverTheyStand) {
    CTempDir dir;
    const std::string strPath = dir.File("gaps.tif");
    // Odd strip lengths, so that each next directory sits behind a fill byte.
    std::vector<PageToWrite> pages{
        Page(strPath, FLT_TYPE_TIFF_MULTI_MM, 8, 7, 3), Page(strPath, FLT_TYPE_TIFF_MULTI_MM, 1, 30, 5),
        Page(strPath, FLT_TYPE_TIFF_G4_MULTI_MM, 1, 61, 6), Page(strPath, FLT_TYPE_TIFF_MULTI_MM, 24, 5, 5)};
    // The strip of this page is expected at 354, straight behind the directory and its
    // resolutions. That leaves no room for a colour map, so the palette has to be the grey ramp.
    UseGreyRamp(pages[0].info);
    // The records stay valid, so FltNewPage accepts these pages; what makes them empty is that no
    // row follows. One stands in the middle and one at the end, as the two are dropped at
    // different moments: on the next page and on closing.
    pages[1].nRows = 0;
    pages[3].nRows = 0;
    const PagesOutcome outcome = WriteTiffPages(pages);
    EXPECT_EQ(outcome.newPageCodes, (std::vector<int32_t>{FLT_OK, FLT_OK, FLT_OK}));
    ASSERT_EQ(outcome.nClose, FLT_OK);
    EXPECT_EQ(outcome.newPageNumbers, (std::vector<uint16_t>{2, 2, 3}))
        << "the third page takes the empty second one's place";

    const TiffBytes tiff{ReadBytes(strPath)};
    const std::vector<uint32_t> chain = Chain(tiff);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[1] % 2, 0u);
    // The first strip starts at 354 and has 3 rows of 7 bytes, an odd 21, so one fill byte brings
    // the second directory to 376.
    EXPECT_EQ(chain[1], 354 + 7 * 3 + 1);
    // The totals count the pages that stayed, 2, and not the 4 that were announced. The G4 page is
    // number 1 counted from 0, although it was handed over third.
    EXPECT_EQ(tiff.U16(tiff.Entry(chain[0], 297) + 10), 2u);
    EXPECT_EQ(tiff.U16(tiff.Entry(chain[1], 297) + 8), 1u);
    EXPECT_EQ(tiff.U16(tiff.Entry(chain[1], 297) + 10), 2u);
    // With its directory at 8 this page's strip would start at 366. The distance of 358 bytes has
    // to hold at the new place too.
    EXPECT_EQ(tiff.Value(chain[1], 273), chain[1] + 366 - 8);
    const uint32_t nEnd = tiff.Value(chain[1], 273) + tiff.Value(chain[1], 279);
    EXPECT_EQ(tiff.file.size(), nEnd + nEnd % 2) << "nothing of the empty last page stays";
    EXPECT_EQ(ReadPage(strPath, 1).rows, pages[0].rows);
    EXPECT_EQ(ReadPage(strPath, 2).rows, pages[2].rows);
    // A page beyond the two that were kept is an error of the caller, not of the file.
    EXPECT_EQ(ReadPage(strPath, 3).nCode, FLT_ERR_PARAM);
}

TEST(TiffMultipageWrite, MixedCodesEndTheChain) {
    CTempDir dir;
    const std::string strPath = dir.File("mixed.tif");
    // The compression and depth may change from page to page. A single-page code is accepted as a
    // next page as well, but then it is the last.
    const PagesOutcome outcome = WriteTiffPages({Page(strPath, FLT_TYPE_TIFF_MULTI_II, 1, 33, 4),
                                                 Page(strPath, FLT_TYPE_TIFF_G4_MULTI_II, 1, 61, 5),
                                                 Page(strPath, FLT_TYPE_TIFF_PACKBITS_II, 24, 9, 2)});
    EXPECT_EQ(outcome.newPageCodes, (std::vector<int32_t>{FLT_OK, FLT_OK}));
    ASSERT_EQ(outcome.nClose, FLT_OK);
    const TiffBytes tiff{ReadBytes(strPath)};
    const std::vector<uint32_t> chain = Chain(tiff);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(tiff.Next(chain[2]), 0u);
    EXPECT_EQ(tiff.Entry(chain[2], 297), std::string::npos) << "a single-page code records no PageNumber";
    // Without a page number, the page is marked by tag 255 with the value 1, a full-size image.
    EXPECT_EQ(tiff.Value(chain[2], 255), 1u);
    // The total still includes the last page, although that page records none itself.
    EXPECT_EQ(tiff.U16(tiff.Entry(chain[1], 297) + 10), 3u);
    const Bytes info = CommandOutput({"tiffinfo", strPath}, {.m_bErrorsInOutput = true});
    const std::string strInfo(info.begin(), info.end());
    size_t nDirectories = 0;
    for (size_t nAt = 0; (nAt = strInfo.find("TIFF Directory at offset", nAt)) != std::string::npos; ++nAt) {
        ++nDirectories;
    }
    EXPECT_EQ(nDirectories, 3u);
    EXPECT_EQ(strInfo.find("Error"), std::string::npos);
}

TEST(TiffMultipageWrite, RefusedNextPagesLeaveTheOpenPageWhole) {
    CTempDir dir;
    const std::string strPath = dir.File("refused.tif");
    PageToWrite first = Page(strPath, FLT_TYPE_TIFF_T4_MULTI_II, 1, 61, 8);
    FilterHandle h = FltOpenFile(&first.info);
    ASSERT_NE(h, nullptr);
    int32_t nDone = 0;
    // Half of the 8 rows go in before the refusals and half after them, so a refusal that ended
    // the page or disturbed its coder would spoil the rows read back.
    ASSERT_EQ(FltWriteFile(h, first.rows.data(), 4, &nDone), FLT_OK);
    struct Refusal {
        const char* pszName;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(FilterFileInfo&);
        int32_t nCode;
    };
    // Each case breaks one property of a record that would otherwise be accepted, so the code can
    // only stem from that. The height of 70000 is above 65535, the most that the 16-bit field of a
    // JPEG frame header can hold.
    const Refusal refusals[] = {
        {"other byte order", [](FilterFileInfo& next) { next.typeCode = FLT_TYPE_TIFF_MULTI_MM; },
         FLT_ERR_PARAM},
        {"not a TIFF code", [](FilterFileInfo& next) { next.typeCode = FLT_TYPE_PCX; }, FLT_ERR_PARAM},
        {"other flags", [](FilterFileInfo& next) { next.flags |= FLT_FLAG_BOTTOM_UP; }, FLT_ERR_PARAM},
        {"no width", [](FilterFileInfo& next) { next.width = 0; }, FLT_ERR_PARAM},
        {"negative dpi", [](FilterFileInfo& next) { next.dpi = -1; }, FLT_ERR_PARAM},
        {"JPEG too high",
         [](FilterFileInfo& next) {
             next.typeCode = FLT_TYPE_TIFF_JPEG_MULTI_II;
             next.height = 70000;
         },
         FLT_ERR_JPEG_SIZE},
        {"two bits", [](FilterFileInfo& next) { next.bitsPerPixel = 2; }, FLT_ERR_UNSUPPORTED},
        {"grey T.4", [](FilterFileInfo& next) { next.bitsPerPixel = 8; }, FLT_ERR_UNSUPPORTED},
    };
    for (const Refusal& refusal : refusals) {
        // Made anew for each case, so no spoiled field carries over to the next.
        FilterFileInfo next = TiffWriteRecord(strPath, FLT_TYPE_TIFF_T4_MULTI_II, 1, 20, 3);
        refusal.spoil(next);
        EXPECT_EQ(FltNewPage(h, &next), refusal.nCode) << refusal.pszName;
        // The code has to be in the record as well as in the return value.
        EXPECT_EQ(next.error, refusal.nCode) << refusal.pszName;
    }
    // A row of 61 pixels takes 8 bytes, so 4 * 8 skips the four rows already written.
    ASSERT_EQ(FltWriteFile(h, first.rows.data() + 4 * 8, 4, &nDone), FLT_OK);
    EXPECT_EQ(nDone, 4);
    ASSERT_EQ(FltCloseFile(h, 1), FLT_OK);
    const DeliveredImage read = ReadPage(strPath, 1);
    // None of the refused pages may have been added to the total.
    EXPECT_EQ(read.info.pageCount, 1);
    EXPECT_EQ(read.rows, first.rows);
}

TEST(TiffMultipageWrite, ASinglePageCodeTakesNoNextPage) {
    CTempDir dir;
    const std::string strPath = dir.File("single.tif");
    // The pages are alike, so what betrays rows of the second page in the first is the count: the
    // height would be 16 and not 8.
    PageToWrite first = Page(strPath, FLT_TYPE_TIFF_G4_II, 1, 61, 8);
    PageToWrite second = Page(strPath, FLT_TYPE_TIFF_G4_II, 1, 61, 8);
    const PagesOutcome outcome = WriteTiffPages({first, second});
    EXPECT_EQ(outcome.newPageCodes, (std::vector<int32_t>{FLT_ERR_PARAM}));
    ASSERT_EQ(outcome.nClose, FLT_OK);
    const TiffBytes tiff{ReadBytes(strPath)};
    // One directory, at 8 behind the header, with no link to another.
    EXPECT_EQ(Chain(tiff), (std::vector<uint32_t>{8}));
    EXPECT_EQ(tiff.Value(8, 257), 8u) << "the second page's rows did not go into the first";
    EXPECT_EQ(ReadPage(strPath, 1).rows, first.rows);
}

} // namespace
