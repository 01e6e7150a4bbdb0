/*
 * Checks LoadTIFF from the outside, by the result code and the bytes of the bitmap it hands out.
 * Stored sample files are compared with reference pixels and with what ImageMagick and tifftopnm
 * read from them, while small files made with HandTiff cover refusals, wide rows, PackBits
 * overruns and modified Huffman data. Either way the file goes through a path on disk into a
 * CTiffLoad, which owns the block and turns it into top-down RGB. That common form lets bitmaps of
 * different depths be compared with the same kind of reference.
 */
#include "filters/vexload/VexLoad.h"
#include "filters/vexload/tests/HandTiff.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

const std::string kData = VOLTARI_TEST_DATA_DIR;

// Owns one load's result and frees the block at its end; free accepts the null left by a failed
// load. The accessors read through pData without a check, so a test has to assert VEXLOAD_OK
// before it uses them.
struct CTiffLoad {
    int nResult = -1;
    DibBlock block{nullptr, 0};
    ~CTiffLoad() { std::free(block.pData); }
    const uint8_t* Bytes() const { return static_cast<const uint8_t*>(block.pData); }
    // The copy avoids an unaligned read. It takes the bytes in the machine's order, which matches
    // the bitmap's little-endian fields on a little-endian machine.
    uint32_t U32(size_t n) const {
        uint32_t v;
        std::memcpy(&v, Bytes() + n, 4);
        return v;
    }
    // The low byte of the 16-bit field is enough, as depths go no higher than 24.
    int BitCount() const { return Bytes()[14]; }
    int32_t Width() const { return static_cast<int32_t>(U32(4)); }
    int32_t Height() const { return static_cast<int32_t>(U32(8)); }
    // Expands the bitmap to three bytes a pixel, top row first, looking indices up in the colour
    // table.
    std::vector<uint8_t> Rgb() const {
        const int nEntries = BitCount() <= 8 ? 1 << BitCount() : 0;
        // Rows are rounded up to 32 bits: 61 pixels of one bit give (61 + 31) / 32 * 4 = 8 bytes.
        const int32_t nStride = ((Width() * BitCount() + 31) / 32) * 4;
        std::vector<uint8_t> out;
        for (int32_t y = 0; y < Height(); ++y) {
            // Rows are stored bottom-up, so row 0 from the top is the last one in the block, after
            // the header and the four-byte table entries.
            const uint8_t* r = Bytes() + 40 + 4 * nEntries + static_cast<size_t>(Height() - 1 - y) * nStride;
            for (int32_t x = 0; x < Width(); ++x) {
                int nIndex = 0;
                switch (BitCount()) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 0 shifts by 7, x = 7 by 0.
                    nIndex = (r[x / 8] >> (7 - x % 8)) & 1;
                    break;
                case 4:
                    nIndex = x % 2 == 0 ? r[x / 2] >> 4 : r[x / 2] & 15;
                    break;
                case 8:
                    nIndex = r[x];
                    break;
                default:
                    break;
                }
                // Table entries and 24-bit pixels both begin with blue, green, red, so one
                // reversed read serves the two.
                const uint8_t* p = BitCount() == 24 ? r + 3 * x : Bytes() + 40 + 4 * nIndex;
                out.insert(out.end(), {p[2], p[1], p[0]});
            }
        }
        return out;
    }
};

// The result travels by pointer because a copied CTiffLoad would free the same block twice.
std::unique_ptr<CTiffLoad> LoadTiffFile(const std::string& strPath) {
    auto loaded = std::make_unique<CTiffLoad>();
    loaded->nResult = LoadTIFF(strPath.c_str(), &loaded->block);
    return loaded;
}

// The block is in memory once LoadTiffFile returns, so the file is not needed after that.
std::unique_ptr<CTiffLoad> LoadTiffBytes(const std::vector<uint8_t>& bytes) {
    CTempDir dir;
    WriteFileBytes(dir.File("x.tif"), bytes);
    return LoadTiffFile(dir.File("x.tif"));
}

} // namespace

