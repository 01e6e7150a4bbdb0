// Growing the black shapes by a disc, and filling the holes that the background cannot reach.

#include "tracer/Dib.h"
#include "tracer/DibHeader.h"

#include <cstring>
#include <new>

using namespace DibHeader;

namespace {

// One byte per pixel, rows in memory order.
class CByteGrid {
public:
    CByteGrid(int32_t nWidth, int32_t nHeight)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_cells(static_cast<size_t>(nWidth) * nHeight, 0) {}
    uint8_t& At(int32_t x, int32_t y) { return m_cells[static_cast<size_t>(y) * m_nWidth + x]; }
    uint8_t At(int32_t x, int32_t y) const { return m_cells[static_cast<size_t>(y) * m_nWidth + x]; }
    uint8_t* RowData(int32_t y) { return m_cells.data() + static_cast<size_t>(y) * m_nWidth; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }

private:
    int32_t m_nWidth, m_nHeight;
    std::vector<uint8_t> m_cells;
};

// 1 where the one-bit rows hold the bit value asked for.
CByteGrid GridOfBits(const uint8_t* pBits, int32_t nWidth, int32_t nHeight, int32_t nStride, bool bWhite) {
    CByteGrid grid(nWidth, nHeight);
    for (int32_t y = 0; y < nHeight; ++y) {
        const uint8_t* pRow = pBits + static_cast<size_t>(y) * nStride;
        uint8_t* pOut = grid.RowData(y);
        for (int32_t x = 0; x < nWidth; ++x)
            pOut[x] = (((pRow[x / 8] >> (7 - x % 8)) & 1) != 0) == bWhite;
    }
    return grid;
}

// Sets the bit of every pixel whose cell is nonzero; the rows start all zero.
void SetBitsOfGrid(const CByteGrid& grid, uint8_t* pBits, int32_t nStride) {
    for (int32_t y = 0; y < grid.Height(); ++y) {
        uint8_t* pRow = pBits + static_cast<size_t>(y) * nStride;
        for (int32_t x = 0; x < grid.Width(); ++x)
            if (grid.At(x, y))
                pRow[x / 8] = static_cast<uint8_t>(pRow[x / 8] | (0x80 >> (x % 8)));
    }
}

struct CSeed {
    int32_t x, y;
};

} // namespace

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

bool CDIB::Thicken(int32_t nRadius) {
    if (m_block.empty() || m_nBitCount != 1)
        return false;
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
                if (isBlack(m, i + 1) && isBlack(m, i - 1) && isBlack(m - 1, i) && isBlack(m + 1, i))
                    continue;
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
        std::vector<uint8_t> block = NewMonoLike(nOutWidth, nOutHeight);
        SetBitsOfGrid(out, block.data() + BitsOffset(), Stride(nOutWidth, 1));
        TakeOwn(std::move(block));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CDIB::KeepOuterOnly() {
    if (m_block.empty() || m_nBitCount != 1)
        return false;
    try {
        const CByteGrid white = GridOfBits(Bits(), m_nWidth, m_nHeight, GetStride(), true);
        CByteGrid marked(m_nWidth, m_nHeight);
        const auto isOpen = [&](int32_t x, int32_t y) { return white.At(x, y) && !marked.At(x, y); };
        std::vector<CSeed> stack;
        const auto fill = [&](CSeed seed) {
            stack.push_back(seed);
            while (!stack.empty()) {
                const CSeed s = stack.back();
                stack.pop_back();
                if (!isOpen(s.x, s.y))
                    continue;
                int32_t x0 = s.x;
                while (x0 > 0 && isOpen(x0 - 1, s.y))
                    --x0;
                int32_t x1 = x0;
                for (; x1 < m_nWidth && isOpen(x1, s.y); ++x1) {
                    for (const int32_t y : {s.y + 1, s.y - 1}) {
                        if (y < 0 || y >= m_nHeight || !isOpen(x1, y))
                            continue;
                        if (x1 == x0 || !isOpen(x1 - 1, y))
                            stack.push_back({x1, y});
                    }
                }
                std::memset(marked.RowData(s.y) + x0, 1, static_cast<size_t>(x1 - x0));
            }
        };
        for (int32_t x = 0; x < m_nWidth; ++x) {
            fill({x, 0});
            fill({x, m_nHeight - 1});
        }
        for (int32_t y = 0; y < m_nHeight; ++y) {
            fill({0, y});
            fill({m_nWidth - 1, y});
        }
        std::vector<uint8_t> block = NewMonoLike(m_nWidth, m_nHeight);
        SetBitsOfGrid(marked, block.data() + BitsOffset(), GetStride());
        TakeOwn(std::move(block));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
