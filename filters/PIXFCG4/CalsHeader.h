#pragma once
// The 2048-byte text header of a CALS type 1 file: sixteen records of 128 blank-filled characters,
// each a keyword ending in a colon, a blank and a value.

#include "filters/FilterFileInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr size_t kCalsHeaderSize = 2048;
using CalsHeaderBytes = std::array<char, kCalsHeaderSize>;

// Fills width, height and dpi from the header; raises 103 for a header that is not type 1 raster
// data (125 for type 2) and 134 for rows wider than the filter library takes.
void ParseCalsHeader(const CalsHeaderBytes& header, FilterFileInfo& info);
// The header of a page of nRows rows described by info.
CalsHeaderBytes MakeCalsHeader(const FilterFileInfo& info, uint32_t nRows);
