/*
 * Converts Windows metafiles to enhanced ones and checks the result both through CMetaFileDC and
 * byte by byte. The fixture tests load a file, compare its converted record types with an expected
 * list, then check measurements or fields at fixed offsets. Other tests pass bytes straight to
 * ConvertWmfToEmf, either fixtures with a few bytes spoiled or a small metafile that WmfOfRecords
 * assembles. Handles in the output are the Windows metafile's object slots plus one.
 */
#include "exchange/metafile/WmfConverter.h"

#include "exchange/metafile/EmfBytes.h"
#include "exchange/metafile/MetaFileDC.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

using namespace std::string_literals;

namespace {

std::string Fixture(const std::string& strName) {
    return std::string(VOLTARI_TEST_DATA_DIR) + "/" + strName;
}

std::string ReadText(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record types of an enhanced metafile in order, and the handles of its pen records.
std::vector<uint32_t> RecordTypes(const std::vector<uint8_t>& emf,
                                  std::vector<uint32_t>* pHandles = nullptr) {
    const CEmfBytes b(emf);
    std::vector<uint32_t> types;
    // Every record starts with its type and its size in bytes. A size below 8 could not even hold
    // these two fields, and a size of 0 would keep the loop in place, so the walk stops there.
    for (size_t nAt = 0; b.Has(nAt, 8) && b.U32(nAt + 4) >= 8;) {
        types.push_back(b.U32(nAt));
        // These are the types that create a pen, select an object and delete one; each has its
        // handle right after the size, at byte 8. Selecting or deleting a brush would be listed
        // too.
        if (pHandles && (b.U32(nAt) == 38 || b.U32(nAt) == 37 || b.U32(nAt) == 40))
            pHandles->push_back(b.U32(nAt + 8));
        nAt += b.U32(nAt + 4);
    }
    return types;
}

const CMetaPenCriteria kAnyPen{-1, -1.0, 0.0, 0xFFFFFFFF, 0};

} // namespace

// Follows one placeable file through the header, the record order, the handles and the extracted
// shapes.
TEST(WmfConverter, APlaceableFileKeepsItsUnitsAndBoxAndEveryDrawingRecord) {
    CMetaFileDC dc;
    ASSERT_EQ(dc.Load(Fixture("placeable.wmf")), 0);
    CDeviceRect frame;
    dc.GetFrame(frame);
    // The frame is in hundredths of a millimetre: 2880 by 1440 units at 1440 per inch are 2 by 1
    // inches, or 50.8 by 25.4 mm.
    EXPECT_EQ(frame, (CDeviceRect{0, 0, 5080, 2540}));
    int32_t nX = 0;
    int32_t nY = 0;
    dc.GetResolution(nX, nY);
    EXPECT_EQ(nX, 1440);
    EXPECT_EQ(nY, 1440);
    CDeviceSize pixels;
    CDeviceSize mm;
    dc.GetDeviceSize(&pixels, &mm);
    EXPECT_EQ(pixels, (CDeviceSize{1920, 1440}));
    EXPECT_EQ(mm, (CDeviceSize{508, 381}));
    // 1440 units at 1440 per inch are one inch, so x must come back as 25.4 mm.
    double x = 1440;
    double y = 0;
    ASSERT_TRUE(dc.LogicalToMillimetres(x, y, {2880, 1440}, {192, 96}));
    EXPECT_DOUBLE_EQ(x, 25.4);

    std::vector<uint32_t> handles;
    const std::vector<uint32_t> types = RecordTypes(dc.GetBits(), &handles);
    // Header, the mapping, then the file's records in order (the escape passed over), then the end.
    EXPECT_EQ(types, (std::vector<uint32_t>{1, 17, 12, 11, 10, 9, 38, 37, 87, 39, 40, 38, 37, 86, 91, 14}));
    EXPECT_EQ(handles, (std::vector<uint32_t>{1, 1, 1, 1, 1})); // slot 0 is handle 1, taken again
    EXPECT_EQ(CEmfBytes(dc.GetBits()).U16(56), 3);              // two objects and the reserved 0

    std::vector<CPointD> points(3);
    // With a buffer the call returns 0 and fills it with points in millimetres. The call for the
    // second polypolygon below passes no buffer and gets a count instead.
    ASSERT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyline, kAnyPen, 1, std::span<CPointD>(points), 1), 0);
    EXPECT_NEAR(points[1].x, 25.4, 1e-9);
    EXPECT_NEAR(points[2].y, 12.7, 1e-9);
    EXPECT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyPolygon, kAnyPen, 1, std::nullopt, 2), 4);
    // The first pen is the dashed cut pen: 5 units at 1440 per inch.
    const CMetaPenCriteria dashed{0, 5 * 25.4 / 1440, 0.001, 0xFAF9FA, 0};
    // The polyline is drawn while the first pen is selected and the polygon after the second one,
    // so the same criteria match one and not the other.
    EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolyline, dashed), 1);
    EXPECT_EQ(dc.ExtractPolylines(CMetaFileDC::mkPolygon, dashed), 0);
}

