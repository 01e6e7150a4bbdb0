#include "welding/CellIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace {

constexpr int64_t kMostCellsPerBox = 64;
// A merge over a span of at most this many ids marks them in bits rather than comparing heads.
constexpr size_t kMostBitMergedIds = 4096;

} // namespace

CCellIndex::CCellIndex(const std::vector<Entry>& entries, int32_t idCount, double dCellSize)
    : m_nIdCount(idCount) {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Entry& entry : entries) {
        if (CellBoxIsFinite(entry.box)) {
            minX = std::min(minX, entry.box.minX);
            minY = std::min(minY, entry.box.minY);
            maxX = std::max(maxX, entry.box.maxX);
            maxY = std::max(maxY, entry.box.maxY);
        }
    }
    PlaceGrid(minX, minY, maxX, maxY, entries.size(), dCellSize);
    // Counting sort of the entries into their cells: count, sum, then fill each cell from its end with the
    // entries taken backwards, so that every cell keeps the entries' order. The cells of an entry are
    // worked out again rather than kept, which would take more memory than the index itself.
    const size_t cellCount = static_cast<size_t>(m_nColumns * m_nRows);
    m_cellStarts.assign(cellCount + 1, 0);
    CellRange range{};
    for (size_t k = 0; k < entries.size(); ++k) {
        if (k > 0 && entries[k].nId < entries[k - 1].nId) {
            m_bCellsAscending = false;
        }
        if (!PlacedCellsOf(entries[k].box, range)) {
            m_everywhere.push_back(entries[k].nId);
            continue;
        }
        for (int64_t y = range.y0; y <= range.y1; ++y) {
            for (int64_t x = range.x0; x <= range.x1; ++x) {
                ++m_cellStarts[static_cast<size_t>(y * m_nColumns + x)];
            }
        }
    }
    CountsToEnds();
    for (size_t k = entries.size(); k-- > 0;) {
        if (!PlacedCellsOf(entries[k].box, range)) {
            continue;
        }
        for (int64_t y = range.y0; y <= range.y1; ++y) {
            for (int64_t x = range.x0; x <= range.x1; ++x) {
                m_cellIds[static_cast<size_t>(--m_cellStarts[static_cast<size_t>(y * m_nColumns + x)])] =
                    entries[k].nId;
            }
        }
    }
}

void CCellIndex::PlaceGrid(double minX, double minY, double maxX, double maxY, size_t entryCount,
                           double dCellSize) {
    if (minX <= maxX) {
        // The extent may overflow for far-apart coordinates; then one cell holds everything.
        const double width = maxX - minX;
        const double height = maxY - minY;
        const double mostCells = 4.0 * static_cast<double>(entryCount) + 16.0;
        double cell = dCellSize > 0.0 && std::isfinite(dCellSize) ? dCellSize : 1.0;
        while (std::isfinite(width) && std::isfinite(height) &&
               (std::floor(width / cell) + 1.0) * (std::floor(height / cell) + 1.0) > mostCells) {
            cell *= 2.0;
        }
        if (std::isfinite(width) && std::isfinite(height)) {
            m_dOriginX = minX;
            m_dOriginY = minY;
            m_dInverseCellSize = 1.0 / cell;
            m_nColumns = static_cast<int64_t>(std::floor(width / cell)) + 1;
            m_nRows = static_cast<int64_t>(std::floor(height / cell)) + 1;
            m_dLastColumn = static_cast<double>(m_nColumns - 1);
            m_dLastRow = static_cast<double>(m_nRows - 1);
        }
    }
}

void CCellIndex::CountsToEnds() {
    const size_t cellCount = m_cellStarts.size() - 1;
    for (size_t c = 1; c < cellCount; ++c) {
        m_cellStarts[c] += m_cellStarts[c - 1];
    }
    if (cellCount > 0) {
        m_cellStarts[cellCount] = m_cellStarts[cellCount - 1];
    }
    m_cellIds.resize(static_cast<size_t>(m_cellStarts[cellCount]));
}

