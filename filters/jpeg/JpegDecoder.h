#pragma once
// Decodes a baseline scan MCU row by MCU row, when the first of its image rows is wanted, and hands the
// rows out as grey samples or blue, green, red pixels.

#include "filters/jpeg/JpegBitReader.h"
#include "filters/jpeg/JpegFrame.h"

#include <array>
#include <cstdint>
#include <vector>

class CJpegDecoder {
public:
    CJpegDecoder(int fd, const JpegFrame& frame);

    // The next image row: width grey bytes for one component, else width blue-green-red triples.
    void ReadRow(uint8_t* pRow);
    // Goes on with entropy-coded data that starts afresh at the offset, as a TIFF strip does: the DC
    // predictions and the restart count start over. Rows already decoded are still delivered first.
    void StartStrip(uint64_t nDataStart);

private:
    void DecodeMcuRow();
    // True when an AC coefficient is not 0.
    bool DecodeBlock(const JpegComponent& component, int32_t& nPrediction, int16_t* pCoefficients);
    void StoreBlock(size_t nComponent, const int16_t* pCoefficients, bool bWithAc, uint32_t nBlockX,
                    uint32_t nBlockY);

    const JpegFrame& m_frame;
    CJpegBitReader m_bits;
    size_t m_nPlaneWidth;
    std::vector<std::vector<uint8_t>> m_planes; // one MCU row per component, at full resolution
    std::vector<int32_t> m_predictions;
    uint32_t m_nRestartsLeft;
    uint32_t m_nMcuRowsDone = 0;
    unsigned m_nRowInMcu; // next row of the decoded MCU row
    std::array<int32_t, 256> m_crRed{};
    std::array<int32_t, 256> m_cbBlue{};
    std::array<int32_t, 256> m_crGreen{};
    std::array<int32_t, 256> m_cbGreen{};
    std::array<uint8_t, 1024> m_clamp{}; // index + kClampOffset, results of Y plus a colour term
};
