/*
 * Provides the codec that copies a band's bytes unchanged, and the factory that makes a codec
 * object from a store kind. Both directions work on rows times row bytes and report failure as 0,
 * so a caller tests the result before using the output.
 */
#include "raster/BandCodec.h"

#include "raster/PackBitsCodec.h"
#include "raster/PngCodec.h"
#include "raster/RleCodec.h"
#include "raster/RowCodec.h"

#include <cstring>

size_t CBandCodec::MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const {
    return size_t(nRows) * size_t(nRowBytes);
}

size_t CBandCodec::Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t, int32_t nRowBytes,
                          size_t nSrcLength) {
    // A block of another length is damaged: it would overrun dst or leave part of it unset.
    if (nSrcLength != size_t(nRows) * size_t(nRowBytes))
        return 0;
    if (nSrcLength)
        std::memmove(pDst, pSrc, nSrcLength);
    // A success flag, not a length, so a band of zero rows still counts as decoded.
    return 1;
}

size_t CBandCodec::Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t,
                          int32_t nRowBytes) {
    const size_t nSize = size_t(nRows) * size_t(nRowBytes);
    if (!pSrc || nSize == 0 || dst.size() < nSize)
        return 0;
    std::memcpy(dst.data(), pSrc, nSize);
    return nSize;
}

std::unique_ptr<CBandCodec> CBandCodec::Clone() const {
    return std::make_unique<CBandCodec>();
}

std::unique_ptr<CBandCodec> CreateBandCodec(uint32_t nKind) {
    // Kinds that differ only above the low byte share a codec: 258 is 0x102, which masks to 2 and
    // gives CRleCodec.
    switch (nKind & 0xFF) {
    case 0:
        return std::make_unique<CBandCodec>();
    case 1:
        return std::make_unique<CRowCodec>();
    case 2:
        return std::make_unique<CRleCodec>();
    case 3:
        return std::make_unique<CPackBitsCodec>();
    case 4:
        return std::make_unique<CPngCodec>(CPngCodec::kTrueColour);
    default:
        return nullptr;
    }
}