// The comparison is made after the table lookup, so it checks the colours seen and not which depth
// or table order the loader chose.
TEST(VexLoadTiff, PixelsEqualThePeers) {
    for (const char* pszName :
         {"t_rgb_plain",      "t_grey_plain",    "t_rgb_lzw2",       "t_grey_lzw2",    "t_mono_plain",
          "t_mono_lzw",       "t_mono_packbits", "t_pal4_plain",     "t_pal4_lzw",     "t_pal4_packbits",
          "t_pal8_plain",     "t_pal8_strips",   "t_grey_300strips", "t_miniswhite",   "t_pil_palette",
          "t_pil_palette_be", "t_fax_g3",        "t_fax_g32d",       "t_fax_g4",       "t_shapes_g3",
          "t_shapes_g32d",    "t_shapes_g4",     "t_shapes_pam_g3",  "t_shapes_pam_g4"}) {
        const auto loaded = LoadTiffFile(kData + "/" + pszName + ".tif");
        ASSERT_EQ(loaded->nResult, VEXLOAD_OK) << pszName;
        EXPECT_EQ(loaded->Rgb(), ReadFileBytes(kData + "/" + pszName + ".rgb")) << pszName;
    }
}

TEST(VexLoadTiff, PixelsEqualImageMagickAndTifftopnm) {
    CTempDir dir;
    // Palette files stay with Pillow: these readers scale the 16-bit colour map where the
    // bitmap takes its high byte.
    for (const std::string strName : {"t_rgb_lzw2", "t_grey_lzw2", "t_mono_lzw", "t_grey_300strips",
                                      "t_fax_g32d", "t_shapes_g4", "t_shapes_pam_g3", "t_miniswhite"}) {
        const std::string strTiff = kData + "/" + strName + ".tif";
        const auto loaded = LoadTiffFile(strTiff);
        ASSERT_EQ(loaded->nResult, VEXLOAD_OK) << strName;
        const CToolRun magick = RunTool({"convert", strTiff, "-alpha", "off", "-depth", "8", "rgb:-"});
        ASSERT_TRUE(magick.Succeeded());
        EXPECT_EQ(loaded->Rgb(), magick.OutputBytes()) << strName << " against ImageMagick";
        // The pipeline ends in a colour PPM, so grey and one-bit files also arrive with three
        // bytes a pixel.
        const CToolRun netpbm =
            RunPipeline("tifftopnm -quiet $F | pamtopnm -quiet | ppmtoppm -quiet", {{"$F", strTiff}});
        ASSERT_TRUE(netpbm.Succeeded());
        const auto ppm = netpbm.OutputBytes();
        const size_t nPixels = 3 * static_cast<size_t>(loaded->Width()) * loaded->Height();
        ASSERT_GE(ppm.size(), nPixels) << strName;
        // The PPM header has no fixed length, so the pixels are taken from the end of the output,
        // three bytes for each one.
        EXPECT_EQ(loaded->Rgb(),
                  std::vector<uint8_t>(ppm.end() - static_cast<std::ptrdiff_t>(nPixels), ppm.end()))
            << strName << " against tifftopnm";
    }
}

// Looks at the stored table and depth directly, which the RGB comparisons cannot tell apart: a
// swapped table with inverted bits would give the same colours.
TEST(VexLoadTiff, DepthsAndTablesAsStored) {
    const auto miniswhite = LoadTiffFile(kData + "/t_miniswhite.tif");
    ASSERT_EQ(miniswhite->nResult, VEXLOAD_OK);
    EXPECT_EQ(miniswhite->BitCount(), 1);
    EXPECT_EQ(miniswhite->U32(40), 0x00FFFFFFu); // white first
    EXPECT_EQ(miniswhite->U32(44), 0u);
    const auto palette = LoadTiffFile(kData + "/t_pil_palette_be.tif");
    ASSERT_EQ(palette->nResult, VEXLOAD_OK);
    EXPECT_EQ(palette->U32(40), 0x00FF0000u); // red 255 from 0xFF00, as blue, green, red, 0
    EXPECT_EQ(LoadTiffFile(kData + "/t_rgb_plain.tif")->BitCount(), 24);
}

