#include "welding/SegmentRelation.h"

#include "welding/KindDispatch.h"
#include "welding/SegmentBoxes.h"

#include <algorithm>
#include <deque>
#include <new>
#include <utility>

void CPieceRelations::Reserve(size_t pieceCount) {
    m_listEnds.reserve(2 * pieceCount + 1);
    m_takesPart.reserve(pieceCount);
}

void CPieceRelations::AddPiece(std::span<const int32_t> startList, std::span<const int32_t> endList) {
    // The ends are held in 32 bits; a store that would outgrow them fails as if out of memory.
    if (m_ids.size() + startList.size() + endList.size() > UINT32_MAX) {
        throw std::bad_alloc();
    }
    m_ids.insert(m_ids.end(), startList.begin(), startList.end());
    m_listEnds.push_back(static_cast<uint32_t>(m_ids.size()));
    m_ids.insert(m_ids.end(), endList.begin(), endList.end());
    m_listEnds.push_back(static_cast<uint32_t>(m_ids.size()));
    m_takesPart.push_back(!startList.empty() || !endList.empty() ? 1 : 0);
}

namespace {

// The start list of a piece that starts on the very point where the piece before it ends: the same pieces
// touch that point, so it is the list of the other's end with the piece itself left out and the one
// before put in its place in the order, if that one touches the point.
void ListAtSharedPoint(const std::vector<int32_t>& endListBefore, int32_t nPiece, bool bBeforeTouches,
                       std::vector<int32_t>& list) {
    list.clear();
    const int32_t nBefore = nPiece - 1;
    size_t k = 0;
    for (; k < endListBefore.size() && endListBefore[k] < nBefore; ++k) {
        list.push_back(endListBefore[k]);
    }
    if (bBeforeTouches) {
        list.push_back(nBefore);
    }
    for (; k < endListBefore.size(); ++k) {
        if (endListBefore[k] != nPiece) {
            list.push_back(endListBefore[k]);
        }
    }
}

} // namespace

CPieceRelations RelatePieces(const std::vector<WeldSegment>& pieces) {
    CCellIndex ends = IndexEndPoints(pieces);
    CPieceRelations relations;
    relations.Reserve(pieces.size());
    std::vector<int32_t> startList;
    std::vector<int32_t> endList;
    // A piece touches another at its start exactly when its start is the same point as either end of the
    // other, so each list is read from the pieces with an end near that one end.
    const auto fill = [&](std::vector<int32_t>& list, size_t i, SegmentEnd end) {
        list.clear();
        const WeldPoint p = end == SegmentEnd::Start ? pieces[i].Start() : pieces[i].End();
        ends.AnyOf(BoxAroundPoint(p, kWeldTolerance), [&](int32_t j) {
            if (static_cast<size_t>(j) != i && (list.empty() || list.back() != j) &&
                TouchesEndByKind(pieces[i], end, pieces[static_cast<size_t>(j)])) {
                list.push_back(j);
            }
            return false;
        });
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The pieces of a segment follow one another, so most starts need no search of their own.
        if (i > 0 && pieces[i].IsLine() && pieces[i - 1].IsLine() &&
            SameBits(pieces[i].Start(), pieces[i - 1].End())) {
            ListAtSharedPoint(endList, static_cast<int32_t>(i),
                              TouchesEndByKind(pieces[i], SegmentEnd::Start, pieces[i - 1]), startList);
        } else {
            fill(startList, i, SegmentEnd::Start);
        }
        fill(endList, i, SegmentEnd::End);
        relations.AddPiece(startList, endList);
    }
    return relations;
}

namespace {

constexpr int32_t kErased = -1;

} // namespace

