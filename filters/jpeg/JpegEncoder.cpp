/*
 * Turns image rows into the entropy-coded bytes of one baseline JPEG scan. TakeRow converts a row
 * to Y and, for colour, to halved chroma planes; once 8 or 16 rows are stored, CodeMcuRow passes
 * each 8 x 8 block to CodeBlock, which transforms, quantises and Huffman-codes it through PutBits.
 * The DC predictions, the pending bits and the output buffer carry over between MCU rows, so rows
 * must come from top to bottom, with one Flush at the end.
 */
#include "filters/jpeg/JpegEncoder.h"

#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/jpeg/JpegDct.h"
#include "filters/jpeg/JpegTables.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kOutputSize = 65536;

// Adding 0.5 and truncating rounds to nearest only for positive values, so the colour formulas
// negate the result instead of passing a negative factor.
constexpr int32_t Fix16(double value) {
    return static_cast<int32_t>(value * 65536.0 + 0.5);
}

uint8_t Luma(int r, int g, int b) {
    // The factors become 19595, 38470 and 7471, which add up to 65536, so white gives exactly 255
    // and no clamp is needed.
    return static_cast<uint8_t>((Fix16(0.29900) * r + Fix16(0.58700) * g + Fix16(0.11400) * b + 32768) >> 16);
}

// Cb and Cr with their offset of 128; one less than a half keeps 255 the largest result.
uint8_t BlueChroma(int r, int g, int b) {
    // The negative factors, 11059 and 21709, cancel the 32768 of blue, so a grey pixel gives
    // exactly 128.
    return static_cast<uint8_t>(
        (-Fix16(0.16874) * r - Fix16(0.33126) * g + Fix16(0.5) * b + (128 << 16) + 32767) >> 16);
}

uint8_t RedChroma(int r, int g, int b) {
    return static_cast<uint8_t>(
        (Fix16(0.5) * r - Fix16(0.41869) * g - Fix16(0.08131) * b + (128 << 16) + 32767) >> 16);
}

unsigned BitLength(int32_t nValue) {
    unsigned nMagnitude = static_cast<unsigned>(nValue < 0 ? -nValue : nValue);
    unsigned nLength = 0;
    while (nMagnitude != 0) {
        ++nLength;
        nMagnitude >>= 1;
    }
    return nLength;
}

} // namespace

// The palette pointer is kept, not copied, so the palette must outlive the encoder. Planes are as
// wide as whole MCUs: a colour image 17 pixels wide gets (17 + 15) / 16 * 16 = 32.
CJpegEncoder::CJpegEncoder(int fd, uint32_t nWidth, uint16_t nBitsPerPixel, const FilterRgbQuad* pPalette,
                           bool bColour, int nQuality)
    : m_fd(fd), m_nWidth(nWidth), m_nBitsPerPixel(nBitsPerPixel), m_pPalette(pPalette), m_bColour(bColour),
      m_nMcuSize(bColour ? 16 : 8),
      m_nPlaneWidth((size_t{nWidth} + m_nMcuSize - 1) / m_nMcuSize * m_nMcuSize),
      m_y(m_nPlaneWidth * m_nMcuSize), m_cb(bColour ? m_nPlaneWidth / 2 * 8 : 0), m_cr(m_cb.size()),
      m_lastRow(static_cast<size_t>(nBitsPerPixel / 8) * nWidth),
      m_luminance(ScaledQuantisation(kLuminanceQuantisation, nQuality)),
      m_chrominance(ScaledQuantisation(kChrominanceQuantisation, nQuality)),
      m_dcLuminance(BuildEncodeTable(kLuminanceDc)), m_acLuminance(BuildEncodeTable(kLuminanceAc)),
      m_dcChrominance(BuildEncodeTable(kChrominanceDc)), m_acChrominance(BuildEncodeTable(kChrominanceAc)),
      m_output(kOutputSize) {}

