// The fill tool's two steps: the region of one colour around a pixel as a mask, and painting a mask.

#include "tracer/Dib.h"
#include "tracer/DibHeader.h"
#include "tracer/ScanlineFill.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Whether each channel of the colour lies within the tolerance of the seed's.
bool IsNear(uint32_t crColor, uint32_t crSeed, int nTolerance) {
    // Both colours must hold their channels in the same order. A seed channel of 250 with
    // tolerance 10 accepts 240 to 255.
    for (int nShift = 0; nShift < 24; nShift += 8) {
        const int c = static_cast<int>((crColor >> nShift) & 0xFF);
        const int s = static_cast<int>((crSeed >> nShift) & 0xFF);
        if (c < std::max(0, s - nTolerance) || c > std::min(255, s + nTolerance))
            return false;
    }
    return true;
}

} // namespace

// Returns a one-bit mask with set bits where the fill reaches from (x, y), y counted from the top
// of the picture. Each pixel is judged against the seed colour, not its neighbour, so a slow
// gradient cannot drift away from the seed. A point outside the image gives an empty mask.
CDIB CDIB::FloodFillMask(int32_t x, int32_t y, int nTolerance) const {
    CDIB mask;
    if (m_block.empty() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return mask;
    // The sign is dropped, and 255 already accepts every channel value.
    nTolerance = std::min(std::abs(nTolerance), 255);
    const uint32_t crSeed = GetPixel(x, y);
    try {
        CByteGrid grid(m_nWidth, m_nHeight);
        if (m_nBitCount == 24) {
            for (int32_t r = 0; r < m_nHeight; ++r) {
                const uint8_t* pRow = Row(r);
                uint8_t* pCells = grid.RowData(r);
                for (int32_t c = 0; c < m_nWidth; ++c)
                    pCells[c] = IsNear(PixelOfRow(pRow, c), crSeed, nTolerance) ? CScanlineFill::kOpen : 0;
            }
        } else {
            // One answer per colour-table index; an index past the table reads as black.
            std::array<uint8_t, 256> open{};
            // Covers every index a pixel can hold (2, 16 or 256), because the table may be
            // shorter.
            for (int i = 0; i < (1 << m_nBitCount); ++i) {
                uint32_t crEntry = 0;
                if (i < PaletteSize()) {
                    // Entries are stored blue, green, red, while the colour value has red in its
                    // low byte.
                    const uint8_t* e = Table() + 4 * i;
                    crEntry = e[2] | (e[1] << 8) | (static_cast<uint32_t>(e[0]) << 16);
                }
                open[static_cast<size_t>(i)] = IsNear(crEntry, crSeed, nTolerance) ? CScanlineFill::kOpen : 0;
            }
            for (int32_t r = 0; r < m_nHeight; ++r) {
                const uint8_t* pRow = Row(r);
                uint8_t* pCells = grid.RowData(r);
                for (int32_t c = 0; c < m_nWidth; ++c)
                    pCells[c] = open[static_cast<size_t>(PaletteIndex(pRow, c))];
            }
        }
        // Grid rows follow the bitmap's, bottom row first, so the picture's y is turned over: with
        // a height of 10, y = 2 is row 7.
        CScanlineFill(grid).Fill(x, m_nHeight - y - 1);
        std::vector<uint8_t> block = CreateMask(m_nWidth, m_nHeight);
        mask.TakeOwn(std::move(block));
        for (int32_t r = 0; r < m_nHeight; ++r) {
            const uint8_t* pCells = grid.RowData(r);
            uint8_t* pBits = mask.Row(r);
            // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1.
            for (int32_t c = 0; c < m_nWidth; ++c)
                if (pCells[c] == CScanlineFill::kFilled)
                    pBits[c / 8] = static_cast<uint8_t>(pBits[c / 8] | (0x80 >> (c % 8)));
        }
    } catch (const std::bad_alloc&) {
        // A half-made mask is dropped, so running out of memory gives the same empty result as a
        // point outside.
        mask.Free();
    }
    return mask;
}

void CDIB::PaintMask(uint32_t crColor, const CDIB* pMask) {
    if (m_block.empty())
        return;
    // A null mask, or one of another size or depth, is ignored, and then the whole image is
    // painted.
    const bool bMasked =
        pMask && pMask->m_nBitCount == 1 && pMask->m_nWidth == m_nWidth && pMask->m_nHeight == m_nHeight;
    const auto isMasked = [&](int32_t nRow, int32_t x) {
        return !bMasked || ((pMask->Row(nRow)[x / 8] >> (7 - x % 8)) & 1) != 0;
    };
    const int nIndex = NearestPaletteIndex(crColor);
    const size_t nRowBytes = static_cast<size_t>(m_nWidth + 7) / 8;
    for (int32_t r = 0; r < m_nHeight; ++r) {
        uint8_t* pRow = Row(r);
        switch (m_nBitCount) {
        case 1:
            // A byte at a time: the mask's rows are laid out as the image's.
            for (size_t i = 0; i < nRowBytes; ++i) {
                // A nonzero index sets the masked bits and zero clears them: 0xA0 under mask bits
                // 0xC0 becomes 0xE0 or 0x20.
                const uint8_t nBits = bMasked ? pMask->Row(r)[i] : 0xFF;
                pRow[i] = static_cast<uint8_t>(nIndex != 0 ? pRow[i] | nBits : pRow[i] & ~nBits);
            }
            break;
        case 4:
            // Two pixels share a byte, the even one in the high half, so the neighbour's half is
            // kept.
            for (int32_t x = 0; x < m_nWidth; ++x)
                if (isMasked(r, x))
                    pRow[x / 2] = static_cast<uint8_t>(x % 2 == 0 ? (pRow[x / 2] & 0x0F) | (nIndex << 4)
                                                                  : (pRow[x / 2] & 0xF0) | nIndex);
            break;
        case 8:
            for (int32_t x = 0; x < m_nWidth; ++x)
                if (isMasked(r, x))
                    pRow[x] = static_cast<uint8_t>(nIndex);
            break;
        case 24:
            for (int32_t x = 0; x < m_nWidth; ++x)
                if (isMasked(r, x)) {
                    uint8_t* p = pRow + 3 * static_cast<size_t>(x);
                    // Blue goes first: the colour 0x112233 is stored as 0x11, 0x22, 0x33.
                    p[0] = static_cast<uint8_t>(crColor >> 16);
                    p[1] = static_cast<uint8_t>(crColor >> 8);
                    p[2] = static_cast<uint8_t>(crColor);
                }
            break;
        default:
            return;
        }
    }
}
