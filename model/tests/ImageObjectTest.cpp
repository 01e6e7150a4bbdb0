/*
 * Checks that image objects come back unchanged from the object file, that records the reader
 * cannot take end in an exception, and that copying and plotting keep their rules. The fixture's
 * Save and Load pass through one temporary file, and Save returns its bytes, so a test can compare
 * them, damage them or load them again. Where a record has to be odd in one chosen place,
 * PixelBlock and ImageRecord build its bytes by hand. Loading also depends on the global abort
 * flag, which the fixture resets after each test.
 */
#include "model/ImageObject.h"

#include "common/FileException.h"
#include "common/NotSupportedException.h"
#include "common/UserAbort.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/tests/ImageFixtures.h"
#include "model/tests/RecordBytes.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/MemoryByteSink.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Takes over the picture. Height 10, resolution 400 and mode value 3 are the numbers the round
// trip test expects after loading, so they have to change together.
std::unique_ptr<CImageObject> ImageObjectOf(std::unique_ptr<CRasterImage> pImage, double x, double y) {
    auto pObject = std::make_unique<CImageObject>();
    pObject->m_ptPosition = {x, y};
    pObject->m_dWidth = 20.0;
    pObject->m_dHeight = 10.0;
    pObject->m_nResolution = 400;
    pObject->m_nModeValue = 3;
    pObject->m_ptFrame = {CPointD{x, y}, CPointD{x + 20, y}, CPointD{x + 20, y + 10}, CPointD{x, y + 10}};
    pObject->m_pImage = std::move(pImage);
    return pObject;
}

class ImageObjectTest : public ::testing::Test {
protected:
    // The flag is global and outlives a test; left at 1 it would make the loads of later tests
    // throw.
    void TearDown() override { g_bUserAbort = 0; }

    std::vector<uint8_t> Save(const CDrawPage& page) {
        CDocFile file;
        EXPECT_TRUE(file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        page.WriteObjects(file, m_progress);
        // Closed before the bytes are read back, so nothing still buffered is missing from them.
        file.Close();
        return ReadFileBytes(m_strPath);
    }
    // Exceptions from ReadObjects pass through to the caller; the tests with bad records rely on
    // that.
    void Load(const std::vector<uint8_t>& bytes, CDrawPage& page) {
        WriteFileBytes(m_strPath, bytes);
        CDocFile file;
        ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeRead));
        page.ReadObjects(file, m_progress);
    }

    // Has to stand before m_strPath, because members are initialised in the order of their
    // declaration and the path is made from the directory.
    CTempDir m_dir;
    const std::string m_strPath = m_dir.File("objects.bin");
    CHeadlessProgressSink m_progress;
};

// Every kind the reader picks: 1-bit 13 wide (tail bits set in the source), both grey ramps, a
// palette, and a colour picture of several cells carrying a polyline outline.
void FillPage(CDrawPage& page) {
    const std::vector<uint8_t> mono = MonoPalette();
    page.m_objects.push_back(
        ImageObjectOf(MakeImage(std::make_unique<CMonoImage>(), 13, 3, mono.data(),
                                [](int32_t y, int32_t k) { return uint8_t(k < 2 ? 0xFF - y : 0); }),
                      0, 0));
    // The order matters: with the 1-bit picture before and the colour one after, it matches the
    // list of names in the round trip test.
    for (int nKind : {0, 1, 2}) {
        const std::vector<uint8_t> palette = Palette(nKind);
        // One branch is converted to the base pointer because the conditional operator finds no
        // common type for unique_ptrs of two sibling classes.
        std::unique_ptr<CRasterImage> pKind =
            nKind == 2 ? std::unique_ptr<CRasterImage>(std::make_unique<CPaletteImage>())
                       : std::make_unique<CGrayImage>();
        page.m_objects.push_back(
            ImageObjectOf(MakeImage(std::move(pKind), 5, 4, palette.data(),
                                    [](int32_t y, int32_t k) { return uint8_t(y * 40 + k); }),
                          10.0 * nKind, 5));
    }
    // Each row's pattern is 3 higher than that of the row above, modulo 251, so rows swapped with
    // their neighbours do not compare equal.
    auto pColour = ImageObjectOf(MakeImage(std::make_unique<CColorImage>(), 1100, 700, nullptr,
                                           [](int32_t y, int32_t k) { return uint8_t((y * 3 + k) % 251); }),
                                 40, 40);
    auto pOutline = std::make_unique<CPolylineObject>();
    pOutline->m_nFlags = 1;
    pOutline->m_vertices = {{40, 40, 0, 0, 0}, {60, 40, 0, 0, 0}, {50, 50, 0, 0, 0}};
    pColour->m_pTraceResult = std::move(pOutline);
    page.m_objects.push_back(std::move(pColour));
}

