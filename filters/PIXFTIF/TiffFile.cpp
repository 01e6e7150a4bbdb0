/*
 * Reads numbers and directory entries straight from the descriptor at absolute offsets, so no file
 * position is shared between calls. The constructor settles the byte order, and all later reads
 * decode by it. Entry works out where an entry's values lie, and Value and Text then fetch them
 * from there.
 */
#include "filters/PIXFTIF/TiffFile.h"

#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

#include <algorithm>
#include <cstring>
#include <vector>

CTiffFile::CTiffFile(int fd) : m_fd(fd) {
    uint8_t order[2] = {};
    FilterRequire(ReadExactlyAt(fd, order, 2, 0), FLT_ERR_FORMAT);
    FilterRequire((order[0] == 'I' && order[1] == 'I') || (order[0] == 'M' && order[1] == 'M'),
                  FLT_ERR_FORMAT);
    // Must be set before the next line, as U16 already decodes by it: 42 is 2A 00 in an II file
    // and 00 2A in an MM file.
    m_bBigEndian = order[0] == 'M';
    FilterRequire(U16(2) == 42, FLT_ERR_FORMAT);
    m_nFirstDirectory = U32(4);
}

bool CTiffFile::U16(uint64_t nAt, uint16_t& nValue) const {
    uint8_t b[2] = {};
    if (!ReadExactlyAt(m_fd, b, 2, nAt)) {
        return false;
    }
    nValue = static_cast<uint16_t>(m_bBigEndian ? (b[0] << 8) | b[1] : b[0] | (b[1] << 8));
    return true;
}

bool CTiffFile::U32(uint64_t nAt, uint32_t& nValue) const {
    uint8_t b[4] = {};
    if (!ReadExactlyAt(m_fd, b, 4, nAt)) {
        return false;
    }
    // The top byte is widened to unsigned first; shifted as an int, a byte of 0x80 or more would
    // overflow.
    nValue = m_bBigEndian ? (uint32_t{b[0]} << 24) | (b[1] << 16) | (b[2] << 8) | b[3]
                          : b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t{b[3]} << 24);
    return true;
}

uint16_t CTiffFile::U16(uint64_t nAt) const {
    uint16_t nValue = 0;
    FilterRequire(U16(nAt, nValue), FLT_ERR_FORMAT);
    return nValue;
}

uint32_t CTiffFile::U32(uint64_t nAt) const {
    uint32_t nValue = 0;
    FilterRequire(U32(nAt, nValue), FLT_ERR_FORMAT);
    return nValue;
}

unsigned CTiffFile::TypeSize(uint16_t nType) {
    switch (nType) {
    case tiffByte:
    case tiffAscii:
        return 1;
    case tiffShort:
        return 2;
    case tiffLong:
        return 4;
    case tiffRational:
        return 8;
    default:
        // With size 0 an unknown type counts as no bytes, so Entry follows no offset for it.
        return 0;
    }
}

TiffEntry CTiffFile::Entry(uint64_t nAt) const {
    TiffEntry entry;
    entry.nTag = U16(nAt);
    entry.nType = U16(nAt + 2);
    entry.nCount = U32(nAt + 4);
    // Computed in 64 bits, as 8 times a large count exceeds 32. Two SHORTs make 4 bytes and sit in
    // the entry at nAt + 8; three make 6 and lie at the offset stored there.
    const uint64_t nBytes = uint64_t{TypeSize(entry.nType)} * entry.nCount;
    entry.nValueAt = nBytes <= 4 ? nAt + 8 : U32(nAt + 8);
    return entry;
}

uint32_t CTiffFile::Value(const TiffEntry& entry, uint32_t i) const {
    // The index is not checked against nCount; callers keep it in range.
    const uint64_t nAt = entry.nValueAt + uint64_t{TypeSize(entry.nType)} * i;
    switch (entry.nType) {
    case tiffByte: {
        uint8_t byte = 0;
        FilterRequire(ReadExactlyAt(m_fd, &byte, 1, nAt), FLT_ERR_FORMAT);
        return byte;
    }
    case tiffShort:
        return U16(nAt);
    case tiffLong:
        return U32(nAt);
    case tiffRational: {
        const uint32_t nNumerator = U32(nAt);
        const uint32_t nDenominator = U32(nAt + 4);
        return nNumerator != 0 && nDenominator != 0 ? nNumerator / nDenominator : 0;
    }
    default:
        return 0;
    }
}

std::string CTiffFile::Text(const TiffEntry& entry, size_t nMax) const {
    if (entry.nType != tiffAscii) {
        return {};
    }
    // The cap keeps a huge count in the file from setting the size of the buffer. nMax must be at
    // least 1.
    std::vector<char> text(std::min<size_t>(entry.nCount, nMax - 1));
    FilterRequire(ReadExactlyAt(m_fd, text.data(), text.size(), entry.nValueAt), FLT_ERR_FORMAT);
    return std::string(text.data(), strnlen(text.data(), text.size()));
}
