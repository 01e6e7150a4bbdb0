#pragma once
// The stored layout of a Windows bitmap: the 14-byte file header, the 40-byte information header, the
// colour table, and rows padded to four bytes.

#include "filters/FilterFileInfo.h"

#include <cstdint>
#include <vector>

constexpr uint16_t kBmpFileType = 0x4D42; // "BM"
constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBmpHeadersSize = kBmpFileHeaderSize + kBmpInfoHeaderSize;
constexpr uint32_t kBmpCompressionRle8 = 1;
constexpr uint64_t kBmpFileLimit = uint64_t{1} << 32; // a file's sizes are 32-bit

uint64_t BmpStride(uint32_t nBitsPerPixel, uint32_t nWidth);
// Entries of the colour table: none for 24 bits, else colours used or, when 0, all of them.
uint32_t BmpColorTableEntries(uint32_t nBitsPerPixel, uint32_t nColorsUsed);
int16_t DpiFromPixelsPerMetre(int32_t nPixelsPerMetre);
// The code for an information header of this size: 0 for the one read, "not supported" for the
// other kinds that bitmap files carry, "malformed" for any other size.
int32_t BmpInfoHeaderSizeCode(uint32_t nSize);
int32_t PixelsPerMetreFromDpi(int16_t nDpi);

// The headers and colour table of a finished file, as they go at its start.
std::vector<uint8_t> BuildBmpHeaders(const FilterFileInfo& record, uint32_t nDataStart, uint32_t nRows,
                                     uint32_t nImageBytes);
