#pragma once
// 16-bit values of a file taken two bytes at a time through one buffer, in either byte order.

#include "filters/frame/ByteReader.h"

#include <cstdint>

class CWordReader {
public:
    CWordReader(int fd, size_t nBufferSize, bool bBigEndian)
        : m_reader(fd, nBufferSize), m_bBigEndian(bBigEndian) {}

    // False when the data ends before both bytes.
    bool Take(uint16_t& nWord) {
        uint8_t first = 0;
        uint8_t second = 0;
        if (!m_reader.Take(first) || !m_reader.Take(second)) {
            return false;
        }
        nWord = m_bBigEndian ? static_cast<uint16_t>(first << 8 | second)
                             : static_cast<uint16_t>(second << 8 | first);
        return true;
    }

private:
    CByteReader m_reader;
    bool m_bBigEndian;
};
