/*
 * Builds small device-independent bitmaps in memory, has CEmfBitmap read them, and compares the
 * pixels with rows written out by hand. A CDibForm describes the header, InfoOf turns it into
 * bytes, and the bits are given separately, as the reader takes them. PixelsOf then brings
 * whatever pixel format comes back to plain 0xRRGGBB rows, so the expectations depend neither on
 * the format the reader picks nor on its row order. Malformed input has to be refused, and a
 * partial band of rows is read through ReadRows.
 */
#include "exchange/metafile/EmfBitmap.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Rows = std::vector<std::vector<uint32_t>>; // 0xRRGGBB, top row first

// Low byte first whatever the host's byte order. A colour 0x00RRGGBB thus goes out as blue, green,
// red, zero, the layout of a colour table entry.
void Put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

struct CDibForm {
    uint32_t nHeaderSize = 40;
    int32_t nWidth = 0;
    int32_t nHeight = 0; // negative: top-down
    uint16_t nBitCount = 0;
    uint32_t nCompression = 0;
    std::vector<uint32_t> masks; // after a 40-byte header, or inside a longer one
    std::vector<uint32_t> table; // 0x00RRGGBB
};

// The header block as a blit record carries it: header, masks, colour table.
Bytes InfoOf(const CDibForm& form) {
    Bytes info;
    // A negative height wraps to its two's complement bits, which the reader sees as the same
    // negative number. The colour count is the table's real length, so a table of three entries
    // for 8 bits is declared as three and not taken as 256.
    for (uint32_t v : {form.nHeaderSize, uint32_t(form.nWidth), uint32_t(form.nHeight),
                       1u | uint32_t(form.nBitCount) << 16, form.nCompression, 0u, 0u, 0u,
                       uint32_t(form.table.size()), 0u})
        Put32(info, v);
    for (uint32_t v : form.masks)
        Put32(info, v);
    // With a 40-byte header the masks lie behind it and this changes nothing. With 108 bytes the
    // three masks fill offsets 40 to 51 inside the header, and zeros pad it from 52 to 108, so
    // that the colour table starts behind the whole header.
    info.resize(std::max<size_t>(info.size(), form.nHeaderSize), 0);
    for (uint32_t v : form.table)
        Put32(info, v);
    return info;
}

// The bitmap's pixels, top row first, whatever its form and row order.
Rows PixelsOf(const CDeviceBitmap& bitmap) {
    Rows rows;
    for (int32_t y = 0; y < bitmap.m_nHeight; ++y) {
        // In a bottom-up bitmap of three rows the top row, y = 0, is stored row 2.
        const int32_t nStored = bitmap.m_bBottomUp ? bitmap.m_nHeight - 1 - y : y;
        const uint8_t* p = bitmap.m_pBits + int64_t{nStored} * bitmap.m_nStride;
        auto& row = rows.emplace_back();
        for (int32_t x = 0; x < bitmap.m_nWidth; ++x) {
            auto bgr = [](const uint8_t* q) { return uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0]; };
            // Stays -1 for the direct colour formats, which push their pixel in the switch; the
            // indexed ones leave the table lookup to the end of the loop.
            int nIndex = -1;
            switch (bitmap.m_format) {
            case CDeviceBitmap::Format::mono1:
                // The leftmost pixel is the highest bit: x = 0 shifts by 7, and x = 9 takes byte 1
                // shifted by 6.
                nIndex = p[x / 8] >> (7 - x % 8) & 1;
                break;
            case CDeviceBitmap::Format::indexed8:
                nIndex = p[x];
                break;
            case CDeviceBitmap::Format::bgr24:
                row.push_back(bgr(p + 3 * x));
                break;
            case CDeviceBitmap::Format::bgrx32:
                row.push_back(bgr(p + 4 * x));
                break;
            }
            // An index past the table gives a value that no case expects, so the comparison fails
            // instead of the lookup reading beyond the table.
            if (nIndex >= 0)
                row.push_back(nIndex < bitmap.m_nColorCount ? bgr(bitmap.m_pColorTable + 4 * nIndex)
                                                            : 0xDEAD);
        }
    }
    return rows;
}

constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0;
// Entry i is i times 0x111111, so an expected colour shows its index. Entry 0 is black, which is
// also what the RLE cases expect for pixels the data skips.
const std::vector<uint32_t> kTable = {K,        0x111111, 0x222222, 0x333333, 0x444444,
                                      0x555555, 0x666666, 0x777777, 0x888888};