void CPieceRelations::PruneLoosePieces() {
    // Touching is mutual, so a removed piece is found in the lists of exactly the pieces of its own lists;
    // the pieces left at the end are the same whatever order they go in. An entry removed from a list is
    // marked and the list's count of the rest kept, until one pass drops them all.
    std::vector<uint32_t> liveCounts(m_listEnds.size() - 1);
    for (size_t k = 0; k < liveCounts.size(); ++k) {
        liveCounts[k] = m_listEnds[k + 1] - m_listEnds[k];
    }
    const auto isLoose = [&](size_t nPiece) {
        return m_takesPart[nPiece] != 0 && (liveCounts[2 * nPiece] == 0 || liveCounts[2 * nPiece + 1] == 0);
    };
    // Removes the first live entry of nId from list k.
    const auto eraseFirst = [&](size_t k, int32_t nId) {
        const auto first = m_ids.begin() + static_cast<std::ptrdiff_t>(m_listEnds[k]);
        const auto last = m_ids.begin() + static_cast<std::ptrdiff_t>(m_listEnds[k + 1]);
        const auto found = std::find(first, last, nId);
        if (found != last) {
            *found = kErased;
            --liveCounts[k];
        }
    };
    std::deque<int32_t> loose;
    bool bAnyRemoved = false;
    for (size_t i = 0; i < m_takesPart.size(); ++i) {
        if (isLoose(i)) {
            loose.push_back(static_cast<int32_t>(i));
        }
    }
    while (!loose.empty()) {
        const int32_t nId = loose.front();
        loose.pop_front();
        const size_t removed = static_cast<size_t>(nId);
        if (m_takesPart[removed] == 0) {
            continue;
        }
        m_takesPart[removed] = 0;
        bAnyRemoved = true;
        for (size_t k = m_listEnds[2 * removed]; k < m_listEnds[2 * removed + 2]; ++k) {
            const int32_t other = m_ids[k];
            if (other == kErased || m_takesPart[static_cast<size_t>(other)] == 0) {
                continue;
            }
            eraseFirst(2 * static_cast<size_t>(other), nId);
            eraseFirst(2 * static_cast<size_t>(other) + 1, nId);
            if (isLoose(static_cast<size_t>(other))) {
                loose.push_back(other);
            }
        }
    }
    // Entries are only erased with a piece taken out; with none, the store is as compact as it was.
    if (bAnyRemoved) {
        Compact();
    }
}

void CPieceRelations::Compact() {
    size_t kept = 0;
    size_t first = 0;
    for (size_t k = 0; k + 1 < m_listEnds.size(); ++k) {
        const size_t last = m_listEnds[k + 1];
        if (m_takesPart[k / 2] != 0) {
            for (size_t e = first; e < last; ++e) {
                if (m_ids[e] != kErased) {
                    m_ids[kept++] = m_ids[e];
                }
            }
        }
        first = last;
        m_listEnds[k + 1] = static_cast<uint32_t>(kept);
    }
    m_ids.resize(kept);
}

std::vector<std::vector<int32_t>> GroupPieces(const CPieceRelations& relations) {
    // Touching is mutual, so the groups are the connected parts of the relation. Each is labelled by a
    // search from its lowest piece, which reads every list once; the members are then gathered in one
    // ascending pass, so the search's own order does not matter.
    const size_t pieceCount = relations.PieceCount();
    std::vector<int32_t> groupOf(pieceCount, -1);
    std::vector<size_t> groupSizes;
    std::vector<int32_t> pending;
    for (int32_t i = 0; static_cast<size_t>(i) < pieceCount; ++i) {
        if (!relations.TakesPart(i) || groupOf[static_cast<size_t>(i)] >= 0) {
            continue;
        }
        const auto group = static_cast<int32_t>(groupSizes.size());
        size_t size = 1;
        groupOf[static_cast<size_t>(i)] = group;
        pending.assign(1, i);
        while (!pending.empty()) {
            const int32_t nPiece = pending.back();
            pending.pop_back();
            for (const SegmentEnd end : {SegmentEnd::Start, SegmentEnd::End}) {
                for (const int32_t other : relations.ListAt(nPiece, end)) {
                    if (groupOf[static_cast<size_t>(other)] < 0) {
                        groupOf[static_cast<size_t>(other)] = group;
                        pending.push_back(other);
                        ++size;
                    }
                }
            }
        }
        groupSizes.push_back(size);
    }
    std::vector<std::vector<int32_t>> groups(groupSizes.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        groups[g].reserve(groupSizes[g]);
    }
    for (int32_t i = 0; static_cast<size_t>(i) < pieceCount; ++i) {
        if (relations.TakesPart(i)) {
            groups[static_cast<size_t>(groupOf[static_cast<size_t>(i)])].push_back(i);
        }
    }
    return groups;
}
