/*
 * Moves integers byte by byte, lowest first, so neither host byte order nor pointer alignment
 * matters.
 */
#pragma once
// Reading and writing little-endian fields of a byte block.

#include <cstddef>
#include <cstdint>

inline uint32_t GetLe16(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}
inline uint32_t GetLe32(const uint8_t* p) {
    // Each byte is widened first, since 0x80 or more shifted left by 24 would overflow int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutLe16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}
