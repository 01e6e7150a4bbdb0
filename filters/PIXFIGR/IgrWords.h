#pragma once
// Rows of the uncompressed coding: 16-pixel groups stored as little-endian words, leftmost pixel in
// the most significant bit.

#include <cstdint>
#include <utility>
#include <vector>

inline uint64_t IgrWordRowBytes(uint32_t nWidth) {
    return (uint64_t{nWidth} + 15) / 16 * 2;
}

inline void SwapBytePairs(std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::swap(bytes[i], bytes[i + 1]);
    }
}
