#pragma once
// Bodies of the blit records for the tests (what CEmfBuilder::Record takes): a bitmap given as its
// info header (with table) and its rows, both as words.

#include <bit>
#include <cstdint>
#include <vector>

namespace blit_records {

using Words = std::vector<uint32_t>;

// A 40-byte info header of a bitmap without compression, then its table.
inline Words InfoHeader(int32_t nWidth, int32_t nHeight, uint16_t nBitCount, const Words& table = {}) {
    Words info{40,
               uint32_t(nWidth),
               uint32_t(nHeight),
               1u | uint32_t(nBitCount) << 16,
               0,
               0,
               0,
               0,
               uint32_t(table.size()),
               0};
    info.insert(info.end(), table.begin(), table.end());
    return info;
}

// STRETCHBLT (77) or ALPHABLEND (114): destination x, y, width, height; the rop or blend function;
// source x, y, width, height. Without an info header the record has no bitmap.
inline Words StretchBlt(const std::vector<int32_t>& dest, uint32_t nRop, const std::vector<int32_t>& source,
                        const Words& info, const Words& rows) {
    Words body{0,
               0,
               0,
               0,
               uint32_t(dest[0]),
               uint32_t(dest[1]),
               uint32_t(dest[2]),
               uint32_t(dest[3]),
               nRop,
               uint32_t(source[0]),
               uint32_t(source[1])};
    body.insert(body.end(), {std::bit_cast<uint32_t>(1.0f), 0, 0, std::bit_cast<uint32_t>(1.0f), 0, 0, 0, 0});
    const auto nInfo = uint32_t(4 * info.size());
    const uint32_t nBitsAt = info.empty() ? 0 : 108 + nInfo;
    body.insert(body.end(), {info.empty() ? 0u : 108u, nInfo, nBitsAt, uint32_t(4 * rows.size()),
                             uint32_t(source[2]), uint32_t(source[3])});
    body.insert(body.end(), info.begin(), info.end());
    body.insert(body.end(), rows.begin(), rows.end());
    return body;
}

// BITBLT (76) without a bitmap: destination x, y, width, height; the rop.
inline Words BitBlt(const std::vector<int32_t>& dest, uint32_t nRop) {
    Words body = StretchBlt(dest, nRop, {0, 0, 0, 0}, {}, {});
    body.resize(body.size() - 2); // it has no source size of its own
    return body;
}

// SETDIBITSTODEVICE (80): destination x, y; source x, y, width, height; the band's first scan and
// scan count.
inline Words SetDiBits(int32_t xDest, int32_t yDest, const std::vector<int32_t>& source, uint32_t nStartScan,
                       uint32_t nScans, const Words& info, const Words& rows) {
    const auto nInfo = uint32_t(4 * info.size());
    Words body{0,
               0,
               0,
               0,
               uint32_t(xDest),
               uint32_t(yDest),
               uint32_t(source[0]),
               uint32_t(source[1]),
               uint32_t(source[2]),
               uint32_t(source[3]),
               76,
               nInfo,
               76 + nInfo,
               uint32_t(4 * rows.size()),
               0,
               nStartScan,
               nScans};
    body.insert(body.end(), info.begin(), info.end());
    body.insert(body.end(), rows.begin(), rows.end());
    return body;
}

// The blend function of ALPHABLEND: over, no flags, the constant alpha and whether the source's
// own alpha counts.
constexpr uint32_t Blend(uint8_t nConstantAlpha, bool bPerPixelAlpha, uint8_t nOperation = 0) {
    return nOperation | uint32_t(nConstantAlpha) << 16 | uint32_t(bPerPixelAlpha) << 24;
}

} // namespace blit_records
