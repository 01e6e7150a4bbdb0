/*
 * Checks AciToRgb against colours written out by hand: fixed rows, samples of the computed wheel,
 * the byte order and indexes outside the table. The samples include both ends of the wheel, 10 and
 * 249, and the first grey after it, where an error in the run limits would show.
 */
#include "common/AciColors.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t Rgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}

struct AciRow {
    int nIndex;
    uint32_t rgb;
};

} // namespace

TEST(AciColors, FixedRowsAndWheelSamples) {
    const AciRow rows[] = {
        {0, Rgb(0, 0, 0)},         {1, Rgb(255, 0, 0)},     {2, Rgb(255, 255, 0)},
        {5, Rgb(0, 0, 255)},       {7, Rgb(0, 0, 0)},       {8, Rgb(128, 128, 128)},
        {9, Rgb(220, 220, 220)},   {10, Rgb(255, 0, 0)},    {11, Rgb(255, 127, 127)},
        {30, Rgb(255, 127, 0)},    {37, Rgb(149, 112, 74)}, {140, Rgb(0, 191, 255)},
        {249, Rgb(114, 57, 71)},   {250, Rgb(84, 84, 84)},  {254, Rgb(220, 220, 220)},
        {255, Rgb(255, 255, 255)},
    };
    for (const AciRow& row : rows) {
        EXPECT_EQ(AciToRgb(row.nIndex), row.rgb) << "index " << row.nIndex;
    }
}

TEST(AciColors, ValueIsBlueGreenRedFromTheLowByte) {
    // Plain hexadecimal here, so that a byte-order mistake shared by both Rgb helpers would still
    // be caught.
    EXPECT_EQ(AciToRgb(1), 0x000000FFu);
    EXPECT_EQ(AciToRgb(5), 0x00FF0000u);
}

TEST(AciColors, IndexOutsideTheTableGivesBlack) {
    // 256 is the first index past the end.
    EXPECT_EQ(AciToRgb(256), 0u);
    EXPECT_EQ(AciToRgb(-1), 0u);
    EXPECT_EQ(AciToRgb(100000), 0u);
}
