/*
 * Turns a device bitmap into a brush pattern whose pixels run from the top row down, whatever the
 * bitmap's row order and pixel format. Both public conversions go through Convert, which checks
 * the bitmap before RawPixel touches its memory and passes each raw value to the caller's own
 * mapping.
 */
#include "platform/BrushPattern.h"

namespace {

// The colour table index or the 0x00BBGGRR colour of one pixel of a readable bitmap.
uint32_t RawPixel(const CDeviceBitmap& bitmap, int32_t x, int32_t yFromTop) {
    // In a bottom-up bitmap 8 rows high, row 0 from the top is stored as row 7.
    const int32_t nRow = bitmap.m_bBottomUp ? bitmap.m_nHeight - 1 - yFromTop : yFromTop;
    const uint8_t* pRow = bitmap.m_pBits + size_t(nRow) * size_t(bitmap.m_nStride);
    switch (bitmap.m_format) {
    case CDeviceBitmap::Format::mono1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it right by 5.
        return (pRow[x / 8] >> (7 - x % 8)) & 1u;
    case CDeviceBitmap::Format::indexed8:
        return pRow[x];
    case CDeviceBitmap::Format::bgr24:
        pRow += size_t(x) * 3;
        break;
    case CDeviceBitmap::Format::bgrx32:
        pRow += size_t(x) * 4;
        break;
    }
    // The bytes lie in the order blue, green, red: 0x10, 0x20, 0x30 give 0x00102030.
    return uint32_t(pRow[2]) | uint32_t(pRow[1]) << 8 | uint32_t(pRow[0]) << 16;
}

template <typename TPixel> std::optional<CBrushPattern> Convert(const CDeviceBitmap& bitmap, TPixel pixel) {
    if (!bitmap.IsValid())
        return std::nullopt;
    CBrushPattern pattern{bitmap.m_nWidth, bitmap.m_nHeight, {}};
    pattern.m_pixels.reserve(size_t(bitmap.m_nWidth) * size_t(bitmap.m_nHeight));
    for (int32_t y = 0; y < bitmap.m_nHeight; ++y)
        for (int32_t x = 0; x < bitmap.m_nWidth; ++x)
            pattern.m_pixels.push_back(pixel(RawPixel(bitmap, x, y)));
    return pattern;
}

} // namespace

std::optional<CBrushPattern> CBrushPattern::Colours(const CDeviceBitmap& bitmap) {
    if (!CDeviceBitmap::IsIndexed(bitmap.m_format))
        return Convert(bitmap, [](uint32_t cr) { return cr; });
    return Convert(bitmap, [&bitmap](uint32_t nIndex) -> uint32_t {
        // Indexes past a short table read as black.
        if (nIndex >= uint32_t(bitmap.m_nColorCount))
            return 0;
        const uint8_t* pEntry = bitmap.m_pColorTable + 4 * size_t(nIndex);
        return uint32_t(pEntry[2]) | uint32_t(pEntry[1]) << 8 | uint32_t(pEntry[0]) << 16;
    });
}

std::optional<CBrushPattern> CBrushPattern::TwoTone(const CDeviceBitmap& bitmap) {
    if (!CDeviceBitmap::IsIndexed(bitmap.m_format))
        return std::nullopt;
    return Convert(bitmap, [](uint32_t nIndex) { return nIndex > 0 ? 1u : 0u; });
}
