#pragma once
// Rows travel into an image in blocks of about 64 KB, each held as a bitmap holds it: its lowest row
// first in memory. The readers of stored pixels and of image files share these steps.

#include "raster/RasterImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Rows per block for rows of this many bytes: 65536 bytes' worth, 1 to 128.
int32_t RowsPerBlock(int64_t nRowBytes);

// Copies count rows of rowBytes each from src (srcStride apart) to dst (dstStride apart); with
// bReverse the last source row lands first.
void CopyBlockRows(const uint8_t* pSrc, size_t nSrcStride, int32_t nCount, uint8_t* pDst, size_t nDstStride,
                   size_t nRowBytes, bool bReverse);

// The image kind for a bit count: 1 mono, 8 grey for an exact rising or falling grey ramp of all
// 256 entries (4 bytes each) else palette, anything else colour.
std::unique_ptr<CRasterImage> NewImageForDepth(int nBitCount, const uint8_t* pPalette);