TEST(WmfConverter, APlainFileIsTakenAtAThousandByAThousand) {
    CMetaFileDC dc;
    ASSERT_EQ(dc.Load(Fixture("plain.wmf")), 0);
    CDeviceRect frame;
    dc.GetFrame(frame);
    // Without a placeable header the picture gets a box of 1000 by 1000 hundredths, a square of 10
    // mm.
    EXPECT_EQ(frame, (CDeviceRect{0, 0, 1000, 1000}));
    // Starting from -1 makes sure that the 0 checked below was written by the call.
    int32_t nX = -1;
    int32_t nY = -1;
    dc.GetResolution(nX, nY);
    EXPECT_EQ(nX, 0);
    std::vector<CPointD> points(2);
    ASSERT_EQ(dc.ExtractPaths(CMetaFileDC::mkPolyline, kAnyPen, 1, std::span<CPointD>(points), 1), 0);
    // Half and a quarter of the 10 mm box.
    EXPECT_NEAR(points[1].x, 5.0, 1e-9);
    EXPECT_NEAR(points[1].y, 2.5, 1e-9);
}

// Each input is a good fixture with one thing spoiled or cut off. The untouched placeable file
// must still convert at the end, so that the refusals come from the damage.
TEST(WmfConverter, WhatIsNoWindowsMetafileIsRefused) {
    const std::string placeable = ReadText(Fixture("placeable.wmf"));
    const std::string plain = ReadText(Fixture("plain.wmf"));
    std::string noUnits = placeable;
    // Bytes 14 and 15 of the placeable header hold the units per inch; 0 would leave the picture
    // without a scale.
    noUnits[14] = noUnits[15] = 0;
    std::string otherKey = plain;
    // A plain metafile starts with the type word 1 or 2, and 7 is neither.
    otherKey[0] = 7;
    std::string runsPast = plain;
    // The plain header takes 18 bytes, so this is the low byte of the first record's size, counted
    // in 16-bit words: 0x7F claims at least 254 bytes.
    runsPast[18] = 0x7F; // the first record's size
    for (const auto& [pszWhat, bytes] :
         {std::pair{"no units per inch", noUnits}, std::pair{"another start", otherKey},
          std::pair{"a record past the end", runsPast}, std::pair{"nothing", std::string()},
          std::pair{"a placeable header alone", placeable.substr(0, 22)}})
        EXPECT_FALSE(ConvertWmfToEmf(bytes)) << pszWhat;
    EXPECT_TRUE(ConvertWmfToEmf(placeable));
}

