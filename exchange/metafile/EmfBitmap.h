#pragma once
// The packed bitmap of a blit record in a form the device context takes: its header and colour
// table read by the image engine's DIB holder, the rows as stored where the context knows their
// form; 4-bit and run-length compressed rows widened to a byte a pixel, 16-bit and bit-field rows to
// four bytes a pixel.

#include "platform/DeviceBitmap.h"
#include "raster/DibInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CEmfBitmap {
public:
    // False when the header, its table, its masks or the rows do not fit the bytes given, or for a
    // form that is not played (bit counts other than 1, 4, 8, 16, 24 and 32; compressions other than
    // none, 8- and 4-bit runs and bit fields; compressed rows stored top-down).
    bool Read(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits);
    // Read for the first nRows rows as stored (the bottom ones of a bottom-up bitmap), for bits that
    // hold a band of the bitmap the header describes; the bitmap is then nRows high.
    bool ReadRows(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits, int32_t nRows);
    // Valid after a successful Read; it points into the bytes given or into this object.
    const CDeviceBitmap& Bitmap() const { return m_bitmap; }
    // The height of the whole bitmap as its header gives it (negative: stored top-down).
    int32_t HeaderHeight() const { return m_info.Height(); }

private:
    bool Load(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits,
              std::optional<int32_t> nRows);
    bool ReadCompressed(const uint8_t* pBits, size_t nBits);
    bool ReadUncompressed(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits);

    CDibInfo m_info;
    std::vector<uint8_t> m_converted;
    CDeviceBitmap m_bitmap;
};
