#pragma once
// The entropy-coded data of a scan, bit by bit from a 65536-byte buffer. Stuffed zero bytes are
// dropped; the first marker ends the data (a marker code 0x03-0xBF is corrupt data) until a restart.

#include "filters/frame/FilterError.h"
#include "filters/jpeg/JpegHuffman.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CJpegBitReader {
public:
    CJpegBitReader(int fd, uint64_t nStart);

    // The next Huffman symbol; 106 when the code is not in the table or the data ends inside it.
    uint8_t DecodeSymbol(const JpegDecodeTable& table);
    // nBits further bits as a signed value (T.81 F.2.2.1); 101 when the data ends first.
    int32_t ReceiveExtend(unsigned nBits);
    // Drops the bits left and passes the next restart marker.
    void Restart();
    // Drops the bits and bytes held and goes on from the offset.
    void MoveTo(uint64_t nStart);

private:
    uint8_t DecodeLongCode(const JpegDecodeTable& table);
    void Fill();
    bool NextByte(uint8_t& byte);

    int m_fd;
    std::vector<uint8_t> m_input;
    size_t m_nFilled = 0;
    size_t m_nPosition = 0;
    uint64_t m_nBits = 0;  // the next bits, most significant first
    unsigned m_nCount = 0; // how many m_nBits holds
    bool m_bEnded = false; // a marker or the file's end was met
    uint8_t m_nMarker = 0; // the marker met, 0 at the file's end
};

inline uint8_t CJpegBitReader::DecodeSymbol(const JpegDecodeTable& table) {
    if (m_nCount < 16) {
        Fill();
    }
    const unsigned nPeek = static_cast<unsigned>(m_nBits >> 56);
    const unsigned nLength = table.lookLength[nPeek];
    if (nLength != 0) {
        FilterRequire(nLength <= m_nCount, FLT_ERR_CORRUPT);
        m_nBits <<= nLength;
        m_nCount -= nLength;
        return table.lookSymbol[nPeek];
    }
    return DecodeLongCode(table);
}

inline int32_t CJpegBitReader::ReceiveExtend(unsigned nBits) {
    if (nBits == 0) {
        return 0;
    }
    if (m_nCount < nBits) {
        Fill();
        FilterRequire(m_nCount >= nBits, FLT_ERR_READ);
    }
    const int32_t nValue = static_cast<int32_t>(m_nBits >> (64 - nBits));
    m_nBits <<= nBits;
    m_nCount -= nBits;
    return nValue < (1 << (nBits - 1)) ? nValue - (1 << nBits) + 1 : nValue;
}