TEST_F(ImageObjectTest, EveryKindRoundTripsPixelExactAndSavesAgainByteForByte) {
    CDrawPage page;
    FillPage(page);
    const std::vector<uint8_t> first = Save(page);
    CDrawPage loaded;
    Load(first, loaded);
    ASSERT_EQ(loaded.m_objects.size(), page.m_objects.size());
    const char* kinds[] = {"mono", "grey", "descending grey", "palette", "colour"};
    for (size_t i = 0; i < loaded.m_objects.size(); ++i) {
        auto& original = dynamic_cast<CImageObject&>(*page.m_objects[i]);
        auto* pImage = dynamic_cast<CImageObject*>(loaded.m_objects[i].get());
        ASSERT_NE(pImage, nullptr) << kinds[i];
        ASSERT_NE(pImage->m_pImage, nullptr) << kinds[i];
        EXPECT_EQ(pImage->m_ptPosition.x, original.m_ptPosition.x);
        EXPECT_EQ(pImage->m_dHeight, 10.0);
        EXPECT_EQ(pImage->m_nResolution, 400);
        EXPECT_EQ(pImage->m_nModeValue, 3);
        EXPECT_EQ(pImage->m_pImage->GetPixelKind(), original.m_pImage->GetPixelKind()) << kinds[i];
        // The reader has to arrive at the same class as well as the same pixel kind: CGrayImage
        // for both grey ramps, CPaletteImage for the colour ramp.
        EXPECT_EQ(typeid(*pImage->m_pImage), typeid(*original.m_pImage)) << kinds[i];
        PixelRows expected = RowsOf(*original.m_pImage);
        // Only the 1-bit picture was made with bits past its width. Its second byte holds 5 pixels
        // and 3 spare bits, so 0xFE in row 1 is expected back as 0xF8.
        if (i == 0)
            for (auto& row : expected)
                row[1] &= 0xF8; // the 3 bits past pixel 13 are stored as 0
        EXPECT_EQ(RowsOf(*pImage->m_pImage), expected) << kinds[i];
    }
    auto& colour = dynamic_cast<CImageObject&>(*loaded.m_objects.back());
    ASSERT_NE(colour.m_pTraceResult, nullptr);
    EXPECT_EQ(dynamic_cast<CPolylineObject&>(*colour.m_pTraceResult).m_vertices.size(), 3u);
    // The second save starts from the loaded objects, so a field lost or altered by reading would
    // show here even if no check above names it.
    EXPECT_EQ(Save(loaded), first);
}

TEST_F(ImageObjectTest, MonoRowsAreStoredInWholeWordsWithTheTailMasked) {
    CDrawPage page;
    const std::vector<uint8_t> mono = MonoPalette();
    page.m_objects.push_back(ImageObjectOf(MakeImage(std::make_unique<CMonoImage>(), 13, 2, mono.data(),
                                                     [](int32_t, int32_t) { return uint8_t(0xFF); }),
                                           0, 0));
    const std::vector<uint8_t> bytes = Save(page);
    // The block: width 13, height 2, 1 bit, 2 entries, then two rows of 4 bytes.
    const std::vector<uint8_t> block{13, 0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 0, 0, 0};
    // Looking for the 14 header bytes spares the test from knowing the length of the fields in
    // front of them.
    auto at = std::search(bytes.begin(), bytes.end(), block.begin(), block.end());
    ASSERT_NE(at, bytes.end());
    // 14 bytes of header and 8 of palette come first, so the two rows are bytes 22 to 29 of the
    // block.
    const std::vector<uint8_t> rows(at + 14 + 8, at + 14 + 8 + 8);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0xFF, 0xF8, 0, 0, 0xFF, 0xF8, 0, 0}));
}

