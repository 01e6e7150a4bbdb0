// Growing the black shapes by a disc, and filling the holes that the background cannot reach.

#include "tracer/Dib.h"
#include "tracer/DibHeader.h"
#include "tracer/ScanlineFill.h"

#include <cstring>
#include <new>

using namespace DibHeader;

namespace {

// 1 where the one-bit rows hold the bit value asked for.
CByteGrid GridOfBits(const uint8_t* pBits, int32_t nWidth, int32_t nHeight, int32_t nStride, bool bWhite) {
    // The comparison leaves exactly 0 or 1 in a cell, so Thicken can test cells as truth values
    // and KeepOuterOnly can pass the ones on as open cells.
    CByteGrid grid(nWidth, nHeight);
    for (int32_t y = 0; y < nHeight; ++y) {
        const uint8_t* pRow = pBits + static_cast<size_t>(y) * nStride;
        uint8_t* pOut = grid.RowData(y);
        for (int32_t x = 0; x < nWidth; ++x)
            pOut[x] = (((pRow[x / 8] >> (7 - x % 8)) & 1) != 0) == bWhite;
    }
    return grid;
}

// Sets the bit of every pixel whose cell holds the value; the rows start all zero.
void SetBitsOfGrid(const CByteGrid& grid, uint8_t nValue, uint8_t* pBits, int32_t nStride) {
    for (int32_t y = 0; y < grid.Height(); ++y) {
        uint8_t* pRow = pBits + static_cast<size_t>(y) * nStride;
        for (int32_t x = 0; x < grid.Width(); ++x)
            if (grid.At(x, y) == nValue)
                pRow[x / 8] = static_cast<uint8_t>(pRow[x / 8] | (0x80 >> (x % 8)));
    }
}

} // namespace

// Copies everything before the pixels, so the new block keeps this image's colour table and bit
// count; the image must therefore be a one-bit one already. Only the size fields are rewritten.
// The pixel bits start at zero, which the callers count as black.
std::vector<uint8_t> CDIB::NewMonoLike(int32_t nWidth, int32_t nHeight) const {
    const size_t nPrefix = BitsOffset();
    const int32_t nStride = Stride(nWidth, 1);
    std::vector<uint8_t> block(nPrefix + static_cast<size_t>(nStride) * nHeight, 0);
    std::memcpy(block.data(), m_block.data(), nPrefix);
    SetU32(block.data(), kWidth, static_cast<uint32_t>(nWidth));
    SetU32(block.data(), kHeight, static_cast<uint32_t>(nHeight));
    SetU32(block.data(), kSizeImage, static_cast<uint32_t>(nStride) * static_cast<uint32_t>(nHeight));
    return block;
}

// Entry k is the half-width of the disc's row k - nRadius from the centre, found by walking one
// eighth of the circle and mirroring it. While y stays the same, a later and larger x overwrites
// the entry: for radius 1 the outer rows are first 0, then 1.
std::vector<int32_t> CDIB::DiscHalfWidths(int32_t nRadius) {
    std::vector<int32_t> half(2 * static_cast<size_t>(nRadius) + 1, 0);
    int32_t x = 0, y = nRadius, d = nRadius;
    while (y >= x) {
        half[nRadius - x] = half[nRadius + x] = y;
        half[nRadius - y] = half[nRadius + y] = x;
        d += 1 - 2 * x;
        ++x;
        if (d < 0) {
            d += 2 * y - 2;
            --y;
        }
    }
    return half;
}

// Stamps a disc on the boundary pixels of the black shapes. The image grows by the radius on all
// four sides, so old pixel (m, i) ends up at (m + nRadius, i + nRadius). A radius of zero or less
// succeeds and changes nothing.
bool CDIB::Thicken(int32_t nRadius) {
    if (m_block.empty() || m_nBitCount != 1)
        return false;
    // Limits the growth to half the longer side: a 100 x 40 image takes at most 50.
    nRadius = std::min(nRadius, std::max(m_nWidth, m_nHeight) / 2);
    if (nRadius <= 0)
        return true;
    try {
        const std::vector<int32_t> half = DiscHalfWidths(nRadius);
        const CByteGrid black = GridOfBits(Bits(), m_nWidth, m_nHeight, GetStride(), false);
        const int32_t nOutWidth = m_nWidth + 2 * nRadius;
        const int32_t nOutHeight = m_nHeight + 2 * nRadius;
        CByteGrid out(nOutWidth, nOutHeight);
        const auto isBlack = [&](int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight && black.At(x, y);
        };
        for (int32_t i = 0; i < m_nHeight; ++i) {
            for (int32_t m = 0; m < m_nWidth; ++m) {
                if (!black.At(m, i))
                    continue;
                out.At(m + nRadius, i + nRadius) = 1;
                // A pixel with four black neighbours needs only its own cell, which saves most of
                // the stamping in solid areas. Positions outside the image count as white, so
                // black pixels at its edge are stamped too.
                if (isBlack(m, i + 1) && isBlack(m, i - 1) && isBlack(m - 1, i) && isBlack(m + 1, i))
                    continue;
                // Row k = nRadius runs through the centre. For pixel (0, 0) and radius 3 it is
                // output row 3, columns 0 to 6.
                for (int32_t k = 0; k <= 2 * nRadius && i + k < nOutHeight; ++k) {
                    const int32_t nFrom = std::max(0, m + nRadius - half[k]);
                    const int32_t nTo = std::min(nOutWidth, m + nRadius + half[k] + 1);
                    if (nTo > nFrom)
                        std::memset(out.RowData(i + k) + nFrom, 1, static_cast<size_t>(nTo - nFrom));
                }
            }
        }
        // The image is white where the grid is clear.
        for (int32_t y = 0; y < nOutHeight; ++y) {
            uint8_t* p = out.RowData(y);
            for (int32_t x = 0; x < nOutWidth; ++x)
                p[x] = !p[x];
        }
        // The image is replaced only once the new block is complete, so a failed allocation up to
        // here leaves it as it was. The pixel offset fits both blocks because their prefixes are
        // the same.
        std::vector<uint8_t> block = NewMonoLike(nOutWidth, nOutHeight);
        SetBitsOfGrid(out, 1, block.data() + BitsOffset(), Stride(nOutWidth, 1));
        TakeOwn(std::move(block));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// White areas enclosed by black turn black, which makes the shapes solid; the size stays the same.
bool CDIB::KeepOuterOnly() {
    if (m_block.empty() || m_nBitCount != 1)
        return false;
    try {
        // White cells are open; what the border reaches stays white.
        CByteGrid grid = GridOfBits(Bits(), m_nWidth, m_nHeight, GetStride(), true);
        CScanlineFill fill(grid);
        // Every border pixel is a seed, since shapes that touch the border can cut the background
        // into separate pieces.
        for (int32_t x = 0; x < m_nWidth; ++x) {
            fill.Fill(x, 0);
            fill.Fill(x, m_nHeight - 1);
        }
        for (int32_t y = 0; y < m_nHeight; ++y) {
            fill.Fill(0, y);
            fill.Fill(m_nWidth - 1, y);
        }
        std::vector<uint8_t> block = NewMonoLike(m_nWidth, m_nHeight);
        // Holes are still open, not filled, so their bits stay zero like those of the black
        // pixels.
        SetBitsOfGrid(grid, CScanlineFill::kFilled, block.data() + BitsOffset(), GetStride());
        TakeOwn(std::move(block));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
