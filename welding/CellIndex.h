#pragma once
// A grid of boxes over the finite extent of a set of items, so that the pairwise searches of the weld
// only test the pairs that can meet. Items whose box is not finite or spans too many cells sit in every
// cell; a query the grid cannot place returns every item. Queries answer ascending ids, each once, so
// that callers keep their array order.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct CellBox {
    double minX, minY, maxX, maxY;
};

inline bool CellBoxIsFinite(const CellBox& box) {
    return std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) &&
           std::isfinite(box.maxY);
}

class CCellIndex {
public:
    struct Entry {
        int32_t nId;
        CellBox box;
    };
    // Ids run from 0 to idCount - 1; an id may have several entries. The cell size is a hint: the grid
    // never has many more cells than entries.
    CCellIndex(const std::vector<Entry>& entries, int32_t idCount, double dCellSize);
    // The same for entries that are points (boxes of no size), read as they are placed rather than kept:
    // entry k lies at pointOf(k) (anything with x and y) and has the id k / entriesPerId.
    template <class PointOf>
    CCellIndex(size_t entryCount, int32_t entriesPerId, int32_t idCount, PointOf pointOf, double dCellSize);

    const std::vector<int32_t>& Query(const CellBox& box);
    // Calls visit(id) for the ids of Query(box) until a call returns true, and says whether one did. A box
    // within one cell reads that cell's list in place, where an id may come twice in a row; within few
    // cells holding many entries, their lists are merged only as far as the visiting goes.
    template <class Visit> bool AnyOf(const CellBox& box, Visit visit);
    // The ids of Query(box) in no particular order, each once, for callers that do not depend on it: the
    // cells' lists are read in place rather than merged. Valid until the next query. nullopt when the
    // cells hold more than mostEntries entries (an id met in several cells counted in each).
    std::optional<std::span<const int32_t>> QueryInAnyOrder(const CellBox& box,
                                                            size_t mostEntries = SIZE_MAX);

private:
    // A query over at most this many cells merges their lists rather than stamping and sorting its answer.
    static constexpr size_t kMostMergedCells = 8;
    // A visit over more entries than this merges the lists as it goes rather than the whole answer first.
    static constexpr size_t kMostEntriesMergedFirst = 256;

    struct CellRange {
        int64_t x0, y0, x1, y1;
    };
    // The range of a box whose ids can be merged from the cells' lists, which needs lists that ascend.
    bool MergedCellsOf(const CellBox& box, CellRange& range) const;
    // The cells' lists that are not empty; the count of them.
    using CellLists = std::array<const int32_t*, kMostMergedCells>;
    size_t ListsOf(const CellRange& range, CellLists& heads, CellLists& ends) const;
    size_t EntryCountIn(const CellRange& range) const;
    // Visits the ids of ascending lists ascending, each once, until a visit returns true.
    template <class Visit>
    static bool MergeHeads(CellLists& heads, CellLists& ends, size_t listCount, Visit visit);
    bool CellsOf(const CellBox& box, CellRange& range) const;
    // CellsOf for an entry that the grid holds in its cells rather than everywhere.
    bool PlacedCellsOf(const CellBox& box, CellRange& range) const;
    // The cell along one axis whose last cell is lastCell, given as a double so that every placing need
    // not convert it.
    int64_t CellOf(double offset, double lastCell) const;
    int64_t ColumnOf(double x) const { return CellOf(x - m_dOriginX, m_dLastColumn); }
    int64_t RowOf(double y) const { return CellOf(y - m_dOriginY, m_dLastRow); }
    void PlaceGrid(double minX, double minY, double maxX, double maxY, size_t entryCount, double dCellSize);
    // The cell of a point, or -1 for one the grid holds everywhere.
    int32_t CellOfPoint(double x, double y) const;
    void FillPointCells(const std::vector<int32_t>& cells, int32_t entriesPerId);
    // Turns the counts of m_cellStarts into the ends of the cells' lists and sizes m_cellIds.
    void CountsToEnds();
    void Take(int32_t nId);
    // Starts a new round of stamps, by which each id is taken once.
    void NextStamp();
    void MergeCells(const CellRange& range);
    // The merge of MergeCells for lists whose ids span few enough; says whether it was made.
    bool MergeByBits(std::span<const int32_t* const> heads, std::span<const int32_t* const> ends);

    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
    double m_dInverseCellSize = 1.0;
    int64_t m_nColumns = 0;
    int64_t m_nRows = 0;
    double m_dLastColumn = -1.0;
    double m_dLastRow = -1.0;
    std::vector<int32_t> m_cellStarts; // m_nColumns * m_nRows + 1 offsets into m_cellIds
    std::vector<int32_t> m_cellIds;
    std::vector<int32_t> m_everywhere;
    // Entries given in ascending id order leave every cell's list ascending, so a query over a few cells
    // needs neither stamps nor sorting.
    bool m_bCellsAscending = true;
    int32_t m_nIdCount = 0;
    std::vector<uint32_t> m_stamps;
    uint32_t m_nStamp = 0;
    std::vector<int32_t> m_result;
    // The answers in any order, written over a buffer that only grows, so that no query clears it.
    std::vector<int32_t> m_anyOrder;
};