TEST(ImageObject, ChunksHold64KiBOfRowsBetweenOneAnd128) {
    // 65536 divided by the row length, rounded down and held between 1 and 128: 513 gives 127,
    // 1000 gives 65, 16 would give 4096 and 300000 would give 0.
    const std::pair<int64_t, int32_t> cases[] = {{16, 128},  {512, 128}, {513, 127}, {1000, 65},
                                                 {65535, 1}, {65536, 1}, {300000, 1}};
    for (const auto& [nRowLength, nRows] : cases)
        EXPECT_EQ(CImageObject::PixelChunkRows(nRowLength), nRows) << nRowLength;
}

// An image record of type count n whose pixel block is given raw.
std::vector<uint8_t> ImageRecord(uint32_t nTypeFields, const std::vector<uint8_t>& block) {
    // The type count decides which fields are written: 0x434 from 7 upwards, 0x435 only for
    // exactly 8.
    CRecordBytes bytes;
    bytes.ObjectList(1).ObjectStart(8).TypeFieldCount(nTypeFields);
    bytes.PointField(0x40A, 0, 0).PointField(0x430, 10, 10).DwordField(0x431, 400);
    if (nTypeFields >= 7)
        bytes.DwordField(0x434, 0);
    bytes.DwordField(0x432, 1);
    // The pixel block has no field code of its own and follows 0x432 directly, so the record is
    // built in two parts with the block between them.
    std::vector<uint8_t> out = bytes.Get();
    out.insert(out.end(), block.begin(), block.end());
    CRecordBytes tail;
    tail.DwordField(0x433, 1);
    if (nTypeFields == 8)
        tail.DwordField(0x435, 0);
    out.insert(out.end(), tail.Get().begin(), tail.Get().end());
    return out;
}

std::vector<uint8_t> PixelBlock(int32_t nWidth, int32_t nHeight, uint16_t nBits, int32_t nColours,
                                size_t nRowBytes) {
    CRecordBytes b;
    b.Dword(uint32_t(nWidth)).Dword(uint32_t(nHeight)).Raw({uint8_t(nBits), uint8_t(nBits >> 8)});
    b.Dword(uint32_t(nColours));
    std::vector<uint8_t> out = b.Get();
    // The row bytes are counted apart from the header, so a header can promise more than follows.
    // A negative colour count adds no palette. 300 entries and 4 row bytes give 14 + 1200 + 4 =
    // 1218 bytes; resize fills only what it adds, so the header stays.
    out.resize(out.size() + 4 * size_t(std::max(nColours, 0)) + nRowBytes, 0x5A);
    return out;
}

// Each bad record is expected to throw the one exception type, including the height of 2^30 that
// brings only 12 bytes of rows.
TEST_F(ImageObjectTest, RecordsTheReaderCannotTakeFailTheLoad) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"palette of 300", ImageRecord(8, PixelBlock(4, 1, 8, 300, 4))},
        {"16 bits", ImageRecord(8, PixelBlock(2, 1, 16, 0, 4))},
        {"width 0", ImageRecord(8, PixelBlock(0, 1, 24, 0, 4))},
        {"height 2^30", ImageRecord(8, PixelBlock(4, 1 << 30, 24, 0, 12))},
        {"type count 9", ImageRecord(9, PixelBlock(1, 1, 24, 0, 4))},
        {"type count 5", ImageRecord(5, PixelBlock(1, 1, 24, 0, 4))},
    };
    for (const Case& c : cases) {
        CDrawPage page;
        EXPECT_THROW(Load(c.bytes, page), CNotSupportedException) << c.name;
        // An object that failed halfway must not stay on the page.
        EXPECT_TRUE(page.m_objects.empty()) << c.name;
    }
    // The counterpart: the same 1 by 1 block loads with counts 6 to 8, so with 5 and 9 it is the
    // count that is refused.
    for (uint32_t nCount : {6u, 7u, 8u}) {
        CDrawPage page;
        Load(ImageRecord(nCount, PixelBlock(1, 1, 24, 0, 4)), page);
        ASSERT_EQ(page.m_objects.size(), 1u) << nCount;
        EXPECT_NE(dynamic_cast<CImageObject&>(*page.m_objects[0]).m_pImage, nullptr) << nCount;
    }
}

