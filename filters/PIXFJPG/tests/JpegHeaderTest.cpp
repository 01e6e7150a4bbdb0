// What the JPEG reader takes from a header, and what it refuses, on files of the reference tools
// (patched where they hold the case) and on files made here.

#include "filters/PIXFJPG/tests/JpegBuilder.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A colour file of the reference encoder, 16 x 16.
Bytes PeerJpeg(const CTempDir& dir, const std::vector<std::string>& options = {}) {
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', 16, 16).Serialize());
    return CommandOutput(ToolArgs("cjpeg", options, strSource));
}

// Offset of the first segment with this marker, walking the segments from SOI.
size_t SegmentAt(const Bytes& file, uint8_t nMarker) {
    // Starts past the two bytes of SOI. Each step adds the marker's 2 bytes and the big-endian
    // length, which counts itself: an APP0 of length 16 at 2 puts the next segment at 2 + 2 + 16 =
    // 20. An absent marker raises no error, so callers ask for markers they know are there.
    size_t nAt = 2;
    while (nAt + 4 <= file.size() && file[nAt + 1] != nMarker) {
        nAt += 2 + ((file[nAt + 2] << 8) | file[nAt + 3]);
    }
    return nAt;
}

// The code of FltGetFileInfo alone, so that header faults show without a row being read; the
// record is copied out when pInfo is given.
int32_t InfoCode(const CTempDir& dir, const Bytes& file, FilterFileInfo* pInfo = nullptr) {
    const std::string strPath = dir.File("case.jpg");
    WriteBytes(strPath, file);
    FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_JPEG);
    const int32_t nCode = FltGetFileInfo(&info);
    if (pInfo != nullptr) {
        *pInfo = info;
    }
    return nCode;
}

// The code of opening and reading every row.
int32_t ReadCode(const CTempDir& dir, const Bytes& file) {
    const std::string strPath = dir.File("case.jpg");
    WriteBytes(strPath, file);
    return ReadThroughFilters(strPath, 0, FLT_TYPE_JPEG).nCode;
}

int16_t DpiOf(const CTempDir& dir, const Bytes& file) {
    FilterFileInfo info{};
    EXPECT_EQ(InfoCode(dir, file, &info), FLT_OK);
    return info.dpi;
}

Bytes WithJfifDensity(Bytes file, uint8_t nUnits, uint16_t nDensity) {
    const size_t nApp0 = SegmentAt(file, 0xE0);
    // Counted from the marker's 0xFF: 2 bytes of marker, 2 of length, 5 of "JFIF" with its null
    // and 2 of version put the units at 11 and the horizontal density at 12 and 13, high byte
    // first. The vertical density stays as it was.
    file[nApp0 + 11] = nUnits;
    file[nApp0 + 12] = static_cast<uint8_t>(nDensity >> 8);
    file[nApp0 + 13] = static_cast<uint8_t>(nDensity);
    return file;
}

// The file with its APP0 replaced by the segment given (marker, length and payload).
Bytes WithApp0ReplacedBy(const Bytes& file, const Bytes& segment) {
    const size_t nApp0 = SegmentAt(file, 0xE0);
    const size_t nEnd = nApp0 + 2 + ((file[nApp0 + 2] << 8) | file[nApp0 + 3]);
    Bytes result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(nApp0));
    result.insert(result.end(), segment.begin(), segment.end());
    result.insert(result.end(), file.begin() + static_cast<std::ptrdiff_t>(nEnd), file.end());
    return result;
}

