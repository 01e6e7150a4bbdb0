#pragma once
// The bitmap's RLE8 row code: pairs (n, v) repeat v n times; an escape 0 is followed by 0 (end of
// line), 1 (end of bitmap), 2 (delta, which this code refuses) or n >= 3 literal bytes and a pad byte
// when n is odd.

#include <cstddef>
#include <cstdint>
#include <vector>

// Codes a row of nWidth bytes over nStride pixels, the pixels past the width repeating the last byte,
// and ends it with end of line or end of bitmap. The coded bytes replace those in coded.
void EncodeRle8Row(const uint8_t* pRow, size_t nWidth, size_t nStride, bool bEndOfBitmap,
                   std::vector<uint8_t>& coded);

// Coded bytes of one row held in memory.
class CMemoryByteSource {
public:
    CMemoryByteSource(const uint8_t* pBytes, size_t nBytes) : m_pBytes(pBytes), m_nBytes(nBytes) {}
    bool Take(uint8_t& byte) {
        if (m_nPosition == m_nBytes) {
            return false;
        }
        byte = m_pBytes[m_nPosition++];
        return true;
    }

private:
    const uint8_t* m_pBytes;
    size_t m_nBytes;
    size_t m_nPosition = 0;
};

// Decodes one row from the source up to its end of line or end of bitmap into pRow, of which only the
// first nWidth pixels are stored (the caller clears it first). False for a delta, a row longer than
// nStride, or codes that run out before the row's end.
template <class Source> bool DecodeRle8Row(Source& source, uint8_t* pRow, size_t nWidth, uint64_t nStride) {
    uint64_t x = 0;
    const auto store = [&](uint8_t value) {
        if (x < nWidth) {
            pRow[x] = value;
        }
        ++x;
    };
    for (;;) {
        uint8_t nCount = 0;
        uint8_t value = 0;
        if (!source.Take(nCount) || !source.Take(value)) {
            return false;
        }
        if (nCount > 0) {
            if (x + nCount > nStride) {
                return false;
            }
            for (unsigned i = 0; i < nCount; ++i) {
                store(value);
            }
            continue;
        }
        if (value == 0 || value == 1) {
            return true;
        }
        if (value == 2 || x + value > nStride) {
            return false;
        }
        for (unsigned i = 0; i < value; ++i) {
            uint8_t literal = 0;
            if (!source.Take(literal)) {
                return false;
            }
            store(literal);
        }
        uint8_t pad = 0;
        if ((value & 1) != 0 && !source.Take(pad)) {
            return false;
        }
    }
}
