#pragma once
// The fields of a packed bitmap's 40-byte header and the check that a block is one the image
// holder can keep.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace DibHeader {

constexpr size_t kSize = 0;
constexpr size_t kWidth = 4;
constexpr size_t kHeight = 8;
constexpr size_t kPlanes = 12;
constexpr size_t kBitCount = 14;
constexpr size_t kCompression = 16;
constexpr size_t kSizeImage = 20;
constexpr size_t kXPelsPerMeter = 24;
constexpr size_t kYPelsPerMeter = 28;
constexpr size_t kClrUsed = 32;
constexpr size_t kClrImportant = 36;

inline uint16_t GetU16(const uint8_t* p, size_t nOffset) {
    return static_cast<uint16_t>(p[nOffset] | (p[nOffset + 1] << 8));
}
inline uint32_t GetU32(const uint8_t* p, size_t nOffset) {
    return GetU16(p, nOffset) | (static_cast<uint32_t>(GetU16(p, nOffset + 2)) << 16);
}
inline void SetU16(uint8_t* p, size_t nOffset, uint16_t v) {
    p[nOffset] = static_cast<uint8_t>(v);
    p[nOffset + 1] = static_cast<uint8_t>(v >> 8);
}
inline void SetU32(uint8_t* p, size_t nOffset, uint32_t v) {
    SetU16(p, nOffset, static_cast<uint16_t>(v));
    SetU16(p, nOffset + 2, static_cast<uint16_t>(v >> 16));
}

// biClrUsed when set, else the full table of 1, 4 and 8 bits, else none.
inline uint32_t PaletteSize(const uint8_t* pHeader) {
    const uint32_t nUsed = GetU32(pHeader, kClrUsed);
    if (nUsed != 0)
        return nUsed;
    switch (GetU16(pHeader, kBitCount)) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

struct CLayout {
    uint64_t nTableBytes = 0;
    uint64_t nImageBytes = 0; // stride x height
};

// The sizes of a header's parts, or nothing when width, height, bit count or colour count cannot
// be a bitmap, or when the whole does not fit in 31 bits.
inline std::optional<CLayout> MeasureHeader(const uint8_t* pHeader, std::span<const int> bitCounts) {
    const auto nWidth = static_cast<int32_t>(GetU32(pHeader, kWidth));
    const auto nHeight = static_cast<int32_t>(GetU32(pHeader, kHeight));
    const int nBits = GetU16(pHeader, kBitCount);
    bool bKnownDepth = false;
    for (int n : bitCounts)
        bKnownDepth = bKnownDepth || n == nBits;
    if (nWidth <= 0 || nHeight <= 0 || !bKnownDepth)
        return std::nullopt;
    const uint64_t nColors = PaletteSize(pHeader);
    if (nBits <= 8 && nColors > (1u << nBits))
        return std::nullopt;
    CLayout layout;
    layout.nTableBytes = 4 * nColors;
    layout.nImageBytes =
        ((static_cast<uint64_t>(nWidth) * nBits + 31) / 32) * 4 * static_cast<uint64_t>(nHeight);
    // 24-bit rows of a converted 16-bit image may be twice as long; room for both.
    const uint64_t nRows24 =
        ((static_cast<uint64_t>(nWidth) * 24 + 31) / 32) * 4 * static_cast<uint64_t>(nHeight);
    if (40 + 12 + layout.nTableBytes + std::max(layout.nImageBytes, nRows24) > INT32_MAX)
        return std::nullopt;
    return layout;
}

// An uncompressed block of a depth the holder keeps, as large as its header says.
inline std::optional<CLayout> CheckHeldBlock(std::span<const uint8_t> block) {
    static constexpr int kHeldDepths[] = {1, 4, 8, 24};
    if (block.size() < 40 || GetU32(block.data(), kSize) != 40 || GetU32(block.data(), kCompression) != 0)
        return std::nullopt;
    const auto layout = MeasureHeader(block.data(), kHeldDepths);
    if (!layout || 40 + layout->nTableBytes + layout->nImageBytes > block.size())
        return std::nullopt;
    return layout;
}

} // namespace DibHeader
