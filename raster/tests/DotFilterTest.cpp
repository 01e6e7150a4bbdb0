/*
 * Runs small images through the three speck filters and checks which pixels are replaced and that
 * no row is lost. Filtered feeds an image in chunks to a filter that has been set up; Process
 * overwrites the buffer with finished rows and may hold some back, so a last call with no input
 * collects the rest. MonoFiltered wraps this for 1-bit pictures drawn as text. After that last
 * call a filter can take another image, which the random test relies on.
 */
#include "raster/DotFilter.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Every row through the filter in chunks of the given size, then the held rows; the rows delivered.
std::vector<uint8_t> Filtered(CSpeckFilter& filter, std::vector<uint8_t> rows, int32_t nStride,
                              int32_t nChunk) {
    const int32_t nHeight = int32_t(rows.size()) / nStride;
    std::vector<uint8_t> out;
    // One buffer serves for input and output. The last call puts in no rows but can deliver up to
    // MostHeldRows(), so the size follows the larger of that and the chunk.
    std::vector<uint8_t> buffer(size_t(std::max(nChunk, filter.MostHeldRows()) + 1) * size_t(nStride));
    auto take = [&](int32_t n) { out.insert(out.end(), buffer.begin(), buffer.begin() + n * nStride); };
    for (int32_t y = 0; y < nHeight; y += nChunk) {
        const int32_t n = std::min(nChunk, nHeight - y);
        std::copy_n(rows.begin() + y * nStride, n * nStride, buffer.begin());
        // Fewer rows than went in may come back, and they start at the front of the buffer, where
        // take reads them.
        const int32_t nOut = filter.Process(buffer.data(), n, false);
        EXPECT_LE(nOut, n);
        take(nOut);
    }
    // No rows together with true ends the image. Without this call the rows still held would be
    // missing from the result.
    const int32_t nHeld = filter.Process(buffer.data(), 0, true);
    EXPECT_LE(nHeld, filter.MostHeldRows());
    take(nHeld);
    return out;
}

// A picture of '#' (set) and '.' (clear) through the 1-bit filter, and back as a picture.
std::vector<std::string> MonoFiltered(const std::vector<std::string>& picture, int nSize, int nMode) {
    const int32_t w = int32_t(picture[0].size());
    // Eight pixels share a byte, the leftmost in the top bit, so a width of 10 takes 2 bytes.
    const int32_t nStride = (w + 7) / 8;
    std::vector<uint8_t> rows(picture.size() * size_t(nStride), 0);
    for (size_t y = 0; y < picture.size(); ++y)
        for (int32_t x = 0; x < w; ++x)
            if (picture[y][size_t(x)] == '#')
                rows[y * size_t(nStride) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    CSpeckFilter filter;
    EXPECT_EQ(filter.Setup(w, nStride, nSize, true, nMode), 1);
    const std::vector<uint8_t> out = Filtered(filter, rows, nStride, 1);
    std::vector<std::string> result(picture.size(), std::string(size_t(w), '.'));
    // The second condition stops at the last complete row delivered, so missing rows show up as
    // '.' instead of being read past the end of out.
    for (size_t y = 0; y < picture.size() && (y + 1) * size_t(nStride) <= out.size(); ++y)
        for (int32_t x = 0; x < w; ++x)
            if (out[y * size_t(nStride) + size_t(x / 8)] & (0x80 >> (x % 8)))
                result[y][size_t(x)] = '#';
    return result;
}

} // namespace