TEST(VexLoadTiff, RefusalsAndTheirCodes) {
    const std::vector<uint8_t> pixels(64, 0x55);
    const uint32_t nData = DataOffset(6);
    // An 8 by 8 image with six entries, which is why nData is DataOffset(6) = 8 + 2 + 72 + 4 = 86.
    // The arguments change one property at a time; type 3 is SHORT and 4 is LONG.
    const auto base = [&](uint16_t nOffsetType, uint32_t nBits, uint32_t nSamples, uint32_t nBitsCount) {
        return std::vector<CEntry>{{256, 3, 1, 8},
                                   {257, 3, 1, 8},
                                   {258, 3, nBitsCount, nBits},
                                   {262, 3, 1, 1},
                                   {273, nOffsetType, 1, nData},
                                   {277, 3, 1, nSamples}};
    };
    struct Case {
        const char* pszName;
        std::vector<uint8_t> bytes;
        int nExpected;
    };
    auto version43 = HandTiff(base(4, 8, 1, 1), pixels, 43);
    // Plain proves that the shared base loads, so each refusal comes from the one thing changed.
    // In FourSamples the four 16-bit depths do not fit in the entry's four bytes, so the entry
    // holds the offset nData and the depths are the data. RowsPastTheFile has 3 of the 64 bytes
    // needed. Beyond32Bits asks for 70000 * 70000 = 4,900,000,000 bytes, more than 32 bits can
    // count, and must come back as a lack of memory.
    const Case cases[] = {
        {"Plain", HandTiff(base(4, 8, 1, 1), pixels), VEXLOAD_OK},
        {"ShortStripOffsets", HandTiff(base(3, 8, 1, 1), pixels), VEXLOAD_NOT_SUPPORTED},
        {"FourSamples", HandTiff(base(4, nData, 4, 4), {8, 0, 8, 0, 8, 0, 8, 0}), VEXLOAD_NOT_SUPPORTED},
        {"TwoBits", HandTiff(base(4, 2, 1, 1), pixels), VEXLOAD_NOT_SUPPORTED},
        {"Version43", version43, VEXLOAD_NOT_SUPPORTED},
        {"NoByteOrder", {'X', 'X', 42, 0, 8, 0, 0, 0, 0, 0}, VEXLOAD_BAD_DATA},
        {"CutInTheHeader", {'I', 'I', 42}, VEXLOAD_CANNOT_READ},
        {"RowsPastTheFile", HandTiff(base(4, 8, 1, 1), {1, 2, 3}), VEXLOAD_CANNOT_READ},
        {"Beyond32Bits",
         HandTiff({{256, 4, 1, 70000},
                   {257, 4, 1, 70000},
                   {258, 3, 1, 8},
                   {262, 3, 1, 1},
                   {273, 4, 1, nData},
                   {277, 3, 1, 1}},
                  pixels),
         VEXLOAD_NO_MEMORY},
    };
    for (const Case& c : cases) {
        const auto loaded = LoadTiffBytes(c.bytes);
        EXPECT_EQ(loaded->nResult, c.nExpected) << c.pszName;
        // The block must be null exactly when a failure is expected.
        EXPECT_EQ(loaded->block.pData == nullptr, c.nExpected != VEXLOAD_OK) << c.pszName;
    }
    // The tiled file is expected as bad data, while the other three are recognised but not
    // supported.
    for (const auto& [strName, nExpected] :
         {std::pair{"t_zip", VEXLOAD_NOT_SUPPORTED}, std::pair{"t_separate", VEXLOAD_NOT_SUPPORTED},
          std::pair{"t_tiled", VEXLOAD_BAD_DATA}, std::pair{"t_fax_g3fill", VEXLOAD_NOT_SUPPORTED}}) {
        EXPECT_EQ(LoadTiffFile(kData + "/" + strName + ".tif")->nResult, nExpected) << strName;
    }
}

TEST(VexLoadTiff, AHeaderInFrontAndWholeLongValues) {
    auto bytes = ReadFileBytes(kData + "/t_pal8_strips.tif");
    // Offsets inside a TIFF count from its own header, so behind 128 foreign bytes the loader has
    // to find that header and add its position to every offset. The filler 0x11 cannot be taken
    // for the 'I' or 'M' of a byte order mark.
    std::vector<uint8_t> prefixed(128, 0x11);
    prefixed.insert(prefixed.end(), bytes.begin(), bytes.end());
    const auto plain = LoadTiffFile(kData + "/t_pal8_strips.tif");
    const auto again = LoadTiffBytes(prefixed);
    ASSERT_EQ(again->nResult, VEXLOAD_OK);
    ASSERT_EQ(again->block.nSize, plain->block.nSize);
    EXPECT_EQ(std::memcmp(again->Bytes(), plain->Bytes(), plain->block.nSize), 0);

    // A width of 70000 given as LONG is kept whole, not cut to 4464.
    const uint32_t nData = DataOffset(6);
    const std::vector<CEntry> wide = {{256, 4, 1, 70000}, {257, 3, 1, 1},     {258, 3, 1, 8},
                                      {262, 3, 1, 1},     {273, 4, 1, nData}, {277, 3, 1, 1}};
    const auto loaded = LoadTiffBytes(HandTiff(wide, std::vector<uint8_t>(70000, 7)));
    ASSERT_EQ(loaded->nResult, VEXLOAD_OK);
    EXPECT_EQ(loaded->Width(), 70000);
}

