/*
 * Assembles and splits 16- and 32-bit integers with shifts, so the result depends neither on the
 * machine's byte order nor on the pointer's alignment. The signed pair goes through the unsigned
 * one.
 */
#pragma once
// Little-endian fields of stored headers, read and written byte by byte.

#include <cstdint>

inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LoadU32(const uint8_t* p) {
    // Widened before the shift: p[3] << 24 as an int could reach the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t LoadI32(const uint8_t* p) {
    return static_cast<int32_t>(LoadU32(p));
}

inline void StoreU16(uint8_t* p, uint16_t nValue) {
    p[0] = static_cast<uint8_t>(nValue);
    p[1] = static_cast<uint8_t>(nValue >> 8);
}

inline void StoreU32(uint8_t* p, uint32_t nValue) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(nValue >> (8 * i));
    }
}

inline void StoreI32(uint8_t* p, int32_t nValue) {
    StoreU32(p, static_cast<uint32_t>(nValue));
}