TEST(SpeckFilter, OneBitGroupsOfAtMostTheSizeAreErased) {
    struct Case {
        const char* pName;
        int nMode;
        std::vector<std::string> picture;
        std::vector<std::string> expected;
    };
    // The result when the whole figure is erased: 8 rows of 10 clear pixels, the size of the
    // pictures below.
    const std::vector<std::string> blank(8, "..........");
    // The last rows of an image are delivered unsearched, so the figures stay above them.
    const std::vector<Case> cases = {
        {"single dot",
         0,
         {"..........", "....#.....", "..........", "..........", "..........", "..........", "..........",
          ".........."},
         blank},
        {"three in an L",
         0,
         {"..........", "...#......", "...##.....", "..........", "..........", "..........", "..........",
          ".........."},
         blank},
        {"row of five",
         0,
         {"..........", ".#####....", "..........", "..........", "..........", "..........", "..........",
          ".........."},
         {"..........", ".#####....", "..........", "..........", "..........", "..........", "..........",
          ".........."}},
        {"column of five at the edge",
         0,
         {"#.........", "#.........", "#.........", "#.........", "#.........", "..........", "..........",
          ".........."},
         {"#.........", "#.........", "#.........", "#.........", "#.........", "..........", "..........",
          ".........."}},
        {"square of four",
         0,
         {"..........", "..##......", "..##......", "..........", "..........", "..........", "..........",
          ".........."},
         {"..........", "..##......", "..##......", "..........", "..........", "..........", "..........",
          ".........."}},
        {"row with a foot",
         0,
         {"..........", "#####.....", "..#.......", "..........", "..........", "..........", "..........",
          ".........."},
         {"..........", "#####.....", "..#.......", "..........", "..........", "..........", "..........",
          ".........."}},
        {"diagonal dot off a bar",
         0,
         {"..........", ".....#....", "#####.....", "..........", "..........", "..........", "..........",
          ".........."},
         {"..........", ".....#....", "#####.....", "..........", "..........", "..........", "..........",
          ".........."}},
        {"hole kept in mode 0",
         0,
         {"######....", "######....", "###.##....", "######....", "######....", "..........", "..........",
          ".........."},
         {"######....", "######....", "###.##....", "######....", "######....", "..........", "..........",
          ".........."}},
        {"hole filled in mode 1",
         1,
         {"######....", "######....", "###.##....", "######....", "######....", "..........", "..........",
          ".........."},
         {"######....", "######....", "######....", "######....", "######....", "..........", "..........",
          ".........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        // The size of 3 counts pixels and not extent: the square of four would fit in 3 x 3 and
        // still stays. Pixels that touch at a corner belong together, so the dot off the bar is
        // part of a group of six and is kept. The single clear pixel inside the block is filled in
        // mode 1 and left in mode 0.
        EXPECT_EQ(MonoFiltered(c.picture, 3, c.nMode), c.expected);
    }
}

TEST(SpeckFilter, EightBitPixelsPastTheThresholdTakeTheMedian) {
    struct Case {
        uint8_t nPixel;
        int nMode;
        uint8_t nExpected;
    };
    // On a uniform 100: more than 8 below is a dark speck, more than 8 above a light one.
    const std::vector<Case> cases = {{90, 0, 100}, {92, 0, 92}, {110, 0, 110}, {110, 1, 100}, {108, 1, 108}};
    // A difference of exactly 8 is kept, so 92 and 108 stay while 90 becomes 100. 110 is left in
    // mode 0 and replaced in mode 1, so light specks are treated in mode 1 alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.nPixel));
        std::vector<uint8_t> rows(12 * 12, 100);
        rows[3 * 12 + 5] = c.nPixel;
        CSpeckFilter8 filter;
        ASSERT_EQ(filter.Setup(12, 12, 3, false, c.nMode), 1);
        const std::vector<uint8_t> out = Filtered(filter, rows, 12, 1);
        ASSERT_EQ(out.size(), rows.size());
        EXPECT_EQ(out[3 * 12 + 5], c.nExpected);
        // Comparing the whole image after this shows that the pixels around the speck were left as
        // they were.
        rows[3 * 12 + 5] = c.nExpected;
        EXPECT_EQ(out, rows);
    }
}

TEST(SpeckFilter, ColourPixelDarkerInAnyChannelIsADarkSpeck) {
    // Blue 20 darker and red 20 lighter than the paper (blue, green, red in memory).
    const std::vector<uint8_t> paper = {100, 150, 200};
    std::vector<uint8_t> rows;
    for (int i = 0; i < 10 * 10; ++i)
        rows.insert(rows.end(), paper.begin(), paper.end());
    // Row 3, column 4 of a 10 pixel wide image, at 3 bytes per pixel: byte 102.
    const size_t nSpeck = size_t(3 * 10 + 4) * 3;
    rows[nSpeck] = 80;
    rows[nSpeck + 2] = 220;
    // Mode 0 leaves light specks alone, so there the darker blue must be what marks the pixel. It
    // is then replaced as a whole: red goes back from 220 to 200 along with blue.
    for (int nMode : {0, 1}) {
        CSpeckFilter24 filter;
        ASSERT_EQ(filter.Setup(10, 30, 2, false, nMode), 1);
        const std::vector<uint8_t> out = Filtered(filter, rows, 30, 1);
        ASSERT_EQ(out.size(), rows.size());
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + long(nSpeck), out.begin() + long(nSpeck) + 3), paper);
    }
}