void CJpegEncoder::Pixel(const uint8_t* pRow, uint32_t x, int& nRed, int& nGreen, int& nBlue) const {
    x = std::min(x, m_nWidth - 1);
    if (m_nBitsPerPixel == 24) {
        nBlue = pRow[3 * x];
        nGreen = pRow[3 * x + 1];
        nRed = pRow[3 * x + 2];
    } else {
        const FilterRgbQuad& color = m_pPalette[pRow[x]];
        nBlue = color.blue;
        nGreen = color.green;
        nRed = color.red;
    }
}

void CJpegEncoder::TakeRow(const uint8_t* pRow) {
    std::memcpy(m_lastRow.data(), pRow, m_lastRow.size());
    uint8_t* pY = m_y.data() + m_nRowsStored * m_nPlaneWidth;
    int r = 0;
    int g = 0;
    int b = 0;
    for (size_t x = 0; x < m_nPlaneWidth; ++x) {
        Pixel(pRow, static_cast<uint32_t>(x), r, g, b);
        pY[x] = Luma(r, g, b);
    }
    if (m_bColour && m_nRowsStored % 2 == 0) {
        const size_t nOffset = (m_nRowsStored / 2) * (m_nPlaneWidth / 2);
        for (size_t x = 0; x < m_nPlaneWidth / 2; ++x) {
            Pixel(pRow, static_cast<uint32_t>(2 * x), r, g, b);
            m_cb[nOffset + x] = BlueChroma(r, g, b);
            m_cr[nOffset + x] = RedChroma(r, g, b);
        }
    }
    if (++m_nRowsStored == m_nMcuSize) {
        CodeMcuRow();
        m_nRowsStored = 0;
    }
}

void CJpegEncoder::Flush() {
    if (m_nRowsStored != 0) {
        // A copy is passed because TakeRow copies its argument into m_lastRow, and memcpy must not
        // get overlapping ranges. The loop ends when TakeRow codes the filled MCU row and resets
        // the count.
        const std::vector<uint8_t> lastRow = m_lastRow;
        while (m_nRowsStored != 0) {
            TakeRow(lastRow.data());
        }
    }
    if (m_nBitCount % 8 != 0) {
        // With 3 bits pending, five 1 bits are added. They go through PutBits so that a resulting
        // 0xFF still gets its stuffed zero.
        const unsigned nPad = 8 - m_nBitCount % 8;
        PutBits((1u << nPad) - 1, nPad);
    }
    if (m_nOutput + 2 > m_output.size()) {
        WriteOutput();
    }
    // The marker bypasses PutBits, which would put a 0x00 after its 0xFF and so turn it into data.
    m_output[m_nOutput++] = 0xFF;
    m_output[m_nOutput++] = 0xD9;
    WriteOutput();
}

void CJpegEncoder::CodeMcuRow() {
    for (size_t x = 0; x < m_nPlaneWidth; x += m_nMcuSize) {
        if (!m_bColour) {
            CodeBlock(m_y.data() + x, m_nPlaneWidth, m_luminance, m_predictions[0], m_dcLuminance,
                      m_acLuminance);
            continue;
        }
        // Four Y blocks, left to right and top to bottom, come before one Cb and one Cr block, the
        // order in which a 4:2:0 scan interleaves them.
        for (size_t y = 0; y < 16; y += 8) {
            for (size_t dx = 0; dx < 16; dx += 8) {
                CodeBlock(m_y.data() + y * m_nPlaneWidth + x + dx, m_nPlaneWidth, m_luminance,
                          m_predictions[0], m_dcLuminance, m_acLuminance);
            }
        }
        CodeBlock(m_cb.data() + x / 2, m_nPlaneWidth / 2, m_chrominance, m_predictions[1], m_dcChrominance,
                  m_acChrominance);
        CodeBlock(m_cr.data() + x / 2, m_nPlaneWidth / 2, m_chrominance, m_predictions[2], m_dcChrominance,
                  m_acChrominance);
    }
}

