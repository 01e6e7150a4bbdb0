#pragma once
// Little-endian TIFF files by hand for tests: one directory of entries, the data after it.

#include <cstdint>
#include <vector>

// A little-endian TIFF by hand: entries (tag, type, count, value) and the data after them.
struct CEntry {
    uint16_t nTag, nType;
    uint32_t nCount, nValue;
};

inline std::vector<uint8_t> HandTiff(std::vector<CEntry> entries, const std::vector<uint8_t>& data,
                                     uint16_t nVersion = 42) {
    std::vector<uint8_t> b = {
        'I', 'I', static_cast<uint8_t>(nVersion), static_cast<uint8_t>(nVersion >> 8), 8, 0, 0, 0};
    const auto put16 = [&](uint16_t v) {
        b.insert(b.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
    };
    const auto put32 = [&](uint32_t v) {
        put16(static_cast<uint16_t>(v));
        put16(static_cast<uint16_t>(v >> 16));
    };
    put16(static_cast<uint16_t>(entries.size()));
    for (const CEntry& e : entries) {
        put16(e.nTag);
        put16(e.nType);
        put32(e.nCount);
        put32(e.nValue);
    }
    put32(0);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// The offset at which HandTiff puts its data for n entries.
inline uint32_t DataOffset(size_t nEntries) {
    return static_cast<uint32_t>(8 + 2 + 12 * nEntries + 4);
}
