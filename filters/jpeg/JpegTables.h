#pragma once
// The fixed tables of baseline JPEG: the zig-zag order, the example quantisation and Huffman tables of
// T.81 Annex K, and the quality scaling of the quantisation tables.

#include <array>
#include <cstdint>

// Natural (row-major) position of each zig-zag index.
extern const std::array<uint8_t, 64> kZigzagToNatural;

// Tables K.1 (luminance) and K.2 (chrominance), natural order.
extern const std::array<uint8_t, 64> kLuminanceQuantisation;
extern const std::array<uint8_t, 64> kChrominanceQuantisation;

// A Huffman table as a DHT segment holds it: codes per length 1-16, then the symbols.
struct JpegHuffmanSpec {
    std::array<uint8_t, 16> counts;
    const uint8_t* pSymbols;
    unsigned nSymbols;
};

// Tables K.3 to K.6.
extern const JpegHuffmanSpec kLuminanceDc;
extern const JpegHuffmanSpec kChrominanceDc;
extern const JpegHuffmanSpec kLuminanceAc;
extern const JpegHuffmanSpec kChrominanceAc;

// A base table scaled by quality 1-100: 5000 / q below 50, else 200 - 2q, each entry within 1-255.
std::array<uint8_t, 64> ScaledQuantisation(const std::array<uint8_t, 64>& base, int nQuality);
