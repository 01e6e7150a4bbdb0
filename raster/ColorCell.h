#pragma once
// Colours in the 7-bit cells of the inverse tables (128 levels per channel, blue most significant)
// and the squared distance of a colour to a palette entry (blue, green, red, reserved).

#include <cstddef>
#include <cstdint>

constexpr int32_t kCellCount = 128 * 128 * 128;

constexpr int32_t CellOf(int r, int g, int b) {
    return (b >> 1) * 16384 + (g >> 1) * 128 + (r >> 1);
}

inline int32_t EntryDistance(const uint8_t* pEntry, int r, int g, int b) {
    const int db = int(pEntry[0]) - b;
    const int dg = int(pEntry[1]) - g;
    const int dr = int(pEntry[2]) - r;
    return dr * dr + dg * dg + db * db;
}
