/*
 * Keeps the chosen cells as a list without duplicates, in the order they were added. Click and
 * SelectAll change it, and ask the two callbacks for the grid's shape at the time of the call.
 * Ranges skip cells that hold no design.
 */
#include "library-viewer/GridSelection.h"

#include <algorithm>

std::string CellKey(const CGridCell& cell) {
    return std::to_string(cell.m_nColumn) + "," + std::to_string(cell.m_nRow);
}

void CGridSelection::Click(const CGridCell& cell, Modifier modifier) {
    if (!m_holdsDesign(cell)) {
        Clear();
    } else if (modifier == Modifier::control) {
        if (IsSelected(cell))
            std::erase(m_cells, cell);
        else
            Add(cell);
    } else if (modifier == Modifier::shift) {
        AddRange(m_anchor, cell);
    } else if (!(m_cells.size() > 1 && IsSelected(cell))) {
        Clear();
        Add(cell);
    }
    // Every click moves the anchor, even one with Shift or on an empty cell.
    m_anchor = cell;
}

void CGridSelection::SelectAll(int nRowCount) {
    const int nColumns = m_columnCount();
    // Searches backwards for the last design. Cells chosen before keep their places in the list.
    for (int nRow = nRowCount - 1; nRow >= 0; --nRow)
        for (int nColumn = nColumns - 1; nColumn >= 0; --nColumn)
            if (m_holdsDesign({nColumn, nRow})) {
                AddRange({0, 0}, {nColumn, nRow});
                m_anchor = {0, 0};
                return;
            }
}

void CGridSelection::Clear() {
    m_cells.clear();
}

bool CGridSelection::IsSelected(const CGridCell& cell) const {
    return std::find(m_cells.begin(), m_cells.end(), cell) != m_cells.end();
}

void CGridSelection::Add(const CGridCell& cell) {
    if (!IsSelected(cell))
        m_cells.push_back(cell);
}

void CGridSelection::AddRange(const CGridCell& from, const CGridCell& to) {
    const int nColumns = std::max(1, m_columnCount());
    // Cells are numbered in reading order: with 4 columns, column 1 of row 2 is 9, and 9 % 4 and 9
    // / 4 give them back.
    const int nFrom = from.m_nRow * nColumns + from.m_nColumn;
    const int nTo = to.m_nRow * nColumns + to.m_nColumn;
    for (int n = std::min(nFrom, nTo); n <= std::max(nFrom, nTo); ++n) {
        const CGridCell cell{n % nColumns, n / nColumns};
        if (m_holdsDesign(cell))
            Add(cell);
    }
}
