// The fill tool's region mask and the painting of a mask, on one-bit pictures and on colour.

#include "tracer/Dib.h"
#include "tracer/DibHeader.h"
#include "tracer/tests/MonoPicture.h"

#include <gtest/gtest.h>

namespace {

// The pixels of one colour as '#', rows from the top.
std::vector<std::string> Rows(const CDIB& dib, uint32_t crHash) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < dib.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < dib.GetWidth(); ++x)
            row += dib.GetPixel(x, y) == crHash ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A mask's region (its 1 pixels, white in its table) as '#'.
std::vector<std::string> MaskRows(const CDIB& mask) {
    return Rows(mask, 0xFFFFFF);
}

// A 24-bit picture of the colours given per pixel, rows from the top.
CDIB ColorPicture(int32_t nWidth, int32_t nHeight, const std::vector<uint32_t>& colors) {
    using namespace DibHeader;
    const int32_t nStride = CDIB::Stride(nWidth, 24);
    std::vector<uint8_t> block(40 + size_t(nStride) * nHeight, 0);
    SetU32(block.data(), kSize, 40);
    SetU32(block.data(), kWidth, uint32_t(nWidth));
    SetU32(block.data(), kHeight, uint32_t(nHeight));
    SetU16(block.data(), kPlanes, 1);
    SetU16(block.data(), kBitCount, 24);
    for (int32_t y = 0; y < nHeight; ++y)
        for (int32_t x = 0; x < nWidth; ++x) {
            const uint32_t c = colors[size_t(y * nWidth + x)];
            uint8_t* p = block.data() + 40 + size_t(nHeight - 1 - y) * nStride + 3 * size_t(x);
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
        }
    CDIB dib;
    EXPECT_EQ(dib.Attach(block), CDIB::attachOk);
    return dib;
}

} // namespace

TEST(Fill, TheRegionIsFourConnectedAndKeepsToItsColour) {
    const CDIB picture = MonoPicture({
        "##....#",
        "##...#.",
        "..#....",
        "###.##.",
    });
    struct CCase {
        int32_t x, y;
        std::vector<std::string> region;
    };
    const CCase cases[] = {
        // The shape at the top left; the pixel touching it across a corner is not taken.
        {0, 0, {"##.....", "##.....", ".......", "......."}},
        // The white around them; the two white pixels shut in at the left stay out.
        {3, 3, {"..####.", "..###.#", "...####", "...#..#"}},
        // A pixel joined to the bar below it, but not to the shape across its corner.
        {2, 2, {".......", ".......", "..#....", "###...."}},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(MaskRows(picture.FloodFillMask(c.x, c.y, 0)), c.region) << c.x << "," << c.y;
    EXPECT_TRUE(picture.FloodFillMask(7, 0, 0).IsEmpty());
    EXPECT_TRUE(picture.FloodFillMask(0, -1, 0).IsEmpty());
}

TEST(Fill, TheToleranceIsPerChannelAndHeldTo255) {
    // Red shades in a row, and one far off in green.
    const CDIB picture = ColorPicture(5, 1, {0x000064, 0x000069, 0x00006E, 0x003264, 0x0000FF});
    struct CCase {
        int nTolerance;
        std::string region;
    };
    for (const CCase& c : {CCase{0, "#...."}, CCase{5, "##..."}, CCase{-10, "###.."}, CCase{49, "###.."},
                           CCase{50, "####."}, CCase{155, "#####"}, CCase{1000, "#####"}})
        EXPECT_EQ(MaskRows(picture.FloodFillMask(0, 0, c.nTolerance)).front(), c.region) << c.nTolerance;
}

// Every stretch of a row starts a seed: a row of 15000 one-pixel stretches under a white row needs
// far more seeds at once than a fixed stack of 10000 holds.
TEST(Fill, AJaggedRegionIsFilledWhole) {
    const int32_t nWidth = 30000;
    std::string comb(nWidth, '.');
    for (int32_t x = 1; x < nWidth; x += 2)
        comb[size_t(x)] = '#';
    const CDIB picture = MonoPicture({std::string(nWidth, '.'), comb});
    const CDIB mask = picture.FloodFillMask(0, 0, 0);
    ASSERT_FALSE(mask.IsEmpty());
    std::string expected = comb;
    for (char& c : expected)
        c = c == '.' ? '#' : '.';
    EXPECT_EQ(MaskRows(mask), (std::vector<std::string>{std::string(nWidth, '#'), expected}));
}

TEST(Fill, PaintingAMaskSetsOnlyItsPixels) {
    CDIB picture = MonoPicture({"##..", "#..#", "...."});
    const CDIB mask = picture.FloodFillMask(0, 0, 0);
    CDIB painted = picture;
    painted.PaintMask(0xFFFFFF, &mask);
    EXPECT_EQ(Rows(painted, 0), (std::vector<std::string>{"....", "...#", "...."}));
    painted.PaintMask(0, &mask);
    EXPECT_EQ(Rows(painted, 0), (std::vector<std::string>{"##..", "#..#", "...."}));
    // Without a mask of the image's size every pixel takes the colour.
    const CDIB smaller = MonoPicture({"#"}).FloodFillMask(0, 0, 0);
    for (const CDIB* pMask : {static_cast<const CDIB*>(nullptr), &smaller}) {
        CDIB all = picture;
        all.PaintMask(0, pMask);
        EXPECT_EQ(Rows(all, 0), (std::vector<std::string>{"####", "####", "####"}));
    }

    // Colour takes the colour's bytes; grey takes the nearest entry of its table.
    CDIB color = ColorPicture(3, 1, {0x000064, 0x0000FF, 0x000064});
    const CDIB reds = color.FloodFillMask(0, 0, 0);
    color.PaintMask(0x123456, &reds);
    EXPECT_EQ(color.GetPixel(0, 0), 0x123456u);
    EXPECT_EQ(color.GetPixel(1, 0), 0x0000FFu);
    EXPECT_EQ(color.GetPixel(2, 0), 0x000064u); // not connected to the seed
    CDIB grey = picture;
    ASSERT_TRUE(grey.ToGray());
    grey.PaintMask(0x1E1E20, &mask); // nearest to grey 31
    EXPECT_EQ(grey.GetPixel(0, 0), 0x1F1F1Fu);
    EXPECT_EQ(grey.GetPixel(2, 0), 0xFFFFFFu);
}
