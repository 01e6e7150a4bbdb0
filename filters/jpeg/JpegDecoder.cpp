/*
 * Decodes a scan one MCU row at a time and hands it out as pixel rows. When the planes are used
 * up, ReadRow calls DecodeMcuRow, which takes the blocks in scan order: DecodeBlock undoes the
 * Huffman coding, and StoreBlock transforms the result into one full-resolution plane per
 * component. Each block's DC builds on the one before, so rows can only be read in order. The bit
 * reader, predictions and restart countdown belong together and are reset together.
 */
#include "filters/jpeg/JpegDecoder.h"

#include "filters/frame/FilterError.h"
#include "filters/jpeg/JpegDct.h"
#include "filters/jpeg/JpegTables.h"

#include <algorithm>
#include <cstring>

namespace {

// Room for negative indices into m_clamp. Blue shifts a sample furthest, by -227 to 225, so
// indices run from -227 to 480.
constexpr int kClampOffset = 384;

// Rounds to 16 fraction bits, 1.402 to 91881. The added half suits positive values only, so the
// minus signs below stand outside the call.
constexpr int32_t Fix16(double value) {
    return static_cast<int32_t>(value * 65536.0 + 0.5);
}

} // namespace

// The plane width is in whole MCUs, so blocks reaching past the right edge are stored in full.
// m_nRowInMcu starts at the end of an MCU row, which makes the first ReadRow decode one.
CJpegDecoder::CJpegDecoder(int fd, const JpegFrame& frame)
    : m_frame(frame), m_bits(fd, frame.nDataStart),
      m_nPlaneWidth(size_t{frame.McusPerRow()} * frame.nHMax * 8), m_planes(frame.components.size()),
      m_predictions(frame.components.size()), m_nRestartsLeft(frame.nRestartInterval),
      m_nRowInMcu(8 * frame.nVMax) {
    for (auto& plane : m_planes) {
        plane.resize(m_nPlaneWidth * 8 * frame.nVMax);
    }
    for (int i = 0; i < 256; ++i) {
        const int nChroma = i - 128;
        m_crRed[i] = (Fix16(1.40200) * nChroma + 32768) >> 16;
        m_cbBlue[i] = (Fix16(1.77200) * nChroma + 32768) >> 16;
        // Both green parts keep their fraction bits until ReadRow has added them, so they are
        // rounded once; the half for that is in m_cbGreen alone.
        m_crGreen[i] = -Fix16(0.71414) * nChroma;
        m_cbGreen[i] = -Fix16(0.34414) * nChroma + 32768;
    }
    for (int i = 0; i < static_cast<int>(m_clamp.size()); ++i) {
        m_clamp[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(i - kClampOffset, 0, 255));
    }
}

void CJpegDecoder::ReadRow(uint8_t* pRow) {
    if (m_nRowInMcu == 8 * m_frame.nVMax) {
        DecodeMcuRow();
        m_nRowInMcu = 0;
    }
    const size_t nOffset = m_nRowInMcu++ * m_nPlaneWidth;
    const uint8_t* pY = m_planes[0].data() + nOffset;
    if (m_planes.size() == 1) {
        // Only the picture's width is copied; the padding up to the MCU stays behind.
        std::memcpy(pRow, pY, m_frame.nWidth);
        return;
    }
    const uint8_t* pCb = m_planes[1].data() + nOffset;
    const uint8_t* pCr = m_planes[2].data() + nOffset;
    const uint8_t* pClamp = m_clamp.data() + kClampOffset;
    for (uint32_t x = 0; x < m_frame.nWidth; ++x) {
        const int nY = pY[x];
        // Stored as blue, green, red.
        pRow[0] = pClamp[nY + m_cbBlue[pCb[x]]];
        pRow[1] = pClamp[nY + ((m_cbGreen[pCb[x]] + m_crGreen[pCr[x]]) >> 16)];
        pRow[2] = pClamp[nY + m_crRed[pCr[x]]];
        pRow += 3;
    }
}

// Goes on with data coded on its own at another offset. m_nRowInMcu and m_nMcuRowsDone stay as
// they are: rows already decoded are still handed out, and the MCU rows are counted over the whole
// picture.
void CJpegDecoder::StartStrip(uint64_t nDataStart) {
    m_bits.MoveTo(nDataStart);
    std::fill(m_predictions.begin(), m_predictions.end(), 0);
    m_nRestartsLeft = m_frame.nRestartInterval;
}

