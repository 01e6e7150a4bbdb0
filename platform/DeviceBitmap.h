#pragma once

#include "platform/DeviceRect.h"

#include <cstddef>
#include <cstdint>

// A view of pixels that a context stretches onto its surface: rows of m_nStride bytes, top-down or,
// as a device-independent bitmap keeps them, bottom-up. The 24/32-bit forms hold blue, green, red
// (and one unused byte); the 1- and 8-bit forms index a colour table of blue, green, red, 0 entries,
// the 1-bit form with its first pixel in the high bit. It owns nothing.
struct CDeviceBitmap {
    enum class Format { bgrx32, bgr24, mono1, indexed8 };

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    Format m_format = Format::bgrx32;
    int32_t m_nStride = 0;
    const uint8_t* m_pBits = nullptr;
    const uint8_t* m_pColorTable = nullptr; // the indexed forms: m_nColorCount entries of 4 bytes
    int32_t m_nColorCount = 0;
    bool m_bBottomUp = false; // the first row in memory is the bottom row

    static constexpr bool IsIndexed(Format format) {
        return format == Format::mono1 || format == Format::indexed8;
    }
    // The entries an index of the form can reach.
    static constexpr int32_t TableSize(Format format) {
        return format == Format::mono1 ? 2 : format == Format::indexed8 ? 256 : 0;
    }
    static constexpr int64_t RowBytes(Format format, int32_t nWidth) {
        switch (format) {
        case Format::mono1:
            return (int64_t(nWidth) + 7) / 8;
        case Format::indexed8:
            return nWidth;
        case Format::bgr24:
            return int64_t(nWidth) * 3;
        case Format::bgrx32:
            break;
        }
        return int64_t(nWidth) * 4;
    }

    // A view that can be read: pixels present, rows long enough and, for the indexed forms, a table
    // of one to TableSize entries (the entries it lacks read as black).
    bool IsValid() const {
        if (m_pBits == nullptr || m_nWidth <= 0 || m_nHeight <= 0 || m_nStride < RowBytes(m_format, m_nWidth))
            return false;
        return !IsIndexed(m_format) ||
               (m_pColorTable != nullptr && m_nColorCount > 0 && m_nColorCount <= TableSize(m_format));
    }
    // The source lies inside the bitmap and neither rectangle is empty. A destination whose right edge
    // lies left of its left edge (or its bottom above its top) receives the source mirrored.
    bool CanStretch(const CDeviceRect& rcSource, const CDeviceRect& rcDest) const {
        return IsValid() && !rcSource.IsEmpty() && !rcDest.Normalized().IsEmpty() && rcSource.left >= 0 &&
               rcSource.top >= 0 && rcSource.right <= m_nWidth && rcSource.bottom <= m_nHeight;
    }
    // CanStretch, and a bitmap whose own alpha can count only in the 32-bit form.
    bool CanAlphaBlend(const CDeviceRect& rcSource, const CDeviceRect& rcDest, bool bPerPixelAlpha) const {
        return CanStretch(rcSource, rcDest) && (!bPerPixelAlpha || m_format == Format::bgrx32);
    }
    size_t ByteCount() const { return static_cast<size_t>(m_nStride) * static_cast<size_t>(m_nHeight); }
};
