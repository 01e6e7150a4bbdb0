#pragma once
// The entropy-coded data of a scan, bit by bit from a 65536-byte buffer. Stuffed zero bytes are
// dropped; the first marker ends the data (a marker code 0x03-0xBF is corrupt data) until a restart.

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

private:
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