void CJpegEncoder::CodeBlock(const uint8_t* pPlane, size_t nStride,
                             const std::array<uint8_t, 64>& quantisation, int32_t& nPrediction,
                             const JpegEncodeTable& dc, const JpegEncodeTable& ac) {
    int32_t samples[64];
    for (size_t y = 0; y < 8; ++y) {
        for (size_t x = 0; x < 8; ++x) {
            samples[y * 8 + x] = pPlane[y * nStride + x] - 128;
        }
    }
    int32_t coefficients[64];
    ForwardDct(samples, coefficients);
    int32_t quantised[64];
    for (size_t i = 0; i < 64; ++i) {
        // The transform leaves its results scaled by 8; rounding is half away from zero.
        const int32_t nDivisor = 8 * quantisation[i];
        const int32_t nValue = coefficients[i];
        quantised[i] =
            nValue < 0 ? -((-nValue + nDivisor / 2) / nDivisor) : (nValue + nDivisor / 2) / nDivisor;
    }

    const int32_t nDifference = quantised[0] - nPrediction;
    nPrediction = quantised[0];
    const unsigned nCategory = BitLength(nDifference);
    FilterRequire(nCategory <= 11 && dc.length[nCategory] != 0, FLT_ERR_PARAM);
    PutBits(dc.code[nCategory], dc.length[nCategory]);
    // A negative value is sent as the low bits of itself less one: -3 has category 2 and gives -4
    // & 3 = 00, while 3 gives 11. Category 0 adds no bits.
    PutBits(static_cast<uint32_t>(nDifference < 0 ? nDifference - 1 : nDifference) & ((1u << nCategory) - 1),
            nCategory);

    unsigned nRun = 0;
    for (size_t k = 1; k < 64; ++k) {
        const int32_t nValue = quantised[kZigzagToNatural[k]];
        if (nValue == 0) {
            ++nRun;
            continue;
        }
        // The symbol has four bits for the run, so longer runs first send 0xF0 for each 16 zeros:
        // a run of 35 takes two and leaves 3. Zeros at the block's end never get here.
        for (; nRun > 15; nRun -= 16) {
            PutBits(ac.code[0xF0], ac.length[0xF0]);
        }
        const unsigned nSize = BitLength(nValue);
        const unsigned nSymbol = (nRun << 4) | nSize;
        FilterRequire(nSize <= 15 && ac.length[nSymbol] != 0, FLT_ERR_PARAM);
        PutBits(ac.code[nSymbol], ac.length[nSymbol]);
        PutBits(static_cast<uint32_t>(nValue < 0 ? nValue - 1 : nValue) & ((1u << nSize) - 1), nSize);
        nRun = 0;
    }
    // End of block stands for the trailing zeros; a block whose last coefficient is not 0 is
    // already full and gets none.
    if (nRun > 0) {
        PutBits(ac.code[0x00], ac.length[0x00]);
    }
}

// Fewer than 8 bits stay pending between calls. nCode must have no bits set above nLength, as they
// would corrupt the bits already queued.
void CJpegEncoder::PutBits(uint32_t nCode, unsigned nLength) {
    m_nBits = (m_nBits << nLength) | nCode;
    m_nBitCount += nLength;
    while (m_nBitCount >= 8) {
        m_nBitCount -= 8;
        const auto byte = static_cast<uint8_t>(m_nBits >> m_nBitCount);
        PutByte(byte);
        if (byte == 0xFF) {
            PutByte(0x00);
        }
    }
    m_nBits &= (uint64_t{1} << m_nBitCount) - 1;
}

void CJpegEncoder::PutByte(uint8_t byte) {
    if (m_nOutput == m_output.size()) {
        WriteOutput();
    }
    m_output[m_nOutput++] = byte;
}

void CJpegEncoder::WriteOutput() {
    FilterRequire(WriteAll(m_fd, m_output.data(), m_nOutput), FLT_ERR_WRITE);
    m_nOutput = 0;
}
