#pragma once
// A grid of boxes over the finite extent of a set of items, so that the pairwise searches of the weld
// only test the pairs that can meet. Items whose box is not finite or spans too many cells sit in every
// cell; a query the grid cannot place returns every item. Queries answer ascending ids, each once, so
// that callers keep their array order.

#include <cstdint>
#include <vector>

struct CellBox {
    double minX, minY, maxX, maxY;
};

class CCellIndex {
public:
    struct Entry {
        int32_t nId;
        CellBox box;
    };
    // Ids run from 0 to idCount - 1; an id may have several entries. The cell size is a hint: the grid
    // never has many more cells than entries.
    CCellIndex(const std::vector<Entry>& entries, int32_t idCount, double dCellSize);

    const std::vector<int32_t>& Query(const CellBox& box);

private:
    struct CellRange {
        int64_t x0, y0, x1, y1;
    };
    bool CellsOf(const CellBox& box, CellRange& range) const;
    // CellsOf for an entry that the grid holds in its cells rather than everywhere.
    bool PlacedCellsOf(const CellBox& box, CellRange& range) const;
    int64_t CellOf(double offset, int64_t count) const;
    void Take(int32_t nId);
    void TakeOneCell(int64_t cell);

    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
    double m_dInverseCellSize = 1.0;
    int64_t m_nColumns = 0;
    int64_t m_nRows = 0;
    std::vector<int32_t> m_cellStarts; // m_nColumns * m_nRows + 1 offsets into m_cellIds
    std::vector<int32_t> m_cellIds;
    std::vector<int32_t> m_everywhere;
    // Entries given in ascending id order leave every cell's list ascending, so a query within one cell
    // needs neither stamps nor sorting.
    bool m_bCellsAscending = true;
    int32_t m_nIdCount = 0;
    std::vector<uint32_t> m_stamps;
    uint32_t m_nStamp = 0;
    std::vector<int32_t> m_result;
};