TEST_F(ImageObjectTest, AShortPaletteIsCompletedWithBlackAndAPendingAbortStopsTheRead) {
    CDrawPage page;
    // Two entries of an 8-bit picture: white and grey 1, the rest black.
    std::vector<uint8_t> block = PixelBlock(2, 1, 8, 2, 4);
    const std::vector<uint8_t> entries{255, 255, 255, 0, 1, 1, 1, 0};
    // The palette starts right after the 14 header bytes; this replaces the filler in both of its
    // entries.
    std::copy(entries.begin(), entries.end(), block.begin() + 14);
    Load(ImageRecord(8, block), page);
    const CRasterImage& image = *dynamic_cast<CImageObject&>(*page.m_objects[0]).m_pImage;
    // White followed by grey 1 is neither the rising nor the falling grey ramp, so the picture
    // stays a palette one.
    EXPECT_EQ(image.GetPixelKind(), CRasterImage::pixelPalette);
    EXPECT_EQ(image.PaletteColour(0), 0xFFFFFF);
    // Entry 2 is the first one the record does not supply, and 255 is the last.
    EXPECT_EQ(image.PaletteColour(2), 0);
    EXPECT_EQ(image.PaletteColour(255), 0);

    // The record is one that loads in the test above, so the exception can only come from the
    // flag.
    g_bUserAbort = 1;
    CDrawPage aborted;
    EXPECT_THROW(Load(ImageRecord(8, PixelBlock(1, 1, 24, 0, 4)), aborted), CNotSupportedException);
}

TEST_F(ImageObjectTest, MutatedAndTruncatedRecordsFailCleanlyOrLoad) {
    CDrawPage page;
    FillPage(page);
    page.m_objects.pop_back(); // the large colour picture makes each round slow
    const std::vector<uint8_t> bytes = Save(page);
    // The seed is fixed and mt19937 is defined by the standard, so every run damages the same
    // bytes and a failure can be repeated.
    std::mt19937 random(19);
    int nLoaded = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> mutated = bytes;
        // One round in three cuts the file at a random length, possibly to nothing; the others
        // overwrite four random bytes, which may coincide.
        if (round % 3 == 0) {
            mutated.resize(random() % mutated.size());
        } else {
            for (int k = 0; k < 4; ++k)
                mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
        }
        CDrawPage target;
        // Only these two exception types count as a clean failure; another type, such as
        // std::bad_alloc, leaves the loop and fails the test.
        try {
            Load(mutated, target);
            ++nLoaded;
        } catch (const CNotSupportedException&) {
        } catch (const CFileException&) {
        }
    }
    EXPECT_GT(nLoaded, 0) << "some mutations only touch pixel values";
}

TEST(ImageObject, CopiesKeepOutlinesOfTheShapeTypesOnlyAndPlotWritesNothing) {
    const std::vector<uint8_t> mono = MonoPalette();
    auto pSource = ImageObjectOf(MakeImage(std::make_unique<CMonoImage>(), 8, 1, mono.data(),
                                           [](int32_t, int32_t k) { return uint8_t(k ? 0 : 0x81); }),
                                 1, 2);
    pSource->m_pTraceResult = std::make_unique<CPolylineObject>();
    CImageObject copy;
    copy.CopyShape(*pSource, {5, 5});
    // The second argument is added to the position: 1 + 5 and 2 + 5.
    EXPECT_EQ(copy.m_ptPosition.x, 6.0);
    EXPECT_EQ(copy.m_ptPosition.y, 7.0);
    ASSERT_NE(copy.m_pImage, nullptr);
    // The copy has a picture of its own with equal pixels, so the source can change or go without
    // touching it.
    EXPECT_NE(copy.m_pImage.get(), pSource->m_pImage.get());
    EXPECT_EQ(RowsOf(*copy.m_pImage), RowsOf(*pSource->m_pImage));
    ASSERT_NE(copy.m_pTraceResult, nullptr);
    EXPECT_EQ(copy.m_pTraceResult->GetType(), otPolyline);

    // Copies again into the same object: a line is not kept as an outline, and the polyline from
    // the first copy must not remain either.
    pSource->m_pTraceResult = std::make_unique<CLineObject>();
    copy.CopyShape(*pSource, {0, 0});
    EXPECT_EQ(copy.m_pTraceResult, nullptr);

    CDrawPage page;
    CMemoryByteSink sink;
    copy.m_bOutput = true;
    // Plot returns true although it writes no byte, so the result does not tell a caller whether
    // there was output.
    EXPECT_TRUE(copy.Plot(sink, page, -1));
    EXPECT_TRUE(sink.GetBytes().empty());
}

} // namespace
