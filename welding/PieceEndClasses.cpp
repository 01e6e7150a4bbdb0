#include "welding/PieceEndClasses.h"

#include "welding/CellIndex.h"
#include "welding/SegmentBoxes.h"
#include "welding/SegmentTests.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <new>

namespace {

// The bits of both coordinates, mixed so that points on a regular grid, whose low bits are mostly zero,
// still spread over the slots.
uint64_t HashOf(WeldPoint p) {
    uint64_t h = std::bit_cast<uint64_t>(p.x) ^ std::rotl(std::bit_cast<uint64_t>(p.y), 32);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 33);
}

} // namespace

CPieceEndClasses::CPieceEndClasses(std::span<const WeldPoint> points, std::span<const size_t> pieceStarts,
                                   double dCellSize) {
    // Entries and classes are numbered in 32 bits; more than they can number fails as if out of memory.
    if (pieceStarts.size() > INT32_MAX / 2 || points.size() > INT32_MAX) {
        throw std::bad_alloc();
    }
    std::vector<WeldPoint> values;
    const std::vector<int32_t> classOfPoint = ClassesOfPoints(points, values);
    m_classOf.resize(2 * pieceStarts.size());
    for (size_t k = 0; k < pieceStarts.size(); ++k) {
        m_classOf[2 * k] = classOfPoint[pieceStarts[k]];
        m_classOf[2 * k + 1] = classOfPoint[pieceStarts[k] + 1];
    }
    GatherMembers(values.size());
    FindNearClasses(values, dCellSize);
}

std::vector<int32_t> CPieceEndClasses::ClassesOfPoints(std::span<const WeldPoint> points,
                                                       std::vector<WeldPoint>& values) {
    std::vector<int32_t> classOf(points.size(), kNoClass);
    // Open addressing, each slot a class: a cut point mostly comes from both segments through it, so there
    // are far fewer classes than points, and half as many slots again as points keeps the probes short
    // while the table stays small enough for the cache.
    const size_t mask = std::bit_ceil(std::max<size_t>(points.size() + points.size() / 2, 16)) - 1;
    std::vector<int32_t> slots(mask + 1, kNoClass);
    // The slots are read far apart, so each is asked of the memory some points before it is needed.
    constexpr size_t kLookAhead = 16;
    for (size_t k = 0; k < points.size(); ++k) {
        if (k + kLookAhead < points.size()) {
            __builtin_prefetch(&slots[HashOf(points[k + kLookAhead]) & mask]);
        }
        const WeldPoint p = points[k];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            continue;
        }
        size_t slot = HashOf(p) & mask;
        while (slots[slot] != kNoClass && !SameBits(values[static_cast<size_t>(slots[slot])], p)) {
            slot = (slot + 1) & mask;
        }
        if (slots[slot] == kNoClass) {
            slots[slot] = static_cast<int32_t>(values.size());
            values.push_back(p);
        }
        classOf[k] = slots[slot];
    }
    return classOf;
}

CPieceEndClasses ClassesOfPieceEnds(const std::vector<WeldSegment>& pieces) {
    // Both ends of every piece in a row; the ends of other kinds than lines are given as not a number,
    // which takes no class.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<WeldPoint> points;
    std::vector<size_t> starts;
    points.reserve(2 * pieces.size());
    starts.reserve(pieces.size());
    for (const WeldSegment& piece : pieces) {
        starts.push_back(points.size());
        points.push_back(piece.IsLine() ? piece.Start() : WeldPoint{kNaN, kNaN});
        points.push_back(piece.IsLine() ? piece.End() : WeldPoint{kNaN, kNaN});
    }
    return CPieceEndClasses(points, starts, EndPointCellSize(pieces));
}

void CPieceEndClasses::GatherMembers(size_t classCount) {
    // A counting sort of the entries by class, which leaves each class's entries ascending.
    m_memberEnds.assign(classCount + 1, 0);
    for (const int32_t nClass : m_classOf) {
        if (nClass != kNoClass) {
            ++m_memberEnds[static_cast<size_t>(nClass) + 1];
        }
    }
    for (size_t c = 1; c <= classCount; ++c) {
        m_memberEnds[c] += m_memberEnds[c - 1];
    }
    m_members.resize(static_cast<size_t>(m_memberEnds[classCount]));
    std::vector<int32_t> next(m_memberEnds.begin(), m_memberEnds.end() - 1);
    for (size_t e = 0; e < m_classOf.size(); ++e) {
        if (m_classOf[e] != kNoClass) {
            m_members[static_cast<size_t>(next[static_cast<size_t>(m_classOf[e])]++)] =
                static_cast<int32_t>(e);
        }
    }
}

void CPieceEndClasses::FindNearClasses(const std::vector<WeldPoint>& values, double dCellSize) {
    CCellIndex grid(
        values.size(), 1, static_cast<int32_t>(values.size()), [&](size_t c) { return values[c]; },
        dCellSize);
    m_nearEnds.assign(1, 0);
    m_nearEnds.reserve(values.size() + 1);
    for (size_t c = 0; c < values.size(); ++c) {
        const size_t first = m_near.size();
        grid.AnyOf(BoxAroundPoint(values[c], kWeldTolerance), [&](int32_t q) {
            if (static_cast<size_t>(q) != c && SamePoint(values[c], values[static_cast<size_t>(q)]) &&
                (m_near.size() == first || m_near.back() != q)) {
                m_near.push_back(q);
            }
            return false;
        });
        m_nearEnds.push_back(static_cast<int32_t>(m_near.size()));
    }
}

void CPieceEndClasses::KeepPieces(const std::vector<uint8_t>& kept) {
    // The number each kept piece takes; -1 for one dropped.
    std::vector<int32_t> keptNumbers(kept.size(), -1);
    int32_t nKept = 0;
    for (size_t k = 0; k < kept.size(); ++k) {
        if (kept[k] != 0) {
            keptNumbers[k] = nKept;
            m_classOf[2 * static_cast<size_t>(nKept)] = m_classOf[2 * k];
            m_classOf[2 * static_cast<size_t>(nKept) + 1] = m_classOf[2 * k + 1];
            ++nKept;
        }
    }
    m_classOf.resize(2 * static_cast<size_t>(nKept));
    // Renumbering keeps the order, so each class's entries stay ascending.
    size_t written = 0;
    size_t first = 0;
    for (size_t c = 0; c + 1 < m_memberEnds.size(); ++c) {
        const auto last = static_cast<size_t>(m_memberEnds[c + 1]);
        for (size_t m = first; m < last; ++m) {
            const int32_t nNumber = keptNumbers[static_cast<size_t>(m_members[m] / 2)];
            if (nNumber >= 0) {
                m_members[written++] = 2 * nNumber + m_members[m] % 2;
            }
        }
        first = last;
        m_memberEnds[c + 1] = static_cast<int32_t>(written);
    }
    m_members.resize(written);
}
