#pragma once
// The header of a JPEG file as this plug-in writes it, ahead of the entropy-coded data: SOI, a JFIF
// APP0 in dots per inch, a COM with maker, model and software, the quantisation and Annex K Huffman
// tables, SOF0 and SOS. 428 bytes for grey, 723 for colour.

#include "filters/FilterFileInfo.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr uint32_t kGreyJfifHeaderSize = 428;
constexpr uint32_t kColourJfifHeaderSize = 723;

std::vector<uint8_t> BuildJfifHeader(const FilterFileInfo& record, uint32_t nRows, bool bColour,
                                     const std::array<uint8_t, 64>& luminance,
                                     const std::array<uint8_t, 64>& chrominance);