struct Case {
    const char* pszName;
    CDibForm form;
    Bytes bits;
    Rows expected; // empty: refused
};

TEST(EmfBitmapTest, DibFormsReadToTheirPixels) {
    // Narrow fields widen to the full byte range: in 5-5-5, 0x4210 has 16 of 31 in each field, and
    // 16 << 3 | 16 >> 2 is 0x84. In the RLE8 case two pixels of index 1 leave room for two of the
    // three absolute ones, and the run of 7 after them falls outside the row. The delta of 1, 0
    // then puts index 4 at x = 1, and the delta of 1, 1 from x = 2 puts index 5 at x = 3 one row
    // up.
    const std::vector<Case> cases = {
        {"1 bit bottom-up",
         {40, 3, 2, 1, 0, {}, {K, W}},
         {0xA0, 0, 0, 0, 0x40, 0, 0, 0},
         {{K, W, K}, {W, K, W}}},
        {"4 bit top-down",
         {40, 3, -2, 4, 0, {}, {B, G, R}},
         {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0},
         {{B, G, R}, {R, R, G}}},
        {"8 bit, short table", {40, 2, 2, 8, 0, {}, {R, G, B}}, {2, 1, 0, 0, 0, 2, 0, 0}, {{R, B}, {B, G}}},
        {"16 bit 5-5-5",
         {40, 3, 1, 16, 0, {}, {}},
         {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x42, 0, 0},
         {{R, G, 0x848484}}},
        {"16 bit fields 5-6-5",
         {40, 3, -1, 16, 3, {0xF800, 0x07E0, 0x001F}, {}},
         {0x00, 0xF8, 0xE0, 0x07, 0x10, 0x04, 0, 0},
         {{R, G, 0x008284}}},
        {"24 bit top-down",
         {40, 1, -2, 24, 0, {}, {}},
         {0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0},
         {{0x332211}, {0x665544}}},
        {"32 bit bottom-up",
         {40, 2, 2, 32, 0, {}, {}},
         {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0},
         {{0x090807, 0x0C0B0A}, {0x030201, 0x060504}}},
        {"32 bit plain fields", {40, 1, 1, 32, 3, {R, G, B}, {}}, {0x11, 0x22, 0x33, 0x44}, {{0x332211}}},
        {"32 bit fields red low, in a longer header",
         {108, 2, 1, 32, 3, {0xFF, 0xFF00, 0xFF0000}, {}},
         {0x11, 0x22, 0x33, 0, 0xFF, 0, 0, 0},
         {{0x112233, R}}},
        {"32 bit ten-bit fields",
         {40, 1, 1, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, {}},
         {0xFF, 0x03, 0xF0, 0x3F},
         {{0xFF00FF}}},
        // Every escape: a run, an absolute run cut at the row's end, end of line, a delta across
        // rows, end of bitmap with bytes after it.
        {"RLE8",
         {40, 4, 3, 8, 1, {}, kTable},
         {0x02, 0x01, 0x00, 0x03, 0x02, 0x03, 0x01, 0x00, 0x03, 0x07, 0x00, 0x00, 0x00, 0x02,
          0x01, 0x00, 0x01, 0x04, 0x00, 0x02, 0x01, 0x01, 0x01, 0x05, 0x00, 0x01, 0x04, 0x06},
         {{0, 0, 0, 0x555555}, {0, 0x444444, 0, 0}, {0x111111, 0x111111, 0x222222, 0x333333}}},
        // Alternating halves, an absolute run of five (three bytes and a pad byte), end of line.
        {"RLE4",
         {40, 5, 3, 4, 2, {}, kTable},
         {0x05, 0x12, 0x00, 0x00, 0x00, 0x05, 0x34, 0x56, 0x70, 0x00, 0x00, 0x00, 0x02, 0x88, 0x00, 0x01},
         {{0x888888, 0x888888, 0, 0, 0},
          {0x333333, 0x444444, 0x555555, 0x666666, 0x777777},
          {0x111111, 0x222222, 0x111111, 0x222222, 0x111111}}},
        {"RLE8 runs past the row and the bitmap are cut",
         {40, 2, 1, 8, 1, {}, kTable},
         {0x05, 0x01, 0x00, 0x02, 0xFF, 0xFF, 0x03, 0x02, 0x00, 0x00, 0x03, 0x02},
         {{0x111111, 0x111111}}},
        {"RLE8 ending inside an absolute run",
         {40, 4, 1, 8, 1, {}, kTable},
         {0x00, 0x05, 0x01, 0x02},
         {{0x111111, 0x222222, 0, 0}}},
        // Refused.
        {"bit fields without their masks", {40, 1, 1, 32, 3, {}, {}}, {0, 0, 0, 0}, {}},
        {"bit field of two runs", {40, 1, 1, 16, 3, {0xF0F0, 0x0F00, 0x000F}, {}}, {0, 0, 0, 0}, {}},
        {"bit field past a 16-bit pixel",
         {40, 1, 1, 16, 3, {0x1F0000, 0x07E0, 0x001F}, {}},
         {0, 0, 0, 0},
         {}},
        {"bit fields on 8 bits", {40, 1, 1, 8, 3, {R, G, B}, kTable}, {0, 0, 0, 0}, {}},
        {"rows cut short", {40, 4, 4, 24, 0, {}, {}}, Bytes(8, 0), {}},
        {"2 bit", {40, 4, 1, 2, 0, {}, {K, W, R, G}}, {0, 0, 0, 0}, {}},
        {"RLE8 stored top-down", {40, 1, -1, 8, 1, {}, kTable}, {0x01, 0x01, 0x00, 0x01}, {}},
        {"RLE4 on 8 bits", {40, 1, 1, 8, 2, {}, kTable}, {0x01, 0x01, 0x00, 0x01}, {}},
        {"RLE8 of a vast bitmap", {40, 1 << 16, 1 << 16, 8, 1, {}, kTable}, {0x00, 0x01}, {}},
        {"no rows", {40, 1, 0, 24, 0, {}, {}}, {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const Bytes info = InfoOf(c.form);
        CEmfBitmap bitmap;
        const bool bRead = bitmap.Read(info.data(), info.size(), c.bits.data(), c.bits.size());
        // Empty expected rows stand for a refusal. A mismatch ends the whole test here, before
        // pixels are taken from a bitmap that was not read.
        ASSERT_EQ(bRead, !c.expected.empty());
        if (bRead)
            EXPECT_EQ(PixelsOf(bitmap.Bitmap()), c.expected);
        else
            EXPECT_FALSE(bitmap.Bitmap().IsValid());
    }
}

TEST(EmfBitmapTest, AHeaderOrTableShorterThanItsBlockIsRefused) {
    const Bytes info = InfoOf({40, 2, 1, 8, 0, {}, {R, G}});
    const Bytes bits(4, 1);
    CEmfBitmap bitmap;
    ASSERT_TRUE(bitmap.Read(info.data(), info.size(), bits.data(), bits.size()));
    // The block is 48 bytes, 40 of header and 8 of table. One byte less cuts the second colour,
    // and 20 less leaves 28, short of the header itself. The same object has just read the full
    // block, so an earlier success must not carry over.
    for (size_t nCut : {size_t{1}, size_t{20}}) {
        SCOPED_TRACE(nCut);
        EXPECT_FALSE(bitmap.Read(info.data(), info.size() - nCut, bits.data(), bits.size()));
    }
    // Dropping the last 4 of 52 bytes takes away the blue mask; the 4 bytes of bits would be
    // enough for the one pixel.
    const Bytes fields = InfoOf({40, 1, 1, 32, 3, {R, G, B}, {}});
    EXPECT_FALSE(bitmap.Read(fields.data(), fields.size() - 4, bits.data(), bits.size()));
}

TEST(EmfBitmapTest, ABandIsTheRowsStoredFirst) {
    // Three rows bottom-up, of which the bits hold the lowest two.
    const Bytes info = InfoOf({40, 1, 3, 8, 0, {}, {R, G, B}});
    // Each one-pixel row is padded to 4 bytes, so these 8 bytes are two rows where the header's
    // height needs 12. Index 0 is the lowest row and index 1 the one above it, hence green over
    // red.
    const Bytes bits = {0, 0, 0, 0, 1, 0, 0, 0};
    CEmfBitmap bitmap;
    EXPECT_FALSE(bitmap.Read(info.data(), info.size(), bits.data(), bits.size()));
    ASSERT_TRUE(bitmap.ReadRows(info.data(), info.size(), bits.data(), bits.size(), 2));
    EXPECT_EQ(PixelsOf(bitmap.Bitmap()), (Rows{{G}, {R}}));
    // The header's own height stays available beside the smaller height of the band.
    EXPECT_EQ(bitmap.HeaderHeight(), 3);
    EXPECT_FALSE(bitmap.ReadRows(info.data(), info.size(), bits.data(), bits.size(), 3));
}

} // namespace
