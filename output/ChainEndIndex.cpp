/*
 * Files chain ends in a hash map by grid cell, so adding, removing and searching touch only the
 * cells around a point.
 */
#include "output/ChainEndIndex.h"

#include <algorithm>

void CChainEndIndex::Reset(int32_t nTolerance) {
    m_cells.clear();
    // At least 1, because CellOf divides by it.
    m_nCellSize = std::max<int64_t>(1, nTolerance);
}

int64_t CChainEndIndex::CellOf(int32_t v) const {
    const int64_t value = v;
    // Rounds down, also below zero: with cell size 10, -1 and -10 fall in cell -1 and -11 in cell
    // -2. Plain division would merge -9..9 into one double-width cell.
    return value >= 0 ? value / m_nCellSize : -((-value - 1) / m_nCellSize) - 1;
}

uint64_t CChainEndIndex::Key(int64_t cx, int64_t cy) {
    // The 32-bit cast stops a negative cy from spilling into the bits of cx.
    return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint32_t>(cy);
}

void CChainEndIndex::Add(CStepPoint pt, End end) {
    m_cells[Key(CellOf(pt.x), CellOf(pt.y))].push_back(end);
}

void CChainEndIndex::Remove(CStepPoint pt, End end) {
    const auto it = m_cells.find(Key(CellOf(pt.x), CellOf(pt.y)));
    if (it == m_cells.end()) {
        return;
    }
    std::vector<End>& ends = it->second;
    const auto found = std::find(ends.begin(), ends.end(), end);
    if (found == ends.end()) {
        return;
    }
    *found = ends.back();
    ends.pop_back();
    if (ends.empty()) {
        m_cells.erase(it);
    }
}
