#pragma once
// The end points of the open chains, on a grid as fine as the join tolerance, so that the chains
// whose ends may meet a point are found without looking at all the others.

#include "output/StepPoint.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CChainEndIndex {
public:
    struct End {
        uint32_t nChain = 0;
        bool bEnd = false; // the chain's end point, else its start point

        bool operator==(const End&) const = default;
    };

    // Forgets every end; later queries find the ends within Manhattan distance nTolerance - 1.
    void Reset(int32_t nTolerance);
    void Add(CStepPoint pt, End end);
    // Takes out an end that was added at that point.
    void Remove(CStepPoint pt, End end);

    // Calls visit(end) for every end that may lie within the tolerance of the point (and some that
    // do not), in no particular order.
    template <typename Visit> void ForEachNear(CStepPoint pt, Visit&& visit) const {
        const int64_t cx = CellOf(pt.x);
        const int64_t cy = CellOf(pt.y);
        const int64_t nReach = m_nCellSize > 1 ? 1 : 0;
        for (int64_t x = cx - nReach; x <= cx + nReach; ++x) {
            for (int64_t y = cy - nReach; y <= cy + nReach; ++y) {
                const auto it = m_cells.find(Key(x, y));
                if (it == m_cells.end()) {
                    continue;
                }
                for (const End& end : it->second) {
                    visit(end);
                }
            }
        }
    }

private:
    int64_t CellOf(int32_t v) const;
    static uint64_t Key(int64_t cx, int64_t cy);

    int64_t m_nCellSize = 1;
    std::unordered_map<uint64_t, std::vector<End>> m_cells;
};
