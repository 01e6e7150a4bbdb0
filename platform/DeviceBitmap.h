#pragma once

#include "platform/DeviceRect.h"

#include <cstddef>
#include <cstdint>

// A view of pixels that a context stretches onto its surface: top-down rows of m_nStride bytes,
// each pixel blue, green, red (and one unused byte in the 32-bit form). It owns nothing.
struct CDeviceBitmap {
    enum class Format { bgrx32, bgr24 };

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    Format m_format = Format::bgrx32;
    int32_t m_nStride = 0;
    const uint8_t* m_pBits = nullptr;

    static constexpr int32_t BytesPerPixel(Format format) { return format == Format::bgrx32 ? 4 : 3; }

    // A view that can be read: pixels present and rows long enough.
    bool IsValid() const {
        return m_pBits != nullptr && m_nWidth > 0 && m_nHeight > 0 &&
               m_nStride / BytesPerPixel(m_format) >= m_nWidth;
    }
    // The source lies inside the bitmap and neither rectangle is empty.
    bool CanStretch(const CDeviceRect& rcSource, const CDeviceRect& rcDest) const {
        return IsValid() && !rcSource.IsEmpty() && !rcDest.IsEmpty() && rcSource.left >= 0 &&
               rcSource.top >= 0 && rcSource.right <= m_nWidth && rcSource.bottom <= m_nHeight;
    }
    size_t ByteCount() const { return static_cast<size_t>(m_nStride) * static_cast<size_t>(m_nHeight); }
};
