#pragma once
// The pixels a pattern brush tiles the fill with, top row first. A colour pattern holds colours
// (0x00BBGGRR); a two-tone one holds 0 and 1, which take the text and background colours in force
// when the brush fills.

#include "platform/DeviceBitmap.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CBrushPattern {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    std::vector<uint32_t> m_pixels; // m_nWidth * m_nHeight, row by row from the top

    bool operator==(const CBrushPattern&) const = default;

    bool IsValid() const {
        return m_nWidth > 0 && m_nHeight > 0 && m_pixels.size() == size_t(m_nWidth) * size_t(m_nHeight);
    }
    uint32_t At(int32_t x, int32_t y) const { return m_pixels[size_t(y) * size_t(m_nWidth) + size_t(x)]; }

    // The bitmap's colours, or for a two-tone pattern the bitmap's indexes (0 or 1 for a 1-bit bitmap,
    // any index above 0 as 1 otherwise). Nothing for a bitmap that cannot be read.
    static std::optional<CBrushPattern> Colours(const CDeviceBitmap& bitmap);
    static std::optional<CBrushPattern> TwoTone(const CDeviceBitmap& bitmap);
};