void CCellIndex::FillPointCells(const std::vector<int32_t>& cells, int32_t entriesPerId) {
    // The counting sort of the boxes' constructor, with one cell an entry.
    m_cellStarts.assign(static_cast<size_t>(m_nColumns * m_nRows) + 1, 0);
    for (size_t k = 0; k < cells.size(); ++k) {
        if (cells[k] < 0) {
            m_everywhere.push_back(static_cast<int32_t>(k) / entriesPerId);
        } else {
            ++m_cellStarts[static_cast<size_t>(cells[k])];
        }
    }
    CountsToEnds();
    for (size_t k = cells.size(); k-- > 0;) {
        if (cells[k] >= 0) {
            m_cellIds[static_cast<size_t>(--m_cellStarts[static_cast<size_t>(cells[k])])] =
                static_cast<int32_t>(k) / entriesPerId;
        }
    }
}

inline bool CCellIndex::PlacedCellsOf(const CellBox& box, CellRange& range) const {
    return CellsOf(box, range) && (range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1) <= kMostCellsPerBox;
}

void CCellIndex::NextStamp() {
    // The stamps are made on the first query that needs them: indexes of points rarely do.
    m_stamps.resize(static_cast<size_t>(m_nIdCount), 0);
    if (++m_nStamp == 0) {
        std::fill(m_stamps.begin(), m_stamps.end(), 0);
        m_nStamp = 1;
    }
}

size_t CCellIndex::EntryCountIn(const CellRange& range) const {
    size_t entryCount = m_everywhere.size();
    for (int64_t y = range.y0; y <= range.y1; ++y) {
        const int32_t* pCells = m_cellStarts.data() + y * m_nColumns;
        entryCount += static_cast<size_t>(pCells[range.x1 + 1] - pCells[range.x0]);
    }
    return entryCount;
}

std::optional<std::span<const int32_t>> CCellIndex::QueryInAnyOrder(const CellBox& box, size_t mostEntries) {
    CellRange range{};
    if (!CellsOf(box, range)) {
        if (static_cast<size_t>(m_nIdCount) > mostEntries) {
            return std::nullopt;
        }
        m_anyOrder.resize(std::max(m_anyOrder.size(), static_cast<size_t>(m_nIdCount)));
        std::iota(m_anyOrder.begin(), m_anyOrder.begin() + m_nIdCount, 0);
        return std::span<const int32_t>(m_anyOrder.data(), static_cast<size_t>(m_nIdCount));
    }
    const size_t entryCount = EntryCountIn(range);
    if (entryCount > mostEntries) {
        return std::nullopt;
    }
    m_anyOrder.resize(std::max(m_anyOrder.size(), entryCount));
    NextStamp();
    // Whether an id comes again is as good as random, so each is written and kept by adding whether it was
    // new, rather than chosen by a branch that would often be mispredicted. The stamp and the arrays are
    // held in locals, which the stores cannot change.
    const uint32_t nStamp = m_nStamp;
    uint32_t* const pStamps = m_stamps.data();
    int32_t* const pIds = m_anyOrder.data();
    size_t count = 0;
    const auto appendOnce = [&](int32_t nId) {
        uint32_t& stamp = pStamps[static_cast<size_t>(nId)];
        pIds[count] = nId;
        count += stamp != nStamp ? 1 : 0;
        stamp = nStamp;
    };
    std::for_each(m_everywhere.begin(), m_everywhere.end(), appendOnce);
    for (int64_t y = range.y0; y <= range.y1; ++y) {
        const int32_t* pCells = m_cellStarts.data() + y * m_nColumns;
        std::for_each(m_cellIds.data() + pCells[range.x0], m_cellIds.data() + pCells[range.x1 + 1],
                      appendOnce);
    }
    return std::span<const int32_t>(pIds, count);
}

inline void CCellIndex::Take(int32_t nId) {
    uint32_t& stamp = m_stamps[static_cast<size_t>(nId)];
    if (stamp != m_nStamp) {
        stamp = m_nStamp;
        m_result.push_back(nId);
    }
}

