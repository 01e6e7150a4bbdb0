/*
 * Turns pixels packed by colour masks into four bytes each: blue, green, red and an opaque fourth.
 * The masks are checked once and reduced to a shift and a bit count, so Convert works without
 * testing them again. It must be given the same pixel size the masks were checked for, and it
 * keeps the rows in their stored order.
 */
#include "exchange/metafile/DibBitFields.h"

#include <bit>

CDibBitFields CDibBitFields::Rgb555() {
    return *FromMasks(0x7C00, 0x03E0, 0x001F, 16);
}

std::optional<CDibBitFields::CField> CDibBitFields::FieldOf(uint32_t nMask, int nBitCount) {
    // Shifting a 32-bit value by 32 is undefined, so the bit count is tested before the shift.
    if (nMask == 0 || (nBitCount < 32 && nMask >> nBitCount != 0))
        return std::nullopt;
    const int nShift = std::countr_zero(nMask);
    const uint32_t nRun = nMask >> nShift;
    // Adding 1 to an unbroken run carries past its bits: 0x1F & 0x20 is 0, while a gapped 0x5 &
    // 0x6 leaves 4.
    if ((nRun & (nRun + 1)) != 0) // the bits are not one run
        return std::nullopt;
    return CField{nMask, nShift, std::popcount(nRun)};
}

std::optional<CDibBitFields> CDibBitFields::FromMasks(uint32_t nRed, uint32_t nGreen, uint32_t nBlue,
                                                      int nBitCount) {
    if (nBitCount != 16 && nBitCount != 32)
        return std::nullopt;
    const auto red = FieldOf(nRed, nBitCount);
    const auto green = FieldOf(nGreen, nBitCount);
    const auto blue = FieldOf(nBlue, nBitCount);
    if (!red || !green || !blue)
        return std::nullopt;
    CDibBitFields fields;
    fields.m_red = *red;
    fields.m_green = *green;
    fields.m_blue = *blue;
    return fields;
}

bool CDibBitFields::IsPlain32() const {
    return m_red.nMask == 0x00FF0000 && m_green.nMask == 0x0000FF00 && m_blue.nMask == 0x000000FF;
}

uint8_t CDibBitFields::CField::Of(uint32_t nPixel) const {
    const uint32_t v = (nPixel & nMask) >> nShift;
    if (nBits >= 8)
        return uint8_t(v >> (nBits - 8));
    const uint32_t nMax = (1u << nBits) - 1;
    // Adding half the maximum rounds to the nearest value: in a 5-bit field, 16 gives (4080 + 15)
    // / 31 = 132, and 31 gives 255.
    return uint8_t((v * 255 + nMax / 2) / nMax);
}

void CDibBitFields::Convert(const uint8_t* pRows, int32_t nWidth, int32_t nHeight, int64_t nStride,
                            int nBitCount, std::vector<uint8_t>& out) const {
    const size_t nPixelBytes = size_t(nBitCount) / 8;
    out.resize(size_t(nWidth) * size_t(nHeight) * 4);
    uint8_t* pOut = out.data();
    for (int32_t y = 0; y < nHeight; ++y) {
        const uint8_t* p = pRows + y * nStride;
        for (int32_t x = 0; x < nWidth; ++x, p += nPixelBytes, pOut += 4) {
            uint32_t nPixel = uint32_t(p[0]) | uint32_t(p[1]) << 8;
            if (nPixelBytes == 4)
                nPixel |= uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            pOut[0] = m_blue.Of(nPixel);
            pOut[1] = m_green.Of(nPixel);
            pOut[2] = m_red.Of(nPixel);
            pOut[3] = 0xFF;
        }
    }
}
