#pragma once
// Small helpers that make and code pixel blocks for the raster tests.

#include "raster/BandCodec.h"

#include <cstdint>
#include <random>
#include <vector>

inline std::vector<uint8_t> RandomBytes(size_t nCount, uint32_t nSeed) {
    std::mt19937 rng(nSeed);
    std::vector<uint8_t> bytes(nCount);
    for (auto& b : bytes)
        b = uint8_t(rng());
    return bytes;
}

// The encoded bytes of a block, cut to their length; empty when encoding fails.
inline std::vector<uint8_t> EncodeBlock(uint32_t nKind, const std::vector<uint8_t>& block, int32_t nRows,
                                        int32_t nWidth, int32_t nRowBytes) {
    auto pCodec = CreateBandCodec(nKind);
    std::vector<uint8_t> out(pCodec->MaxEncodedSize(nRows, nRowBytes));
    const size_t n = pCodec->Encode(out, block.data(), nRows, nWidth, nRowBytes);
    out.resize(n);
    return out;
}

// The decoded block, or empty when decoding fails.
inline std::vector<uint8_t> DecodeBlock(uint32_t nKind, const std::vector<uint8_t>& stream, int32_t nRows,
                                        int32_t nWidth, int32_t nRowBytes) {
    auto pCodec = CreateBandCodec(nKind);
    std::vector<uint8_t> out(size_t(nRows) * size_t(nRowBytes));
    if (!pCodec->Decode(out.data(), stream.data(), nRows, nWidth, nRowBytes, stream.size()))
        return {};
    return out;
}
