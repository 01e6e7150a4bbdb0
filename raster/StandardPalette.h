#pragma once
// The standard palette of 237 colours: the 6 x 6 x 6 cube (entry r + 6g + 36b holds 51r, 51g, 51b)
// and 21 extras, pure red, green, blue, red+green, green+blue, red+blue and grey at 192, 128, 64.

#include <array>
#include <cstddef>
#include <cstdint>

struct CStandardColour {
    uint8_t nBlue, nGreen, nRed;
};

constexpr int kCubeEntries = 216;
constexpr int kStandardEntries = 237;

constexpr std::array<CStandardColour, kStandardEntries> MakeStandardPalette() {
    std::array<CStandardColour, kStandardEntries> palette{};
    for (int i = 0; i < kCubeEntries; ++i)
        palette[size_t(i)] = {uint8_t(51 * (i / 36)), uint8_t(51 * (i / 6 % 6)), uint8_t(51 * (i % 6))};
    // red, green, blue as flags of each extra
    constexpr int kChannels[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                                     {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    constexpr int kLevels[3] = {192, 128, 64};
    for (int group = 0; group < 3; ++group)
        for (int k = 0; k < 7; ++k) {
            const auto level = uint8_t(kLevels[group]);
            palette[size_t(kCubeEntries + 7 * group + k)] = {uint8_t(kChannels[k][2] * level),
                                                             uint8_t(kChannels[k][1] * level),
                                                             uint8_t(kChannels[k][0] * level)};
        }
    return palette;
}

inline constexpr std::array<CStandardColour, kStandardEntries> kStandardPalette = MakeStandardPalette();
