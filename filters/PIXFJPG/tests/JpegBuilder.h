#pragma once
// Small JPEG files made segment by segment, for what no encoder writes: one 8 x 8 grey block by default,
// with one-symbol Huffman tables, so that the entropy data can be written by hand.

#include "filters/testing/FilterTestFiles.h"

#include <initializer_list>

class CJpegBuilder {
public:
    CJpegBuilder& Raw(std::initializer_list<uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    CJpegBuilder& Segment(uint8_t nMarker, const Bytes& payload) {
        const size_t nLength = payload.size() + 2;
        Raw({0xFF, nMarker, static_cast<uint8_t>(nLength >> 8), static_cast<uint8_t>(nLength)});
        m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
        return *this;
    }
    CJpegBuilder& Start() { return Raw({0xFF, 0xD8}); }
    // Quantisation table nId with every entry 1.
    CJpegBuilder& Quantisation(uint8_t nId = 0) {
        Bytes payload{nId};
        payload.insert(payload.end(), 64, 1);
        return Segment(0xDB, payload);
    }
    CJpegBuilder& Frame(uint8_t nPrecision = 8, std::initializer_list<uint8_t> components = {1, 0x11, 0}) {
        Bytes payload{nPrecision, 0, 8, 0, 8, static_cast<uint8_t>(components.size() / 3)};
        payload.insert(payload.end(), components);
        return Segment(0xC0, payload);
    }
    // A table whose one code, "0", stands for the symbol.
    CJpegBuilder& Huffman(uint8_t nClassAndId, uint8_t nSymbol) {
        Bytes payload{nClassAndId, 1};
        payload.insert(payload.end(), 15, 0);
        payload.push_back(nSymbol);
        return Segment(0xC4, payload);
    }
    CJpegBuilder& Scan(std::initializer_list<uint8_t> components = {1, 0x00}) {
        Bytes payload{static_cast<uint8_t>(components.size() / 2)};
        payload.insert(payload.end(), components);
        payload.insert(payload.end(), {0, 63, 0});
        return Segment(0xDA, payload);
    }
    // DC category 0 and an end of block: two "0" codes, padded with 1 bits.
    CJpegBuilder& FlatBlock() { return Raw({0x3F}); }
    CJpegBuilder& End() { return Raw({0xFF, 0xD9}); }

    // Everything up to the scan of a grey 8 x 8 image with the DC symbol 0 and the given AC symbol.
    CJpegBuilder& GreyHeader(uint8_t nAcSymbol = 0x00) {
        return Start().Quantisation().Frame().Huffman(0x00, 0).Huffman(0x10, nAcSymbol).Scan();
    }

    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};
