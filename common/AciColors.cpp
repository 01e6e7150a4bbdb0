/*
 * Turns a colour index into a colour value by one lookup in a table that is worked out at compile
 * time. MakeAciTable joins three runs: ten fixed colours at 0..9, the computed wheel at 10..249
 * and six greys up to white at 250..255. The table is constant, so AciToRgb needs no set-up call
 * before it.
 */
#include "common/AciColors.h"

#include <array>
#include <cstddef>

namespace {

// Red sits in the lowest byte. Nothing is masked, so a channel above 255 would spill into the next
// one.
constexpr uint32_t Rgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}

constexpr std::size_t kColorCount = 256;
constexpr int kFirstWheelIndex = 10;
constexpr int kLastWheelIndex = 249;

// Channel value of a wheel step 0..4 by darkness level 0..4, for the full and the pale variant.
constexpr unsigned kFullLevels[5][5] = {
    {0, 63, 127, 191, 255}, {0, 55, 110, 165, 221}, {0, 46, 92, 138, 184},
    {0, 37, 74, 112, 149},  {0, 28, 57, 86, 114},
};
constexpr unsigned kPaleLevels[5][5] = {
    {127, 159, 191, 223, 255}, {110, 138, 165, 193, 221}, {92, 115, 138, 161, 184},
    {74, 93, 112, 131, 149},   {57, 71, 86, 100, 114},
};

// Indexes 10..249: 24 hues 15 degrees apart from red, each in five levels, full and pale.
constexpr uint32_t WheelColor(int nIndex) {
    const int hue = (nIndex - kFirstWheelIndex) / 10;
    const int shade = (nIndex - kFirstWheelIndex) % 10;
    // Even shades take the full row, odd ones the pale row, and shade / 2 is the darkness. Index
    // 37 is hue 2, shade 7: pale row 3 with steps 4, 2, 0, which gives 149, 112, 74.
    const unsigned(&levels)[5] = (shade % 2 != 0 ? kPaleLevels : kFullLevels)[shade / 2];
    const int sextant = hue / 4;
    const int j = hue % 4;
    int r = 0;
    int g = 0;
    int b = 0;
    switch (sextant) {
    case 0:
        r = 4, g = j, b = 0;
        break;
    case 1:
        r = 4 - j, g = 4, b = 0;
        break;
    case 2:
        r = 0, g = 4, b = j;
        break;
    case 3:
        r = 0, g = 4 - j, b = 4;
        break;
    case 4:
        r = j, g = 0, b = 4;
        break;
    // Sextant 5, hues 20..23: blue falls step by step from magenta back towards red.
    default:
        r = 4, g = 0, b = 4 - j;
        break;
    }
    return Rgb(levels[r], levels[g], levels[b]);
}

constexpr std::array<uint32_t, kColorCount> MakeAciTable() {
    std::array<uint32_t, kColorCount> table{};
    const uint32_t fixedLow[kFirstWheelIndex] = {
        Rgb(0, 0, 0),   Rgb(255, 0, 0),   Rgb(255, 255, 0), Rgb(0, 255, 0),     Rgb(0, 255, 255),
        Rgb(0, 0, 255), Rgb(255, 0, 255), Rgb(0, 0, 0),     Rgb(128, 128, 128), Rgb(220, 220, 220),
    };
    const uint32_t fixedHigh[kColorCount - kLastWheelIndex - 1] = {
        Rgb(84, 84, 84),    Rgb(118, 118, 118), Rgb(152, 152, 152),
        Rgb(186, 186, 186), Rgb(220, 220, 220), Rgb(255, 255, 255),
    };
    for (int i = 0; i < kFirstWheelIndex; ++i) {
        table[i] = fixedLow[i];
    }
    for (int i = kFirstWheelIndex; i <= kLastWheelIndex; ++i) {
        table[i] = WheelColor(i);
    }
    for (std::size_t i = kLastWheelIndex + 1; i < kColorCount; ++i) {
        table[i] = fixedHigh[i - kLastWheelIndex - 1];
    }
    return table;
}

constexpr std::array<uint32_t, kColorCount> kAciTable = MakeAciTable();

} // namespace

uint32_t AciToRgb(int nIndex) {
    // Checked while still signed, because -1 cast to size_t would become a huge index.
    if (nIndex < 0 || nIndex >= static_cast<int>(kColorCount)) {
        return kAciTable[0];
    }
    return kAciTable[static_cast<std::size_t>(nIndex)];
}
