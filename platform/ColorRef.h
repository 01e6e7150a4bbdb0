#pragma once
// Colours as the files and the drawing code keep them: Windows colour values 0x00BBGGRR.

#include <cstdint>

constexpr uint32_t RgbColor(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
constexpr uint8_t GetRValue(uint32_t cr) {
    return static_cast<uint8_t>(cr);
}
constexpr uint8_t GetGValue(uint32_t cr) {
    return static_cast<uint8_t>(cr >> 8);
}
constexpr uint8_t GetBValue(uint32_t cr) {
    return static_cast<uint8_t>(cr >> 16);
}
