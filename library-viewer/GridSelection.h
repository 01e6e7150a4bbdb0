#pragma once
// The designs chosen in the grid: cells by column and row, in the order they were chosen, with
// the anchor of a Shift range.

#include <functional>
#include <string>
#include <vector>

struct CGridCell {
    int m_nColumn = 0;
    int m_nRow = 0;
    bool operator==(const CGridCell&) const = default;
};

// "column,row", the key of a cell.
std::string CellKey(const CGridCell& cell);

class CGridSelection {
public:
    enum class Modifier { none, control, shift };

    // The grid's shape as the selection sees it: its column count and which cells hold a design.
    CGridSelection(std::function<int()> columnCount, std::function<bool(const CGridCell&)> holdsDesign)
        : m_columnCount(std::move(columnCount)), m_holdsDesign(std::move(holdsDesign)) {}

    // A click on a cell: an empty cell clears; a plain click on one of several chosen cells keeps
    // them (to drag them); Control toggles; Shift adds the range from the anchor in reading order.
    void Click(const CGridCell& cell, Modifier modifier);
    // Every design, from the first cell to the last cell that holds one.
    void SelectAll(int nRowCount);
    void Clear();

    bool IsSelected(const CGridCell& cell) const;
    const std::vector<CGridCell>& Cells() const { return m_cells; }

private:
    void Add(const CGridCell& cell);
    void AddRange(const CGridCell& from, const CGridCell& to);

    std::function<int()> m_columnCount;
    std::function<bool(const CGridCell&)> m_holdsDesign;
    std::vector<CGridCell> m_cells;
    CGridCell m_anchor;
};
