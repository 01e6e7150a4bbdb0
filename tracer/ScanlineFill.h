#pragma once
// The 4-connected scan-line fill of the image holder's fills: cells of one byte per pixel, open
// ones (value kOpen) taken run by run from a seed and set to kFilled. The seed stack grows as the
// region asks, so a jagged region is filled whole.

#include <cstdint>
#include <cstring>
#include <vector>

// One byte per pixel, rows in memory order.
class CByteGrid {
public:
    CByteGrid(int32_t nWidth, int32_t nHeight)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_cells(static_cast<size_t>(nWidth) * nHeight, 0) {}
    uint8_t& At(int32_t x, int32_t y) { return m_cells[static_cast<size_t>(y) * m_nWidth + x]; }
    uint8_t At(int32_t x, int32_t y) const { return m_cells[static_cast<size_t>(y) * m_nWidth + x]; }
    uint8_t* RowData(int32_t y) { return m_cells.data() + static_cast<size_t>(y) * m_nWidth; }
    const uint8_t* RowData(int32_t y) const { return m_cells.data() + static_cast<size_t>(y) * m_nWidth; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }

private:
    int32_t m_nWidth, m_nHeight;
    std::vector<uint8_t> m_cells;
};

class CScanlineFill {
public:
    static constexpr uint8_t kOpen = 1;
    static constexpr uint8_t kFilled = 2;

    explicit CScanlineFill(CByteGrid& grid) : m_grid(grid) {}

    // Fills the open region around the seed; nothing when the seed is not open.
    void Fill(int32_t x, int32_t y) {
        m_stack.push_back({x, y});
        while (!m_stack.empty()) {
            const CSeed s = m_stack.back();
            m_stack.pop_back();
            uint8_t* pRow = m_grid.RowData(s.y);
            if (pRow[s.x] != kOpen)
                continue;
            int32_t x0 = s.x;
            while (x0 > 0 && pRow[x0 - 1] == kOpen)
                --x0;
            int32_t x1 = x0;
            while (x1 < m_grid.Width() && pRow[x1] == kOpen)
                ++x1;
            // The first cell of every open stretch above and below the run.
            for (const int32_t yNext : {s.y + 1, s.y - 1}) {
                if (yNext < 0 || yNext >= m_grid.Height())
                    continue;
                const uint8_t* pNext = m_grid.RowData(yNext);
                for (int32_t xi = x0; xi < x1; ++xi)
                    if (pNext[xi] == kOpen && (xi == x0 || pNext[xi - 1] != kOpen))
                        m_stack.push_back({xi, yNext});
            }
            std::memset(pRow + x0, kFilled, static_cast<size_t>(x1 - x0));
        }
    }

private:
    struct CSeed {
        int32_t x, y;
    };

    CByteGrid& m_grid;
    std::vector<CSeed> m_stack;
};
