#pragma once
// Scatter and gather of the 16-byte protected area in the second header of a memory-card file: the
// bytes go to positions of one row of the scramble table, chosen by the area's first byte.

#include <cstddef>
#include <cstdint>
#include <span>

class CDocScrambler {
public:
    static constexpr size_t kAreaSize = 16;

    // Puts source[i] at the table's position i of the area's row. False, doing nothing, when n is
    // above 16; nothing is done for n below 1.
    static bool Scatter(std::span<uint8_t, kAreaSize> area, const uint8_t* pSource, int n);
    // Takes back what Scatter put there.
    static bool Gather(std::span<const uint8_t, kAreaSize> area, uint8_t* pDestination, int n);
};