// An Exif APP1 whose first directory holds the given 12-byte entries (little-endian), with one
// rational 72/1 at offset 8 + 2 + 12 n + 4.
Bytes ExifSegment(const std::vector<Bytes>& entries) {
    // The header takes 8 bytes: II for little-endian, 42, and 8 as the directory's offset. The
    // entry count follows in 2 bytes.
    Bytes tiff{'I', 'I', 42, 0, 8, 0, 0, 0, static_cast<uint8_t>(entries.size()), 0};
    for (const Bytes& entry : entries) {
        tiff.insert(tiff.end(), entry.begin(), entry.end());
    }
    // Four zero bytes say that no further directory follows; they are the last 4 in the offset
    // formula. Then comes the rational, 72 over 1.
    tiff.insert(tiff.end(), {0, 0, 0, 0, 72, 0, 0, 0, 1, 0, 0, 0});
    // The six-byte identifier stands ahead of the TIFF header, but offsets in the entries count
    // from the TIFF header.
    Bytes payload{'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    const size_t nLength = payload.size() + 2;
    Bytes segment{0xFF, 0xE1, static_cast<uint8_t>(nLength >> 8), static_cast<uint8_t>(nLength)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    return segment;
}

// A directory entry of type 5, a rational, with count 1. Its eight bytes do not fit the 4-byte
// value field, so that field holds the offset where the number lies.
Bytes RationalEntry(uint16_t nTag, uint8_t nOffset) {
    return Bytes{
        static_cast<uint8_t>(nTag), static_cast<uint8_t>(nTag >> 8), 5, 0, 1, 0, 0, 0, nOffset, 0, 0, 0};
}

// A directory entry of type 3, a 16-bit number, with count 1 and the value kept in the entry
// itself. One byte of nValue is stored, so keep it below 256.
Bytes ShortEntry(uint16_t nTag, uint16_t nValue) {
    return Bytes{static_cast<uint8_t>(nTag),
                 static_cast<uint8_t>(nTag >> 8),
                 3,
                 0,
                 1,
                 0,
                 0,
                 0,
                 static_cast<uint8_t>(nValue),
                 0,
                 0,
                 0};
}

TEST(JpegHeader, ResolutionFromJfif) {
    CTempDir dir;
    const Bytes peer = PeerJpeg(dir);
    EXPECT_EQ(DpiOf(dir, WithJfifDensity(peer, 1, 300)), 300);
    EXPECT_EQ(DpiOf(dir, WithJfifDensity(peer, 0, 1)), 1) << "an aspect ratio is kept as given";
    // 118 * 2.54 = 299.72, so 299 shows that the result is cut, not rounded.
    EXPECT_EQ(DpiOf(dir, WithJfifDensity(peer, 2, 118)), 299) << "dots per centimetre";
    const Bytes comment{0xFF, 0xFE, 0x00, 0x04, 'h', 'i'};
    EXPECT_EQ(DpiOf(dir, WithApp0ReplacedBy(peer, comment)), 1) << "neither JFIF nor Exif";

    const std::string strSource = dir.File("source.ppm");
    const std::string strConverted = dir.File("converted.jpg");
    // The same density written by ImageMagick, so that the patched bytes are not the only proof.
    // PeerJpeg left source.ppm in the directory.
    CommandOutput({"convert", strSource, "-units", "PixelsPerCentimeter", "-density", "118", strConverted});
    EXPECT_EQ(DpiOf(dir, ReadBytes(strConverted)), 299);
}

TEST(JpegHeader, ResolutionFromExif) {
    CTempDir dir;
    const Bytes peer = PeerJpeg(dir);
    // Where the rational lies after one entry and after two: 8 + 2 + 12 + 4 = 26 and 8 + 2 + 24 +
    // 4 = 38.
    const uint8_t nRational1 = 8 + 2 + 12 + 4;
    const uint8_t nRational2 = 8 + 2 + 24 + 4;
    // Tag 282 is the TIFF XResolution; without a unit entry its 72 is taken as dots per inch.
    EXPECT_EQ(DpiOf(dir, WithApp0ReplacedBy(peer, ExifSegment({RationalEntry(282, nRational1)}))), 72);
    EXPECT_EQ(DpiOf(dir, WithApp0ReplacedBy(peer, ExifSegment({ShortEntry(305, 1)}))), 0);
    // Tag 296 is the unit, and 3 means centimetres: 72 * 2.54 = 182.88, cut to 182.
    EXPECT_EQ(DpiOf(dir, WithApp0ReplacedBy(
                             peer, ExifSegment({RationalEntry(282, nRational2), ShortEntry(296, 3)}))),
              182)
        << "72 dots per centimetre";
    // Exif replaces the JFIF density, even with 0.
    Bytes both = WithJfifDensity(peer, 1, 300);
    const Bytes exif = ExifSegment({ShortEntry(305, 1)});
    // Goes in ahead of the first quantisation table and so after APP0: the reader meets the
    // density of 300 first and Exif second.
    both.insert(both.begin() + static_cast<std::ptrdiff_t>(SegmentAt(both, 0xDB)), exif.begin(), exif.end());
    EXPECT_EQ(DpiOf(dir, both), 0);
    // The TIFF part is 8 + 2 + 12 + 4 + 8 = 34 bytes long, so offset 200 points past it.
    EXPECT_EQ(InfoCode(dir, WithApp0ReplacedBy(peer, ExifSegment({RationalEntry(282, 200)}))), FLT_ERR_FORMAT)
        << "offset outside the segment";
}

TEST(JpegHeader, RecordDescribesTheImage) {
    CTempDir dir;
    FilterFileInfo info{};
    ASSERT_EQ(InfoCode(dir, PeerJpeg(dir, {"-grayscale"}), &info), FLT_OK);
    EXPECT_EQ(info.bitsPerPixel, 8);
    EXPECT_EQ(info.width, 16u);
    EXPECT_EQ(info.height, 16u);
    EXPECT_EQ(info.pageCount, 1);
    EXPECT_EQ(info.typeCode, FLT_TYPE_JPEG);
    EXPECT_EQ(info.palette[200].red, 200);
    EXPECT_EQ(info.palette[200].blue, 200);
    ASSERT_EQ(InfoCode(dir, PeerJpeg(dir), &info), FLT_OK);
    EXPECT_EQ(info.bitsPerPixel, 24);
}

TEST(JpegHeader, OtherProcessesAndDepthsAreRefused) {
    CTempDir dir;
    EXPECT_EQ(InfoCode(dir, PeerJpeg(dir, {"-progressive"})), FLT_ERR_UNSUPPORTED);
    Bytes sof1 = PeerJpeg(dir);
    sof1[SegmentAt(sof1, 0xC0) + 1] = 0xC1;
    EXPECT_EQ(InfoCode(dir, sof1), FLT_ERR_UNSUPPORTED);
    Bytes twelveBit = PeerJpeg(dir);
    // Byte 4 of SOF0, after marker and length, is the sample precision. A depth of 12 gives the
    // format code, whereas another process gives the unsupported one.
    twelveBit[SegmentAt(twelveBit, 0xC0) + 4] = 12;
    EXPECT_EQ(InfoCode(dir, twelveBit), FLT_ERR_FORMAT);
    const std::string strCmyk = dir.File("cmyk.jpg");
    CommandOutput({"convert", dir.File("source.ppm"), "-colorspace", "CMYK", strCmyk});
    EXPECT_EQ(InfoCode(dir, ReadBytes(strCmyk)), FLT_ERR_FORMAT);
    const std::string strScript = dir.File("scans.txt");
    // The script puts components 0, 1 and 2 in scans of their own, so the file is sequential but
    // not interleaved.
    WriteBytes(strScript, Bytes{'0', ';', '1', ';', '2', ';'});
    EXPECT_EQ(InfoCode(dir, PeerJpeg(dir, {"-scans", strScript})), FLT_ERR_UNSUPPORTED)
        << "one scan per component";
}

TEST(JpegHeader, FillBytesBeforeAMarkerArePassed) {
    CTempDir dir;
    Bytes file = PeerJpeg(dir);
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(SegmentAt(file, 0xDB)), {0xFF, 0xFF, 0xFF});
    EXPECT_EQ(ReadCode(dir, file), FLT_OK);
}

// What a TIFF page's stream may not hold is passed in a file of its own.
TEST(JpegHeader, MarkersThatOnlyTiffStreamsRefuseArePassed) {
    CTempDir dir;
    const Bytes peer = PeerJpeg(dir);
    // The first two have no length field. The next two carry the smallest length, 2, which means
    // no payload. The last is an APP1 whose two bytes are not the Exif identifier.
    for (const Bytes& inserted : {Bytes{0xFF, 0x00}, Bytes{0xFF, 0x01}, Bytes{0xFF, 0xC8, 0x00, 0x02},
                                  Bytes{0xFF, 0xF0, 0x00, 0x02}, Bytes{0xFF, 0xE1, 0x00, 0x04, 'x', 'y'}}) {
        Bytes file = peer;
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(SegmentAt(file, 0xDB)), inserted.begin(),
                    inserted.end());
        EXPECT_EQ(ReadCode(dir, file), FLT_OK) << "marker " << int{inserted[1]};
    }
}

