#pragma once
// A hashed grid of boxes, so that the pairwise searches of the weld only test the pairs that can meet.
// Items whose box is not finite or spans too many cells sit in every cell; a query too large for the
// grid returns every item. Queries answer ascending ids, so callers keep their array order.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

struct CellBox {
    double minX, minY, maxX, maxY;
};

class CCellIndex {
public:
    explicit CCellIndex(double dCellSize);

    void Insert(int32_t nId, const CellBox& box);
    // Every item whose cells meet the box, ascending, each once.
    const std::vector<int32_t>& Query(const CellBox& box);

private:
    struct CellRange {
        int64_t x0, y0, x1, y1;
    };
    std::optional<CellRange> CellsOf(const CellBox& box) const;
    void Take(int32_t nId);

    struct KeyHash {
        size_t operator()(uint64_t key) const;
    };

    double m_dCellSize;
    std::unordered_map<uint64_t, std::vector<int32_t>, KeyHash> m_cells;
    std::vector<int32_t> m_everywhere;
    std::vector<int32_t> m_all;
    std::vector<uint32_t> m_stamps;
    uint32_t m_nStamp = 0;
    std::vector<int32_t> m_result;
};