TEST(WmfConverter, TextsFontsAndBitmapsKeepTheirFields) {
    CMetaFileDC dc;
    ASSERT_EQ(dc.Load(Fixture("text.wmf")), 0);
    const std::vector<uint8_t>& emf = dc.GetBits();
    EXPECT_EQ(RecordTypes(emf), (std::vector<uint32_t>{1, 17, 12, 11, 10, 9, 82, 37, 84, 84, 81, 14}));
    const CEmfBytes b(emf);
    std::vector<size_t> offsets;
    // The same walk as in RecordTypes, keeping the positions, so an index into offsets matches the
    // type list above: 6 is the font, 8 and 9 are the texts, 10 is the bitmap.
    for (size_t nAt = 0; b.Has(nAt, 8) && b.U32(nAt + 4) >= 8; nAt += b.U32(nAt + 4))
        offsets.push_back(nAt);
    auto text16 = [&](size_t nAt, size_t n) {
        std::u16string s;
        for (size_t k = 0; k < n; ++k)
            s.push_back(static_cast<char16_t>(b.U16(nAt + 2 * k)));
        return s;
    };
    const size_t nFont = offsets[6];
    EXPECT_EQ(b.U32(nFont + 8), 1u);   // slot 0
    // Heights are signed 16-bit words in the source, so 0xFFE8 must be sign-extended to -24 and
    // not become 65512.
    EXPECT_EQ(b.I32(nFont + 12), -24); // height, widened
    EXPECT_EQ(b.I32(nFont + 28), 400); // weight
    // Six units are compared, so the zero that ends the face name is checked as well.
    EXPECT_EQ(text16(nFont + 40, 6), u"Arial\0"s.substr(0, 6));

    const size_t nText = offsets[8];
    EXPECT_EQ(b.I32(nText + 36), 20); // reference point
    EXPECT_EQ(b.I32(nText + 40), 30);
    EXPECT_EQ(b.U32(nText + 44), 2u);
    // The offsets for string and advances count from the start of the record, not of the file,
    // hence the added nText.
    EXPECT_EQ(text16(nText + b.U32(nText + 48), 2), u"Hi");
    EXPECT_EQ(b.U32(nText + 72), 0u); // no advances given

    const size_t nExt = offsets[9];
    EXPECT_EQ(b.I32(nExt + 36), 40);
    EXPECT_EQ(b.I32(nExt + 40), 50);
    ASSERT_EQ(b.U32(nExt + 44), 3u);
    EXPECT_EQ(text16(nExt + b.U32(nExt + 48), 3), u"\u00e9t\u00e9");
    // Advances are 32-bit, one for each character: the third lies 8 bytes after the first.
    const size_t nDx = nExt + b.U32(nExt + 72);
    EXPECT_EQ(b.I32(nDx), 10);
    EXPECT_EQ(b.I32(nDx + 8), 12);

    const size_t nBlt = offsets[10];
    EXPECT_EQ(b.I32(nBlt + 24), 6);           // x destination
    EXPECT_EQ(b.I32(nBlt + 28), 5);           // y destination
    EXPECT_EQ(b.I32(nBlt + 40), 2);           // source width
    EXPECT_EQ(b.I32(nBlt + 44), 1);           // source height
    EXPECT_EQ(b.U32(nBlt + 52), 40u);         // information bytes
    // Two pixels of 24 bits take 6 bytes, and bitmap rows are padded to a multiple of 4, which
    // makes 8.
    EXPECT_EQ(b.U32(nBlt + 60), 8u);          // bit bytes
    EXPECT_EQ(b.U32(nBlt + 68), 0x00CC0020u); // SRCCOPY
    EXPECT_EQ(b.I32(nBlt + 72), 20);          // destination width
    EXPECT_EQ(b.I32(nBlt + 76), 10);
    const size_t nBits = nBlt + b.U32(nBlt + 56);
    // The bytes 00 00 FF 00 read as a little-endian word; the first pixel is pure red.
    EXPECT_EQ(b.U32(nBits), 0x00FF0000u); // the first pixel's blue, green, red and the next blue
    EXPECT_EQ(b.U16(nBlt + b.U32(nBlt + 48) + 14), 24); // bit count in the information
}

namespace {

// A plain metafile of three object slots and the given records (function, parameter words).
std::string WmfOfRecords(std::initializer_list<std::pair<int, std::vector<int>>> records) {
    std::string body;
    const auto put16 = [&](int v) {
        body.push_back(static_cast<char>(v & 0xFF));
        body.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    for (const auto& [nFunction, words] : records) {
        // Sizes count 16-bit words and include the record's own header: two words of size and one
        // of function. A pen with five parameter words is 8 words long.
        put16(static_cast<int>(3 + words.size()));
        put16(0);
        put16(nFunction);
        for (const int w : words)
            put16(w);
    }
    // The record that ends a metafile: three words long, function 0.
    for (const int w : {3, 0, 0})
        put16(w);
    // The header states the length of the whole file in words, so the records are built first and
    // the nine header words, 18 bytes, are put in front of them.
    const std::string records16 = body;
    body.clear();
    for (const int w : {1, 9, 0x300, static_cast<int>((18 + records16.size()) / 2), 0, 3, 16, 0, 0})
        put16(w);
    return body + records16;
}

} // namespace

TEST(WmfConverter, EachNewObjectTakesTheLowestFreeSlot) {
    // Style 0, a width of 1 by 0, and the colour in two words.
    const std::vector<int> pen{0, 1, 0, 0, 0};
    const std::string wmf = WmfOfRecords({
        {0x02FA, pen},
        {0x02FA, pen},
        {0x02FA, pen}, // slots 0, 1, 2
        {0x02FA, pen}, // no slot left: dropped
        {0x01F0, {1}},
        {0x01F0, {0}}, // slot 1, then slot 0 freed
        {0x01F0, {0}}, // freed already: dropped
        {0x012D, {1}}, // selecting a free slot: dropped
        {0x02FA, pen},
        {0x02FA, pen}, // slots 0 and 1 again
        {0x02FA, pen}, // none left again
        {0x012D, {2}}, // slot 2 has stayed in use
    });
    const std::optional<CConvertedWmf> converted = ConvertWmfToEmf(wmf);
    ASSERT_TRUE(converted);
    std::vector<uint32_t> handles;
    const std::vector<uint32_t> types = RecordTypes(converted->emf, &handles);
    // After the header and the five mapping records come the eight that were kept of the twelve.
    // The dropped ones are the creations with no slot free, the second deletion of slot 0 and the
    // selection of slot 1 while it was empty.
    EXPECT_EQ(types, (std::vector<uint32_t>{1, 17, 12, 11, 10, 9, 38, 38, 38, 40, 40, 38, 38, 37, 14}));
    EXPECT_EQ(handles, (std::vector<uint32_t>{1, 2, 3, 2, 1, 1, 2, 3}));
}
