#pragma once
// The packed bitmap of a blit record in a form the device context takes: its header and colour
// table read by the image engine's DIB holder, the rows as stored where the context knows their
// form, 4-bit rows widened to a byte a pixel.

#include "platform/DeviceBitmap.h"
#include "raster/DibInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CEmfBitmap {
public:
    // False when the header, its table or the rows do not fit the bytes given, or for a form that is
    // not played (compressed rows, bit counts other than 1, 4, 8, 24 and 32).
    bool Read(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits);
    // Valid after a successful Read; it points into the bytes given.
    const CDeviceBitmap& Bitmap() const { return m_bitmap; }

private:
    CDibInfo m_info;
    std::vector<uint8_t> m_widened;
    CDeviceBitmap m_bitmap;
};