TEST(JpegHeader, CorruptAndCutDataGiveDataCodes) {
    CTempDir dir;
    Bytes file = PeerJpeg(dir);
    // With three components the SOS segment has 2 bytes of marker and 2 + 1 + 6 + 3 = 12 of
    // length, count, selectors and closing parameters, so nData is the first entropy-coded byte.
    const size_t nData = SegmentAt(file, 0xDA) + 14;
    Bytes marked = file;
    // In entropy-coded data 0xFF is a plain byte when 0x00 follows it; followed by 0x05 it is not.
    marked[nData + 3] = 0xFF;
    marked[nData + 4] = 0x05;
    EXPECT_EQ(ReadCode(dir, marked), FLT_ERR_CORRUPT);
    // The cuts keep at least one data byte and drop at least one besides the EOI, so the image is
    // incomplete in each of them.
    for (size_t nCut = nData + 1; nCut < file.size() - 2; nCut += 7) {
        const int32_t nCode =
            ReadCode(dir, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(nCut)));
        EXPECT_TRUE(nCode == FLT_ERR_READ || nCode == FLT_ERR_CORRUPT) << nCut << ": " << nCode;
    }
}

struct BuiltCase {
    const char* pszName;
    Bytes file;
    int32_t nExpected; // of opening and reading
};

