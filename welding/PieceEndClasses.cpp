#include "welding/PieceEndClasses.h"

#include "welding/CellIndex.h"
#include "welding/SegmentBoxes.h"
#include "welding/SegmentTests.h"

#include <algorithm>
#include <bit>
#include <cmath>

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

CPieceEndClasses::CPieceEndClasses(const std::vector<WeldSegment>& pieces) {
    std::vector<WeldPoint> values;
    AssignClasses(pieces, values);
    GatherMembers(values.size());
    FindNearClasses(values, EndPointCellSize(pieces));
}

void CPieceEndClasses::AssignClasses(const std::vector<WeldSegment>& pieces, std::vector<WeldPoint>& values) {
    const size_t entryCount = 2 * pieces.size();
    const auto pointOf = [&](size_t e) { return e % 2 == 0 ? pieces[e / 2].Start() : pieces[e / 2].End(); };
    // First the entries that need looking up: the pieces of a segment follow one another, each starting
    // where the one before it ends, so an entry with the value of the entry classed before it takes that
    // one's class.
    constexpr int32_t kSameAsBefore = -2;
    constexpr int32_t kLookUp = -3;
    m_classOf.assign(entryCount, kNoClass);
    size_t lookUpCount = 0;
    const WeldPoint* pPrevious = nullptr;
    WeldPoint previous;
    for (size_t e = 0; e < entryCount; ++e) {
        const WeldPoint p = pointOf(e);
        if (pieces[e / 2].IsLine() && std::isfinite(p.x) && std::isfinite(p.y)) {
            const bool bSame = pPrevious != nullptr && SameBits(p, previous);
            m_classOf[e] = bSame ? kSameAsBefore : kLookUp;
            lookUpCount += bSame ? 0 : 1;
            previous = p;
            pPrevious = &previous;
        }
    }
    // Open addressing over at least twice as many slots as there can be classes, each slot a class: the
    // fewer slots, the more of them stay in the cache.
    const size_t mask = std::bit_ceil(std::max<size_t>(2 * lookUpCount, 16)) - 1;
    std::vector<int32_t> slots(mask + 1, kNoClass);
    int32_t nClass = kNoClass;
    // The slots are read far apart, so each is asked of the memory some entries before it is needed.
    constexpr size_t kLookAhead = 16;
    for (size_t e = 0; e < entryCount; ++e) {
        if (e + kLookAhead < entryCount && m_classOf[e + kLookAhead] == kLookUp) {
            __builtin_prefetch(&slots[HashOf(pointOf(e + kLookAhead)) & mask]);
        }
        if (m_classOf[e] == kNoClass) {
            continue;
        }
        if (m_classOf[e] == kLookUp) {
            const WeldPoint p = pointOf(e);
            size_t slot = HashOf(p) & mask;
            while (slots[slot] != kNoClass && !SameBits(values[static_cast<size_t>(slots[slot])], p)) {
                slot = (slot + 1) & mask;
            }
            if (slots[slot] == kNoClass) {
                slots[slot] = static_cast<int32_t>(values.size());
                values.push_back(p);
            }
            nClass = slots[slot];
        }
        m_classOf[e] = nClass;
    }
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