inline int64_t CCellIndex::CellOf(double offset, double lastCell) const {
    // Any monotonic mapping serves, as long as entries and queries share it.
    // Clamped as a double, which needs no branch: not a number goes to 0, and the last cell converts
    // back to itself.
    const double cell = offset * m_dInverseCellSize;
    return static_cast<int64_t>(std::min(cell > 0.0 ? cell : 0.0, lastCell));
}

inline bool CCellIndex::CellsOf(const CellBox& box, CellRange& range) const {
    if (m_nColumns == 0 || !CellBoxIsFinite(box)) {
        return false;
    }
    range = {ColumnOf(box.minX), RowOf(box.minY), ColumnOf(box.maxX), RowOf(box.maxY)};
    return range.x0 <= range.x1 && range.y0 <= range.y1;
}

inline bool CCellIndex::MergedCellsOf(const CellBox& box, CellRange& range) const {
    return m_bCellsAscending && m_everywhere.empty() && CellsOf(box, range) &&
           (range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1) <= static_cast<int64_t>(kMostMergedCells);
}

template <class Visit>
bool CCellIndex::MergeHeads(CellLists& heads, CellLists& ends, size_t listCount, Visit visit) {
    // The least of the heads comes next; an id met in several lists comes once, as they meet in a row.
    int32_t nLast = -1;
    while (listCount > 0) {
        size_t least = 0;
        for (size_t k = 1; k < listCount; ++k) {
            if (*heads[k] < *heads[least]) {
                least = k;
            }
        }
        const int32_t nId = *heads[least]++;
        if (nId != nLast) {
            nLast = nId;
            if (visit(nId)) {
                return true;
            }
        }
        if (heads[least] == ends[least]) {
            --listCount;
            heads[least] = heads[listCount];
            ends[least] = ends[listCount];
        }
    }
    return false;
}

template <class Visit> bool CCellIndex::AnyOf(const CellBox& box, Visit visit) {
    CellRange range{};
    if (MergedCellsOf(box, range)) {
        if (range.x0 == range.x1 && range.y0 == range.y1) {
            const size_t cell = static_cast<size_t>(range.y0 * m_nColumns + range.x0);
            return std::any_of(m_cellIds.data() + m_cellStarts[cell],
                               m_cellIds.data() + m_cellStarts[cell + 1], visit);
        }
        if (EntryCountIn(range) > kMostEntriesMergedFirst) {
            CellLists heads{};
            CellLists ends{};
            const size_t listCount = ListsOf(range, heads, ends);
            return MergeHeads(heads, ends, listCount, visit);
        }
    }
    for (const int32_t nId : Query(box)) {
        if (visit(nId)) {
            return true;
        }
    }
    return false;
}

inline int32_t CCellIndex::CellOfPoint(double x, double y) const {
    if (m_nColumns == 0 || !std::isfinite(x) || !std::isfinite(y)) {
        return -1;
    }
    return static_cast<int32_t>(RowOf(y) * m_nColumns + ColumnOf(x));
}

template <class PointOf>
CCellIndex::CCellIndex(size_t entryCount, int32_t entriesPerId, int32_t idCount, PointOf pointOf,
                       double dCellSize)
    : m_nIdCount(idCount) {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t k = 0; k < entryCount; ++k) {
        const auto p = pointOf(k);
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    PlaceGrid(minX, minY, maxX, maxY, entryCount, dCellSize);
    std::vector<int32_t> cells(entryCount);
    for (size_t k = 0; k < entryCount; ++k) {
        const auto p = pointOf(k);
        cells[k] = CellOfPoint(p.x, p.y);
    }
    FillPointCells(cells, entriesPerId);
}
