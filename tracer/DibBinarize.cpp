// Reducing an image to two colours: thresholds on the lightness, grey and one-bit forms.

#include "tracer/Dib.h"
#include "tracer/DibHeader.h"

#include <cstring>
#include <new>

using namespace DibHeader;

namespace {

// Lightness is the mean of the largest and smallest channel: 200, 100, 50 gives 125, which is
// black at a threshold of 128. A value equal to the threshold counts as white.
bool IsWhiteAt(uint8_t* pBgr, int nThreshold) {
    return CDIB::Lightness(pBgr[2], pBgr[1], pBgr[0]) >= nThreshold;
}

// Writes three bytes, so a table entry keeps its fourth byte and a 24-bit pixel leaves its
// neighbour alone.
void SetGrey(uint8_t* pBgr, bool bWhite) {
    std::memset(pBgr, bWhite ? 0xFF : 0, 3);
}

} // namespace

// At 1 and 8 bits just the table entries are changed; the indices in the rows and the depth stay
// as they are. A 4-bit image is refused unchanged.
bool CDIB::Threshold(int nThreshold) {
    if (m_block.empty())
        return false;
    if (m_nBitCount == 1 || m_nBitCount == 8) {
        uint8_t* pTable = m_block.data() + kHeaderSize;
        for (int32_t i = 0; i < PaletteSize(); ++i)
            SetGrey(pTable + 4 * i, IsWhiteAt(pTable + 4 * i, nThreshold));
        return true;
    }
    if (m_nBitCount != 24)
        return false;
    for (int32_t y = 0; y < m_nHeight; ++y) {
        uint8_t* p = Row(y);
        for (int32_t x = 0; x < m_nWidth; ++x, p += 3)
            SetGrey(p, IsWhiteAt(p, nThreshold));
    }
    return true;
}

// The new block is built beside the old one, because PixelOfRow still reads the old table and
// rows. When memory runs out the image stays as it was.
bool CDIB::ToGray() {
    if (m_block.empty() || (m_nBitCount != 1 && m_nBitCount != 4 && m_nBitCount != 8 && m_nBitCount != 24))
        return false;
    try {
        const int32_t nStride = Stride(m_nWidth, 8);
        std::vector<uint8_t> block(kHeaderSize + 1024 + static_cast<size_t>(nStride) * m_nHeight, 0);
        std::memcpy(block.data(), m_block.data(), kHeaderSize);
        SetU16(block.data(), kBitCount, 8);
        SetU32(block.data(), kCompression, 0);
        SetU32(block.data(), kSizeImage, static_cast<uint32_t>(nStride) * static_cast<uint32_t>(m_nHeight));
        SetU32(block.data(), kClrUsed, 0);
        SetU32(block.data(), kClrImportant, 0);
        // Entry i is grey i, so the lightness stored below serves as index and shade at once. A
        // used-colours count of 0 stands for the full 256 entries at 8 bits.
        for (int i = 0; i < 256; ++i)
            std::memset(block.data() + kHeaderSize + 4 * i, i, 3);
        uint8_t* pBits = block.data() + kHeaderSize + 1024;
        for (int32_t y = 0; y < m_nHeight; ++y) {
            const uint8_t* pRow = Row(y);
            uint8_t* pOut = pBits + static_cast<size_t>(y) * nStride;
            for (int32_t x = 0; x < m_nWidth; ++x) {
                const uint32_t c = PixelOfRow(pRow, x);
                pOut[x] = static_cast<uint8_t>(Lightness(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            }
        }
        TakeOwn(std::move(block));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Only pure white becomes 1; even 254, 254, 254 turns black, so a split at another level needs
// Threshold first.
bool CDIB::ToMonochrome() {
    if (m_block.empty() || (m_nBitCount != 8 && m_nBitCount != 24))
        return false;
    try {
        std::vector<uint8_t> block = CreateMask(m_nWidth, m_nHeight);
        SetU32(block.data(), kXPelsPerMeter, HeaderU32(kXPelsPerMeter));
        SetU32(block.data(), kYPelsPerMeter, HeaderU32(kYPelsPerMeter));
        const int32_t nStride = Stride(m_nWidth, 1);
        uint8_t* pBits = block.data() + kHeaderSize + 8;
        for (int32_t y = 0; y < m_nHeight; ++y) {
            const uint8_t* pRow = Row(y);
            uint8_t* pOut = pBits + static_cast<size_t>(y) * nStride;
            for (int32_t x = 0; x < m_nWidth; ++x)
                if (PixelOfRow(pRow, x) == 0xFFFFFF)
                    pOut[x / 8] = static_cast<uint8_t>(pOut[x / 8] | (0x80 >> (x % 8)));
        }
        TakeOwn(std::move(block));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CDIB::NormalizeMono() {
    if (m_block.empty() || m_nBitCount != 1 || PaletteSize() < 2)
        return false;
    uint8_t* pTable = m_block.data() + kHeaderSize;
    // Has to be decided before the entries are overwritten. When entry 1 is the darker one, the
    // rows are inverted below so that dark pixels stay dark with black as 0 and white as 1; equal
    // lightness leaves the rows alone.
    const bool bInvert =
        Lightness(pTable[6], pTable[5], pTable[4]) < Lightness(pTable[2], pTable[1], pTable[0]);
    SetGrey(pTable, false);
    SetGrey(pTable + 4, true);
    if (bInvert) {
        const size_t nBytes = static_cast<size_t>(GetStride()) * m_nHeight;
        uint8_t* pBits = Bits();
        for (size_t i = 0; i < nBytes; ++i)
            pBits[i] = static_cast<uint8_t>(~pBits[i]);
    }
    return true;
}
