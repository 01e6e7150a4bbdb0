#include "welding/SegmentRelation.h"

#include "welding/PieceEndClasses.h"

#include <algorithm>
#include <deque>
#include <new>
#include <utility>

void CPieceRelations::Reserve(size_t pieceCount) {
    m_listEnds.reserve(2 * pieceCount + 1);
    m_takesPart.reserve(pieceCount);
}

void CPieceRelations::AddPiece(std::span<const int32_t> startList, std::span<const int32_t> endList) {
    AddPiece([&](std::vector<int32_t>& ids, SegmentEnd end) {
        const std::span<const int32_t> list = end == SegmentEnd::Start ? startList : endList;
        ids.insert(ids.end(), list.begin(), list.end());
    });
}

namespace {

// Appends to list the pieces other than nPiece with an end at the point of one end: the other members of
// that end's class, and of the classes near it.
void AppendTouchingPieces(const CPieceEndClasses& ends, int32_t nClass, int32_t nPiece,
                          std::vector<int32_t>& list) {
    if (nClass == CPieceEndClasses::kNoClass) {
        return;
    }
    const auto first = static_cast<std::ptrdiff_t>(list.size());
    const auto take = [&](int32_t nClassTaken) {
        for (const int32_t entry : ends.Members(nClassTaken)) {
            if (entry / 2 != nPiece) {
                list.push_back(entry / 2);
            }
        }
    };
    take(nClass);
    const std::span<const int32_t> near = ends.Near(nClass);
    if (!near.empty()) {
        std::for_each(near.begin(), near.end(), take);
        std::sort(list.begin() + first, list.end());
    }
    // A piece with both ends among them is listed once.
    list.erase(std::unique(list.begin() + first, list.end()), list.end());
}

} // namespace

CPieceRelations RelatePieces(const std::vector<WeldSegment>& pieces, const CPieceEndClasses& ends) {
    CPieceRelations relations;
    relations.Reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        relations.AddPiece([&](std::vector<int32_t>& ids, SegmentEnd end) {
            AppendTouchingPieces(ends, ends.ClassOf(2 * i + (end == SegmentEnd::Start ? 0 : 1)),
                                 static_cast<int32_t>(i), ids);
        });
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
