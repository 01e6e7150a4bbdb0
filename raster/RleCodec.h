#pragma once
// The run-length coding of 8-bit device-independent bitmaps, row by row, without delta codes: the
// stream stays a valid bitmap body that other bitmap readers can draw.

#include "raster/BandCodec.h"

class CRleCodec : public CBandCodec {
public:
    size_t MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const override;
    size_t Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth, int32_t nRowBytes,
                  size_t nSrcLength) override;
    size_t Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                  int32_t nRowBytes) override;
    std::unique_ptr<CBandCodec> Clone() const override;
};
