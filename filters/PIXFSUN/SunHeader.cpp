/*
 * Converts the eight 32-bit header fields between big-endian file bytes and a struct by shifting
 * single bytes, so the host's byte order does not matter.
 */
#include "filters/PIXFSUN/SunHeader.h"

namespace {

uint32_t LoadBigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void StoreBigEndian(uint8_t* p, uint32_t nValue) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(nValue >> (24 - 8 * i));
    }
}

} // namespace

SunHeader LoadSunHeader(const uint8_t* pBytes) {
    SunHeader header;
    // The order is the file layout and must match the list in StoreSunHeader: field i sits at byte
    // 4 * i, so nWidth comes from bytes 4 to 7.
    uint32_t* fields[] = {&header.nMagic,  &header.nWidth, &header.nHeight,  &header.nDepth,
                          &header.nLength, &header.nType,  &header.nMapType, &header.nMapLength};
    for (int i = 0; i < 8; ++i) {
        *fields[i] = LoadBigEndian(pBytes + 4 * i);
    }
    return header;
}

void StoreSunHeader(const SunHeader& header, uint8_t* pBytes) {
    const uint32_t fields[] = {header.nMagic,  header.nWidth, header.nHeight,  header.nDepth,
                               header.nLength, header.nType,  header.nMapType, header.nMapLength};
    for (int i = 0; i < 8; ++i) {
        StoreBigEndian(pBytes + 4 * i, fields[i]);
    }
}
