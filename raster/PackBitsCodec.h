#pragma once
// PackBits over the whole block as one stream, not row by row.

#include "raster/BandCodec.h"

class CPackBitsCodec : public CBandCodec {
public:
    size_t MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const override;
    // The number of bytes produced; 0 when the stream would run past the block or past srcLength.
    size_t Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth, int32_t nRowBytes,
                  size_t nSrcLength) override;
    size_t Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                  int32_t nRowBytes) override;
    std::unique_ptr<CBandCodec> Clone() const override;
};