bool CCellIndex::MergeByBits(std::span<const int32_t* const> heads, std::span<const int32_t* const> ends) {
    // Nearby items mostly have nearby ids: then a bit for each id of their span, read back word by word,
    // answers them ascending and each once for less than comparing the lists' heads at every step.
    int32_t lowest = *heads[0];
    int32_t highest = *(ends[0] - 1);
    for (size_t k = 1; k < heads.size(); ++k) {
        lowest = std::min(lowest, *heads[k]);
        highest = std::max(highest, *(ends[k] - 1));
    }
    const auto span = static_cast<size_t>(static_cast<int64_t>(highest) - lowest) + 1;
    std::array<uint64_t, kMostBitMergedIds / 64> words;
    if (span > kMostBitMergedIds) {
        return false;
    }
    const size_t wordCount = (span + 63) / 64;
    std::fill_n(words.begin(), wordCount, 0);
    for (size_t k = 0; k < heads.size(); ++k) {
        for (const int32_t* p = heads[k]; p != ends[k]; ++p) {
            const auto bit = static_cast<size_t>(*p - lowest);
            words[bit / 64] |= uint64_t{1} << (bit % 64);
        }
    }
    for (size_t w = 0; w < wordCount; ++w) {
        for (uint64_t word = words[w]; word != 0; word &= word - 1) {
            m_result.push_back(lowest +
                               static_cast<int32_t>(64 * w + static_cast<size_t>(std::countr_zero(word))));
        }
    }
    return true;
}

size_t CCellIndex::ListsOf(const CellRange& range, CellLists& heads, CellLists& ends) const {
    size_t listCount = 0;
    for (int64_t y = range.y0; y <= range.y1; ++y) {
        const int32_t* pCells = m_cellStarts.data() + y * m_nColumns;
        for (int64_t x = range.x0; x <= range.x1; ++x) {
            if (pCells[x] != pCells[x + 1]) {
                heads[listCount] = m_cellIds.data() + pCells[x];
                ends[listCount] = m_cellIds.data() + pCells[x + 1];
                ++listCount;
            }
        }
    }
    return listCount;
}

void CCellIndex::MergeCells(const CellRange& range) {
    // Each cell's list is ascending, so taking always the least of the lists' heads answers ascending;
    // an id met twice comes twice in a row.
    CellLists heads{};
    CellLists ends{};
    const size_t listCount = ListsOf(range, heads, ends);
    if (listCount == 1) {
        // Most queries of points meet one cell: its list is the answer, but for ids met twice.
        for (const int32_t* p = heads[0]; p != ends[0]; ++p) {
            if (m_result.empty() || m_result.back() != *p) {
                m_result.push_back(*p);
            }
        }
        return;
    }
    if (listCount > 1 && MergeByBits({heads.data(), listCount}, {ends.data(), listCount})) {
        return;
    }
    MergeHeads(heads, ends, listCount, [&](int32_t nId) {
        m_result.push_back(nId);
        return false;
    });
}

const std::vector<int32_t>& CCellIndex::Query(const CellBox& box) {
    m_result.clear();
    CellRange range{};
    if (MergedCellsOf(box, range)) {
        MergeCells(range);
        return m_result;
    }
    const bool bPlaced = CellsOf(box, range);
    if (!bPlaced) {
        for (int32_t nId = 0; nId < m_nIdCount; ++nId) {
            m_result.push_back(nId);
        }
        return m_result;
    }
    NextStamp();
    for (const int32_t nId : m_everywhere) {
        Take(nId);
    }
    for (int64_t y = range.y0; y <= range.y1; ++y) {
        const int32_t* pCells = m_cellStarts.data() + y * m_nColumns;
        for (int32_t k = pCells[range.x0]; k < pCells[range.x1 + 1]; ++k) {
            Take(m_cellIds[static_cast<size_t>(k)]);
        }
    }
    std::sort(m_result.begin(), m_result.end());
    return m_result;
}
