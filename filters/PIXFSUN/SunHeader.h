#pragma once
// The 32-byte big-endian header of a Sun raster file.

#include <cstdint>

constexpr uint32_t kSunMagic = 0x59A66A95;
constexpr uint32_t kSunHeaderSize = 32;
constexpr uint32_t kSunTypeStandard = 1;
constexpr uint32_t kSunTypeByteEncoded = 2;
constexpr uint32_t kSunTypeRgb = 3;
constexpr uint32_t kSunMapRgb = 1;

struct SunHeader {
    uint32_t nMagic = kSunMagic;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nDepth = 0;
    uint32_t nLength = 0;
    uint32_t nType = kSunTypeStandard;
    uint32_t nMapType = 0;
    uint32_t nMapLength = 0;
};

SunHeader LoadSunHeader(const uint8_t* pBytes);
void StoreSunHeader(const SunHeader& header, uint8_t* pBytes);

// Bytes of a row in the file: whole 16-bit words.
inline uint64_t SunStride(uint32_t nDepth, uint32_t nWidth) {
    return (uint64_t{nDepth} * nWidth + 15) / 16 * 2;
}
