#pragma once
// What a baseline JPEG header says about the image and its one scan, as the decoder needs it.

#include "filters/jpeg/JpegHuffman.h"

#include <array>
#include <cstdint>
#include <vector>

struct JpegComponent {
    uint8_t nId = 0;
    uint8_t nH = 1; // sampling factors, 1-4
    uint8_t nV = 1;
    uint8_t nQuantTable = 0;
    uint8_t nDcTable = 0;
    uint8_t nAcTable = 0;
};

struct JpegFrame {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    std::vector<JpegComponent> components; // in the frame's order: Y, Cb, Cr
    std::vector<size_t> scanOrder;         // the components as the scan interleaves them
    unsigned nHMax = 1;
    unsigned nVMax = 1;
    std::array<std::array<uint16_t, 64>, 4> quantisation{}; // natural order
    std::array<bool, 4> quantisationDefined{};
    std::array<JpegDecodeTable, 4> dcTables;
    std::array<JpegDecodeTable, 4> acTables;
    uint32_t nRestartInterval = 0; // MCUs, 0 for none
    uint64_t nDataStart = 0;       // file offset of the entropy-coded data

    uint32_t McusPerRow() const { return (nWidth + 8 * nHMax - 1) / (8 * nHMax); }
    uint32_t McuRows() const { return (nHeight + 8 * nVMax - 1) / (8 * nVMax); }
};