void PrintTo(const BuiltCase& c, std::ostream* os) {
    *os << c.pszName;
}

class JpegBuiltCase : public testing::TestWithParam<BuiltCase> {};

TEST_P(JpegBuiltCase, GivesItsCode) {
    CTempDir dir;
    EXPECT_EQ(ReadCode(dir, GetParam().file), GetParam().nExpected);
}

// Components come as triples of id, sampling and quantisation table, the scan as pairs of id and
// Huffman tables. Tables with id 0 are the only ones defined, so another selector names a missing
// table.
Bytes Colour(std::initializer_list<uint8_t> components, std::initializer_list<uint8_t> scan) {
    return CJpegBuilder()
        .Start()
        .Quantisation()
        .Frame(8, components)
        .Huffman(0x00, 0)
        .Huffman(0x10, 0)
        .Scan(scan)
        .FlatBlock()
        .End()
        .Get();
}

// The sampling byte holds the horizontal factor in its high half and the vertical one in its low
// half: 0x31 beside 0x21 is 3 against 2, no whole ratio, while 0x01 and 0x51 fall outside the
// range 1 to 4.
INSTANTIATE_TEST_SUITE_P(
    Faults, JpegBuiltCase,
    testing::Values(
        BuiltCase{"FlatGreyBlock", CJpegBuilder().GreyHeader().FlatBlock().End().Get(), FLT_OK},
        BuiltCase{"NoStartOfImage", CJpegBuilder().Raw({0xFF, 0xD9}).Get(), FLT_ERR_FORMAT},
        BuiltCase{"EndBeforeScan", CJpegBuilder().Start().Quantisation().End().Get(), FLT_ERR_FORMAT},
        BuiltCase{"ScanBeforeFrame", CJpegBuilder().Start().Huffman(0, 0).Huffman(0x10, 0).Scan().Get(),
                  FLT_ERR_FORMAT},
        BuiltCase{"SamplingZero", Colour({1, 0x01, 0, 2, 0x11, 0, 3, 0x11, 0}, {1, 0, 2, 0, 3, 0}), FLT_ERR_FORMAT},
        BuiltCase{"SamplingFive", Colour({1, 0x51, 0, 2, 0x11, 0, 3, 0x11, 0}, {1, 0, 2, 0, 3, 0}), FLT_ERR_FORMAT},
        BuiltCase{"RatioNotWhole", Colour({1, 0x31, 0, 2, 0x21, 0, 3, 0x11, 0}, {1, 0, 2, 0, 3, 0}),
                  FLT_ERR_UNSUPPORTED},
        BuiltCase{"QuantisationSelectorFour", Colour({1, 0x11, 4, 2, 0x11, 0, 3, 0x11, 0}, {1, 0, 2, 0, 3, 0}),
                  FLT_ERR_FORMAT},
        BuiltCase{"QuantisationTableNeverDefined", Colour({1, 0x11, 0, 2, 0x11, 3, 3, 0x11, 0}, {1, 0, 2, 0, 3, 0}),
                  FLT_ERR_FORMAT},
        BuiltCase{"HuffmanTableNeverDefined", Colour({1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0}, {1, 0, 2, 0x11, 3, 0}),
                  FLT_ERR_FORMAT},
        BuiltCase{"ScanComponentNotInFrame", Colour({1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0}, {1, 0, 2, 0, 9, 0}),
                  FLT_ERR_FORMAT},
        BuiltCase{"TooManyHuffmanSymbols",
                  [] {
                      Bytes payload{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255};
                      payload.push_back(2); // 257 codes of 16 bits
                      payload.insert(payload.end(), 257, 0);
                      return CJpegBuilder().Start().Segment(0xC4, payload).Get();
                  }(),
                  FLT_ERR_FORMAT},
        BuiltCase{"HuffmanTableLongerThanItsSegment",
                  CJpegBuilder().Start().Segment(0xC4, Bytes{0x00, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}).Get(),
                  FLT_ERR_FORMAT},
        BuiltCase{"DcSymbolAbove15", CJpegBuilder().Start().Huffman(0x00, 16).Get(), FLT_ERR_FORMAT},
        // Four runs of 16 zeros pass coefficient 63.
        BuiltCase{"AcRunPastTheBlock", CJpegBuilder().GreyHeader(0xF0).Raw({0x07}).End().Get(), FLT_ERR_CORRUPT},
        BuiltCase{"AcValuePastTheBlock", CJpegBuilder().GreyHeader(0xF1).Raw({0x00, 0x00, 0x00}).End().Get(),
                  FLT_ERR_CORRUPT},
        BuiltCase{"DataCutInsideACode", CJpegBuilder().GreyHeader(0xF0).Get(), FLT_ERR_CORRUPT}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
