/*
 * Builds, on the first call, a shared table that gives each byte value with its bits mirrored.
 */
#include "filters/bilevel/FillOrder.h"

const std::array<uint8_t, 256>& ReversedBits() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> reversed{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned nReversed = 0;
            for (unsigned nBit = 0; nBit < 8; ++nBit) {
                // Bit 0 moves to bit 7, so 0x01 becomes 0x80.
                nReversed |= ((i >> nBit) & 1) << (7 - nBit);
            }
            reversed[i] = static_cast<uint8_t>(nReversed);
        }
        return reversed;
    }();
    return table;
}
