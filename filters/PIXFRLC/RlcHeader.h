#pragma once
// The 4-byte header of a run-length file: rows and pixels per row, big-endian.

#include <array>
#include <cstddef>
#include <cstdint>

constexpr size_t kRlcHeaderSize = 4;
constexpr uint32_t kRlcLargestSize = 65535;

inline std::array<uint8_t, kRlcHeaderSize> MakeRlcHeader(uint32_t nRows, uint32_t nWidth) {
    return {static_cast<uint8_t>(nRows >> 8), static_cast<uint8_t>(nRows), static_cast<uint8_t>(nWidth >> 8),
            static_cast<uint8_t>(nWidth)};
}