void CJpegDecoder::DecodeMcuRow() {
    // Past the last MCU row (the caller never asks) there is nothing to decode.
    FilterRequire(m_nMcuRowsDone < m_frame.McuRows(), FLT_ERR_READ);
    const uint32_t nMcus = m_frame.McusPerRow();
    alignas(16) int16_t coefficients[64];
    for (uint32_t nMcu = 0; nMcu < nMcus; ++nMcu) {
        if (m_frame.nRestartInterval != 0) {
            // Checked before an MCU rather than after the last of an interval, so no marker is
            // expected behind the final MCU. The countdown runs on across MCU rows.
            if (m_nRestartsLeft == 0) {
                m_bits.Restart();
                std::fill(m_predictions.begin(), m_predictions.end(), 0);
                m_nRestartsLeft = m_frame.nRestartInterval;
            }
            --m_nRestartsLeft;
        }
        for (const size_t c : m_frame.scanOrder) {
            const JpegComponent& component = m_frame.components[c];
            for (unsigned v = 0; v < component.nV; ++v) {
                for (unsigned h = 0; h < component.nH; ++h) {
                    const bool bWithAc = DecodeBlock(component, m_predictions[c], coefficients);
                    StoreBlock(c, coefficients, bWithAc, nMcu * component.nH + h, v);
                }
            }
        }
    }
    ++m_nMcuRowsDone;
}

bool CJpegDecoder::DecodeBlock(const JpegComponent& component, int32_t& nPrediction, int16_t* pCoefficients) {
    // Only nonzero coefficients are written below, so the rest have to be cleared for each block.
    std::memset(pCoefficients, 0, 64 * sizeof *pCoefficients);
    const uint8_t nCategory = m_bits.DecodeSymbol(m_frame.dcTables[component.nDcTable]);
    FilterRequire(nCategory <= 11, FLT_ERR_CORRUPT);
    // The stream holds the difference from the component's previous DC; category 0 reads no bits
    // and leaves it unchanged.
    nPrediction += m_bits.ReceiveExtend(nCategory);
    pCoefficients[0] = static_cast<int16_t>(nPrediction);
    const JpegDecodeTable& ac = m_frame.acTables[component.nAcTable];
    bool bWithAc = false;
    for (unsigned k = 1; k < 64;) {
        const uint8_t nSymbol = m_bits.DecodeSymbol(ac);
        const unsigned nRun = nSymbol >> 4;
        const unsigned nSize = nSymbol & 15;
        if (nSize == 0) {
            if (nRun != 15) {
                break; // end of block
            }
            // Run 15 with size 0 stands for 16 zeros. They may end exactly at 64, which also ends
            // the loop.
            k += 16;
            FilterRequire(k <= 64, FLT_ERR_CORRUPT);
            continue;
        }
        // Symbol 0x32 at k = 1 skips three zeros to k = 4 and reads 2 bits; the next symbol starts
        // at k = 5. The check keeps k inside the zigzag table.
        k += nRun;
        FilterRequire(k <= 63, FLT_ERR_CORRUPT);
        pCoefficients[kZigzagToNatural[k]] = static_cast<int16_t>(m_bits.ReceiveExtend(nSize));
        bWithAc = true;
        ++k;
    }
    return bWithAc;
}

// Transforms one block of a component and replicates its samples to full resolution.
void CJpegDecoder::StoreBlock(size_t nComponent, const int16_t* pCoefficients, bool bWithAc, uint32_t nBlockX,
                              uint32_t nBlockY) {
    const JpegComponent& component = m_frame.components[nComponent];
    // How often a sample is repeated each way. With nHMax 2, a component with nH 1 gets 2, and its
    // block 3 starts at x = 3 * 8 * 2 = 48, level with luminance block 6.
    const unsigned nScaleX = m_frame.nHMax / component.nH;
    const unsigned nScaleY = m_frame.nVMax / component.nV;
    const uint16_t* pQuant = m_frame.quantisation[component.nQuantTable].data();
    uint8_t* pPlane = m_planes[nComponent].data();
    const size_t nX = size_t{nBlockX} * 8 * nScaleX;
    const size_t nY = size_t{nBlockY} * 8 * nScaleY;
    // A block without AC has one value throughout, so the transform is left out and the whole
    // enlarged area is filled.
    if (!bWithAc) {
        const uint8_t nValue = InverseDcOnly(pCoefficients[0], pQuant[0]);
        for (unsigned y = 0; y < 8 * nScaleY; ++y) {
            std::memset(pPlane + (nY + y) * m_nPlaneWidth + nX, nValue, 8 * size_t{nScaleX});
        }
        return;
    }
    // At full resolution the transform can write straight into the plane.
    if (nScaleX == 1 && nScaleY == 1) {
        InverseDct(pCoefficients, pQuant, pPlane + nY * m_nPlaneWidth + nX, m_nPlaneWidth);
        return;
    }
    uint8_t samples[64];
    InverseDct(pCoefficients, pQuant, samples, 8);
    const size_t nWidth = 8 * size_t{nScaleX};
    for (unsigned y = 0; y < 8; ++y) {
        uint8_t* pOut = pPlane + (nY + y * nScaleY) * m_nPlaneWidth + nX;
        for (unsigned x = 0; x < 8; ++x) {
            std::memset(pOut + x * nScaleX, samples[y * 8 + x], nScaleX);
        }
        // The first line, already widened, is copied to the other nScaleY - 1 lines.
        for (unsigned nCopy = 1; nCopy < nScaleY; ++nCopy) {
            std::memcpy(pOut + nCopy * m_nPlaneWidth, pOut, nWidth);
        }
    }
}
