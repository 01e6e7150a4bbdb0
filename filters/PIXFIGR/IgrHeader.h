#pragma once
// The header of a bilevel Intergraph raster file: one 512-byte block of little-endian fields, or two
// when its word count says so.

#include "filters/FilterFileInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr size_t kIgrBlockSize = 512;
constexpr size_t kIgrWrittenHeaderSize = 2 * kIgrBlockSize;

// The type code of the first block's data type and line-header flag; raises the code of a header that
// is not one of a bilevel file that the plug-in reads.
int16_t IgrTypeCodeOf(const uint8_t* pBlock);
// Whether the first block announces a second one.
bool HasSecondIgrBlock(const uint8_t* pBlock);
// Fills typeCode, width, height and dpi from the first block.
void ParseIgrHeader(const uint8_t* pBlock, FilterFileInfo& info);
// The two blocks written for a page of nRows rows described by info.
std::array<uint8_t, kIgrWrittenHeaderSize> MakeIgrHeader(const FilterFileInfo& info, uint32_t nRows);
