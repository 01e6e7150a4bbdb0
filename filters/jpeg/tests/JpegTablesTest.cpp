/*
 * Checks the scaling of the quantisation tables and the zig-zag order against values worked out by
 * hand, with no image coded.
 */
#include "filters/jpeg/JpegTables.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(JpegTables, QualityScalesTheAnnexTables) {
    for (const auto* pBase : {&kLuminanceQuantisation, &kChrominanceQuantisation}) {
        EXPECT_EQ(ScaledQuantisation(*pBase, 50), *pBase);
        const auto best = ScaledQuantisation(*pBase, 100);
        // At quality 100 the scale is 0, so the lower limit lifts every entry to 1.
        EXPECT_TRUE(std::all_of(best.begin(), best.end(), [](uint8_t n) { return n == 1; }));
        const auto worst = ScaledQuantisation(*pBase, 1);
        EXPECT_TRUE(std::all_of(worst.begin(), worst.end(), [](uint8_t n) { return n == 255; }));
    }
    // Quality 75 halves, rounding to the nearest: 16 -> 8, 11 -> 6 (5.5 up), 99 -> 50.
    const auto half = ScaledQuantisation(kLuminanceQuantisation, 75);
    EXPECT_EQ(half[0], 8);
    EXPECT_EQ(half[1], 6);
    EXPECT_EQ(ScaledQuantisation(kChrominanceQuantisation, 75)[63], 50);
    // Below 50 the scale is 5000 / q: quality 10 makes 16 into 80.
    EXPECT_EQ(ScaledQuantisation(kLuminanceQuantisation, 10)[0], 80);
}

TEST(JpegTables, ZigzagVisitsEveryPositionOnce) {
    // Sixty-four entries without a repeat must cover all 64 positions.
    std::array<bool, 64> seen{};
    for (const uint8_t n : kZigzagToNatural) {
        EXPECT_FALSE(seen[n]);
        seen[n] = true;
    }
    // A transposed zig-zag would also pass the loop, but would hold 1 here.
    EXPECT_EQ(kZigzagToNatural[2], 8);
    EXPECT_EQ(kZigzagToNatural[63], 63);
}

} // namespace
