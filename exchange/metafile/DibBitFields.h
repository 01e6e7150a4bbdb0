#pragma once
// The 16- and 32-bit pixels of a device-independent bitmap whose red, green and blue lie in bit
// fields, read to blue, green, red and one byte per pixel.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CDibBitFields {
public:
    // The 5-5-5 fields of 16-bit pixels stored without masks.
    static CDibBitFields Rgb555();
    // The three masks (red, green, blue) of nBitCount (16 or 32) bit pixels; nothing when a mask is
    // empty, not one run of bits, or reaches past the pixel.
    static std::optional<CDibBitFields> FromMasks(uint32_t nRed, uint32_t nGreen, uint32_t nBlue,
                                                  int nBitCount);

    // The fields of a 32-bit pixel that are its plain blue, green, red bytes.
    bool IsPlain32() const;
    // nHeight rows of nStride bytes (in pixels of nBitCount bits) as rows of 4 bytes a pixel: blue,
    // green, red, 0xFF (opaque, as the fields hold no alpha).
    void Convert(const uint8_t* pRows, int32_t nWidth, int32_t nHeight, int64_t nStride, int nBitCount,
                 std::vector<uint8_t>& out) const;

private:
    struct CField {
        uint32_t nMask = 0;
        int nShift = 0;
        int nBits = 0;
        // The field of a pixel scaled to 0 ... 255.
        uint8_t Of(uint32_t nPixel) const;
    };
    static std::optional<CField> FieldOf(uint32_t nMask, int nBitCount);

    CField m_red, m_green, m_blue;
};