TEST(SpeckFilter, MedianWindowIsOddAndCoversGroupsOfTheSize) {
    // A 2 x 2 dark block survives a 3 x 3 median (S = 3, four of nine dark) but not a 5 x 5 one.
    for (int nSize : {2, 3, 4, 5}) {
        SCOPED_TRACE(nSize);
        std::vector<uint8_t> rows(16 * 16, 200);
        for (int y : {3, 4})
            for (int x : {6, 7})
                rows[size_t(y * 16 + x)] = 40;
        CSpeckFilter8 filter;
        ASSERT_EQ(filter.Setup(16, 16, nSize, false, 0), 1);
        const std::vector<uint8_t> out = Filtered(filter, rows, 16, 1);
        ASSERT_EQ(out.size(), rows.size());
        // The block has four pixels. Sizes 2 and 3 leave it, while sizes 4 and 5 give its top left
        // pixel the surrounding 200, the same limit as for the square of four in the 1-bit test.
        EXPECT_EQ(out[3 * 16 + 6], nSize >= 4 ? 200 : 40);
    }
}

TEST(SpeckFilter, RefusesSetUpsItCannotServe) {
    CSpeckFilter mono;
    // A width of 0 and a negative size are refused. A size of 0 is accepted, since the random runs
    // below include it.
    EXPECT_EQ(mono.Setup(0, 4, 3, true, 0), 0);
    EXPECT_EQ(mono.Setup(10, 2, -1, true, 0), 0);
    CSpeckFilter24 colour;
    EXPECT_EQ(colour.Setup(10, 20, 3, true, 0), 0); // rows shorter than 10 pixels of 3 bytes
    uint8_t row[4] = {};
    // After a refused Setup, Process delivers no rows.
    EXPECT_EQ(colour.Process(row, 1, false), 0);
}

TEST(SpeckFilter, PropertyEveryRowComesOutAndConstantImagesStay) {
    // The fixed seed repeats the same 120 runs, 40 for each of the three kinds.
    std::mt19937 rng(44);
    for (int nRun = 0; nRun < 120; ++nRun) {
        const int nKind = nRun % 3;
        const int nChannels = nKind == 2 ? 3 : 1;
        const int32_t w = 1 + int32_t(rng() % 90);
        const int32_t h = 1 + int32_t(rng() % 60);
        const int nSize = int(rng() % 9);
        const int nMode = int(rng() % 2);
        // 1-bit rows get 0 to 2 spare bytes and the others 0 to 3, so code that mixes up stride
        // and row width is caught.
        const int32_t nStride =
            nKind == 0 ? (w + 7) / 8 + int32_t(rng() % 3) : w * nChannels + int32_t(rng() % 4);
        // Chunks of 1 to 12 rows put the breaks between calls at varying places, and can be
        // smaller or larger than the image.
        const int32_t nChunk = 1 + int32_t(rng() % 12);
        SCOPED_TRACE(testing::Message() << "kind " << nKind << " " << w << "x" << h << " S " << nSize
                                        << " mode " << nMode << " chunk " << nChunk);
        // CSpeckFilter8 and CSpeckFilter24 are held through the base type, so one call of Filtered
        // serves the three kinds.
        std::unique_ptr<CSpeckFilter> pFilter;
        if (nKind == 0)
            pFilter = std::make_unique<CSpeckFilter>();
        else if (nKind == 1)
            pFilter = std::make_unique<CSpeckFilter8>();
        else
            pFilter = std::make_unique<CSpeckFilter24>();
        ASSERT_EQ(pFilter->Setup(w, nStride, nSize, false, nMode), 1);
        std::vector<uint8_t> noise(size_t(h) * size_t(nStride));
        for (uint8_t& b : noise)
            b = uint8_t(rng());
        // Random pixels have no simple expected picture, so just the number of bytes is compared:
        // rows may change but must not be lost or doubled.
        EXPECT_EQ(Filtered(*pFilter, noise, nStride, nChunk).size(), noise.size());
        // A second image through the same filter: it starts afresh after the last rows.
        const std::vector<uint8_t> constant(noise.size(), uint8_t(nKind == 0 ? 0xFF : 77));
        // The whole vectors are compared, so the spare bytes at the row ends must come back
        // unchanged too. For the 1-bit kind 0xFF means that every pixel is set.
        EXPECT_EQ(Filtered(*pFilter, constant, nStride, nChunk), constant);
    }
}
