#pragma once
// Codes image rows as one baseline scan: grey with one block per MCU, or colour 4:2:0 with the chroma
// of each 2 x 2 block's top-left pixel. Rows are extended by repeating their last pixel, the last MCU
// row by repeating the last row. The coded bytes go to the file as the buffer fills.

#include "filters/FilterFileInfo.h"
#include "filters/jpeg/JpegHuffman.h"

#include <array>
#include <cstdint>
#include <vector>

class CJpegEncoder {
public:
    // 24-bit rows are blue, green, red; 8-bit rows are indexes into the palette.
    CJpegEncoder(int fd, uint32_t nWidth, uint16_t nBitsPerPixel, const FilterRgbQuad* pPalette, bool bColour,
                 int nQuality);

    void TakeRow(const uint8_t* pRow);
    // Codes what is left, pads the last byte with 1 bits and ends the data with EOI.
    void Flush();

    // The quantisation tables in natural order, as the header carries them.
    const std::array<uint8_t, 64>& Luminance() const { return m_luminance; }
    const std::array<uint8_t, 64>& Chrominance() const { return m_chrominance; }

private:
    void Pixel(const uint8_t* pRow, uint32_t x, int& nRed, int& nGreen, int& nBlue) const;
    void CodeMcuRow();
    void CodeBlock(const uint8_t* pPlane, size_t nStride, const std::array<uint8_t, 64>& quantisation,
                   int32_t& nPrediction, const JpegEncodeTable& dc, const JpegEncodeTable& ac);
    void PutBits(uint32_t nCode, unsigned nLength);
    void PutByte(uint8_t byte);
    void WriteOutput();

    int m_fd;
    uint32_t m_nWidth;
    uint16_t m_nBitsPerPixel;
    const FilterRgbQuad* m_pPalette;
    bool m_bColour;
    unsigned m_nMcuSize; // pixels across and down: 8 grey, 16 colour
    size_t m_nPlaneWidth;
    std::vector<uint8_t> m_y;
    std::vector<uint8_t> m_cb; // colour: half the width and height
    std::vector<uint8_t> m_cr;
    std::vector<uint8_t> m_lastRow;
    unsigned m_nRowsStored = 0;
    std::array<uint8_t, 64> m_luminance;
    std::array<uint8_t, 64> m_chrominance;
    JpegEncodeTable m_dcLuminance;
    JpegEncodeTable m_acLuminance;
    JpegEncodeTable m_dcChrominance;
    JpegEncodeTable m_acChrominance;
    std::array<int32_t, 3> m_predictions{};
    uint64_t m_nBits = 0;
    unsigned m_nBitCount = 0;
    std::vector<uint8_t> m_output;
    size_t m_nOutput = 0;
};
