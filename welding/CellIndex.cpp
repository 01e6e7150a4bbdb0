#include "welding/CellIndex.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLargestCell = 1073741824.0; // 2^30: cell numbers stay well inside 32 bits
constexpr int64_t kMostCellsPerBox = 4096;

uint64_t KeyOf(int64_t x, int64_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

} // namespace

size_t CCellIndex::KeyHash::operator()(uint64_t key) const {
    key ^= key >> 31;
    key *= 0x7fb5d329728ea185ULL;
    key ^= key >> 27;
    key *= 0x81dadef4bc2dd44dULL;
    return static_cast<size_t>(key ^ (key >> 33));
}

CCellIndex::CCellIndex(double dCellSize) : m_dCellSize(dCellSize) {}

std::optional<CCellIndex::CellRange> CCellIndex::CellsOf(const CellBox& box) const {
    const double x0 = std::floor(box.minX / m_dCellSize);
    const double y0 = std::floor(box.minY / m_dCellSize);
    const double x1 = std::floor(box.maxX / m_dCellSize);
    const double y1 = std::floor(box.maxY / m_dCellSize);
    for (const double c : {x0, y0, x1, y1}) {
        if (!(std::fabs(c) < kLargestCell)) {
            return std::nullopt;
        }
    }
    const CellRange range{static_cast<int64_t>(x0), static_cast<int64_t>(y0), static_cast<int64_t>(x1),
                          static_cast<int64_t>(y1)};
    if (range.x1 < range.x0 || range.y1 < range.y0 ||
        (range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1) > kMostCellsPerBox) {
        return std::nullopt;
    }
    return range;
}

void CCellIndex::Insert(int32_t nId, const CellBox& box) {
    if (static_cast<size_t>(nId) >= m_stamps.size()) {
        m_stamps.resize(static_cast<size_t>(nId) + 1, 0);
    }
    if (m_all.empty() || m_all.back() != nId) {
        m_all.push_back(nId);
    }
    const auto range = CellsOf(box);
    if (!range) {
        m_everywhere.push_back(nId);
        return;
    }
    for (int64_t x = range->x0; x <= range->x1; ++x) {
        for (int64_t y = range->y0; y <= range->y1; ++y) {
            std::vector<int32_t>& ids = m_cells[KeyOf(x, y)];
            if (ids.empty() || ids.back() != nId) {
                ids.push_back(nId);
            }
        }
    }
}

void CCellIndex::Take(int32_t nId) {
    uint32_t& stamp = m_stamps[static_cast<size_t>(nId)];
    if (stamp != m_nStamp) {
        stamp = m_nStamp;
        m_result.push_back(nId);
    }
}

const std::vector<int32_t>& CCellIndex::Query(const CellBox& box) {
    m_result.clear();
    if (++m_nStamp == 0) {
        std::fill(m_stamps.begin(), m_stamps.end(), 0);
        m_nStamp = 1;
    }
    const auto range = CellsOf(box);
    if (!range) {
        for (const int32_t nId : m_all) {
            Take(nId);
        }
    } else {
        for (const int32_t nId : m_everywhere) {
            Take(nId);
        }
        for (int64_t x = range->x0; x <= range->x1; ++x) {
            for (int64_t y = range->y0; y <= range->y1; ++y) {
                const auto found = m_cells.find(KeyOf(x, y));
                if (found != m_cells.end()) {
                    for (const int32_t nId : found->second) {
                        Take(nId);
                    }
                }
            }
        }
    }
    std::sort(m_result.begin(), m_result.end());
    return m_result;
}