TEST(VexLoadTiff, PackedRowsOfOddWidthStayInsideTheirRows) {
    // A 61-pixel-wide one-bit PackBits strip whose data run past its last row: 8 bytes a row
    // (61 pixels), 3 rows claimed, 5 rows of data.
    const uint32_t nData = DataOffset(8);
    // In PackBits a count byte n above 128 repeats the next byte 257 - n times. Here 249 repeats
    // 0xFF eight times, so each pair of bytes is one whole row, and the five pairs give two rows
    // more than the image has.
    std::vector<uint8_t> data;
    for (int r = 0; r < 5; ++r)
        data.insert(data.end(), {static_cast<uint8_t>(257 - 8), 0xFF});
    const std::vector<CEntry> entries = {
        {256, 3, 1, 61}, {257, 3, 1, 3},     {258, 3, 1, 1}, {259, 3, 1, 32773},
        {262, 3, 1, 1},  {273, 4, 1, nData}, {277, 3, 1, 1}, {279, 4, 1, static_cast<uint32_t>(data.size())}};
    const auto loaded = LoadTiffBytes(HandTiff(entries, data));
    ASSERT_EQ(loaded->nResult, VEXLOAD_OK);
    // The 40-byte header, two table entries of 4 bytes and three rows of 8; the surplus rows must
    // not enlarge the block.
    EXPECT_EQ(loaded->block.nSize, 40u + 8u + 3u * 8u);
    // Every pixel white, the row's padding beyond byte 8 untouched.
    const auto rgb = loaded->Rgb();
    // All 61 * 3 pixels are white in three channels, 549 bytes of 255.
    EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 255), 61 * 3 * 3);
}

TEST(VexLoadTiff, HandMadeModifiedHuffmanRowsStartOnByteBoundaries) {
    // Width 8: white 3, black 2, white 3 (1000 11 1000), then white 0, black 8 (00110101 000101),
    // each row padded to its byte.
    const std::vector<uint8_t> rows = {0b10001110, 0b00000000, 0b00110101, 0b00010100};
    // An end-of-line code, eleven zeros and a one, padded to two bytes. Modified Huffman rows
    // carry no such code, so it has to be refused as bad data.
    const std::vector<uint8_t> eol = {0b00000000, 0b00010000};
    const uint32_t nData = DataOffset(7);
    // Compression 2 is modified Huffman and photometric 0 means that white is zero. The seven
    // entries put the data at nData.
    const auto tiff = [&](const std::vector<uint8_t>& data, uint32_t nRows) {
        return HandTiff({{256, 3, 1, 8},
                         {257, 3, 1, nRows},
                         {258, 3, 1, 1},
                         {259, 3, 1, 2},
                         {262, 3, 1, 0},
                         {273, 4, 1, nData},
                         {277, 3, 1, 1}},
                        data);
    };
    const auto loaded = LoadTiffBytes(tiff(rows, 2));
    ASSERT_EQ(loaded->nResult, VEXLOAD_OK);
    // Bottom-up: the last row first; white-is-zero keeps the bits as stored.
    EXPECT_EQ(loaded->Bytes()[48], 0xFF);
    // The two table entries end at byte 48 and a row takes 4 bytes, so the top row is at 52: white
    // 3, black 2, white 3 is 00011000.
    EXPECT_EQ(loaded->Bytes()[52], 0x18);
    EXPECT_EQ(LoadTiffBytes(tiff(eol, 1))->nResult, VEXLOAD_BAD_DATA);
    EXPECT_EQ(LoadTiffBytes(tiff({0b10001110}, 2))->nResult, VEXLOAD_CANNOT_READ); // data end early
}
