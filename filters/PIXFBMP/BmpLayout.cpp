/*
 * Works out the derived numbers of a bitmap's headers and packs a finished file's headers and
 * colour table into one block. Reader and writer share the stride and table rules, so both place
 * the rows alike. BuildBmpHeaders needs the final row and byte counts, so it can run only after
 * the last row.
 */
#include "filters/PIXFBMP/BmpLayout.h"

#include "filters/frame/LittleEndian.h"

#include <cstring>

// Computed in 64 bits, so no 32-bit width overflows it. 19 pixels at 24 bits are 456 bits: (456 +
// 31) / 32 is 15 words, or 60 bytes.
uint64_t BmpStride(uint32_t nBitsPerPixel, uint32_t nWidth) {
    return (static_cast<uint64_t>(nBitsPerPixel) * nWidth + 31) / 32 * 4;
}

uint32_t BmpColorTableEntries(uint32_t nBitsPerPixel, uint32_t nColorsUsed) {
    if (nBitsPerPixel > 8) {
        return 0;
    }
    return nColorsUsed != 0 ? nColorsUsed : uint32_t{1} << nBitsPerPixel;
}

int16_t DpiFromPixelsPerMetre(int32_t nPixelsPerMetre) {
    return static_cast<int16_t>((int64_t{nPixelsPerMetre} * 254 + 253) / 10000);
}

int32_t BmpInfoHeaderSizeCode(uint32_t nSize) {
    if (nSize == kBmpInfoHeaderSize) {
        return FLT_OK;
    }
    // The OS/2 headers (12, 64), the ones with bit masks (52, 56) and versions 4 and 5 (108, 124).
    for (const uint32_t nOtherKind : {12u, 52u, 56u, 64u, 108u, 124u}) {
        if (nSize == nOtherKind) {
            return FLT_ERR_UNSUPPORTED;
        }
    }
    return FLT_ERR_FORMAT;
}

// Rounds a positive value up so that the dpi survives the trip back: 72 gives 2835, and
// DpiFromPixelsPerMetre turns 2835 into 720343 / 10000 = 72.
int32_t PixelsPerMetreFromDpi(int16_t nDpi) {
    return (int32_t{nDpi} * 10000 + 253) / 254;
}

std::vector<uint8_t> BuildBmpHeaders(const FilterFileInfo& record, uint32_t nDataStart, uint32_t nRows,
                                     uint32_t nImageBytes) {
    const uint32_t nEntries = BmpColorTableEntries(record.bitsPerPixel, record.colorCount);
    // The vector starts zeroed, so header fields not stored below stay 0.
    std::vector<uint8_t> headers(kBmpHeadersSize + 4 * nEntries);
    uint8_t* p = headers.data();
    StoreU16(p, kBmpFileType);
    StoreU32(p + 2, nDataStart + nImageBytes);
    StoreU32(p + 10, nDataStart);
    StoreU32(p + 14, kBmpInfoHeaderSize);
    StoreI32(p + 18, static_cast<int32_t>(record.width));
    StoreI32(p + 22, static_cast<int32_t>(nRows));
    StoreU16(p + 26, 1);
    StoreU16(p + 28, record.bitsPerPixel);
    StoreU32(p + 30, record.typeCode == FLT_TYPE_BMP_RLE8 ? kBmpCompressionRle8 : 0);
    StoreU32(p + 34, nImageBytes);
    const int32_t nPixelsPerMetre = PixelsPerMetreFromDpi(record.dpi);
    StoreI32(p + 38, nPixelsPerMetre);
    StoreI32(p + 42, nPixelsPerMetre);
    StoreU32(p + 46, record.colorCount);
    std::memcpy(p + kBmpHeadersSize, record.palette, 4 * nEntries);
    return headers;
}
