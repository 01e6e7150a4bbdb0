#pragma once
// The header of a JPEG stream as the plug-ins write it, ahead of the entropy-coded data: SOI, a JFIF
// APP0 in dots per inch, a COM with maker, model and software, the quantisation and Annex K Huffman
// tables, SOF0 and SOS. 428 bytes for grey, 723 for colour.

#include "filters/FilterFileInfo.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr uint32_t kGreyJfifHeaderSize = 428;
constexpr uint32_t kColourJfifHeaderSize = 723;
// SOF0 holds 16-bit sizes.
constexpr uint32_t kJpegSizeLimit = 65535;

std::vector<uint8_t> BuildJfifHeader(const FilterFileInfo& record, uint32_t nRows, bool bColour,
                                     const std::array<uint8_t, 64>& luminance,
                                     const std::array<uint8_t, 64>& chrominance);

// Where the parts of the header sit, from its start: the comment's texts, the quantisation tables (64
// bytes each) and the Huffman tables (16 code counts, then the symbols), luminance first.
struct JfifHeaderLayout {
    uint32_t nMakeAt;
    uint32_t nModelAt;
    uint32_t nSoftwareAt;
    std::array<uint32_t, 2> quantisationAt;
    std::array<uint32_t, 2> dcTableAt;
    std::array<uint32_t, 2> acTableAt;
    uint32_t nScanAt; // the SOS segment
};

// The colour layout has two tables of each kind; the grey one repeats its only table.
JfifHeaderLayout JfifLayoutOf(bool bColour);
