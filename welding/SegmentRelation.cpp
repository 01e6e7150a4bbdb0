#include "welding/SegmentRelation.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <span>

namespace {

size_t EntryOf(int32_t nPiece, SegmentEnd end) {
    return 2 * static_cast<size_t>(nPiece) + (end == SegmentEnd::Start ? 0 : 1);
}

} // namespace

template <class Visit> bool CPieceRelations::AnyTouching(int32_t nPiece, SegmentEnd end, Visit visit) const {
    const int32_t nClass = m_ends.ClassOf(EntryOf(nPiece, end));
    if (nClass == CPieceEndClasses::kNoClass) {
        return false;
    }
    const auto anyIn = [&](int32_t nClassRead) {
        for (const int32_t entry : m_ends.Members(nClassRead)) {
            if (entry / 2 != nPiece && visit(entry / 2)) {
                return true;
            }
        }
        return false;
    };
    const std::span<const int32_t> near = m_ends.Near(nClass);
    return anyIn(nClass) || std::any_of(near.begin(), near.end(), anyIn);
}

CPieceRelations::CPieceRelations(const CPieceEndClasses& ends)
    : m_ends(ends), m_takesPart(ends.PieceCount(), 0) {
    for (size_t i = 0; i < m_takesPart.size(); ++i) {
        const auto nPiece = static_cast<int32_t>(i);
        const auto any = [](int32_t) { return true; };
        m_takesPart[i] =
            AnyTouching(nPiece, SegmentEnd::Start, any) || AnyTouching(nPiece, SegmentEnd::End, any);
    }
}

std::vector<int32_t> CPieceRelations::ListAt(int32_t nPiece, SegmentEnd end) const {
    std::vector<int32_t> list;
    if (!TakesPart(nPiece)) {
        return list;
    }
    AnyTouching(nPiece, end, [&](int32_t other) {
        if (TakesPart(other)) {
            list.push_back(other);
        }
        return false;
    });
    // One class's members come ascending; near classes' members are merged in.
    const int32_t nClass = m_ends.ClassOf(EntryOf(nPiece, end));
    if (nClass != CPieceEndClasses::kNoClass && !m_ends.Near(nClass).empty()) {
        std::sort(list.begin(), list.end());
    }
    // A piece with both ends among them is listed once.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

bool CPieceRelations::TouchesLivePiece(int32_t nPiece, SegmentEnd end) const {
    return AnyTouching(nPiece, end, [&](int32_t other) { return TakesPart(other); });
}

bool CPieceRelations::IsLoose(int32_t nPiece) const {
    return TakesPart(nPiece) &&
           (!TouchesLivePiece(nPiece, SegmentEnd::Start) || !TouchesLivePiece(nPiece, SegmentEnd::End));
}

void CPieceRelations::PruneLoosePieces() {
    // Touching is mutual, so a removed piece can only loosen the pieces it touches; the pieces left at the
    // end are the same whatever order they go in.
    std::deque<int32_t> loose;
    for (size_t i = 0; i < m_takesPart.size(); ++i) {
        if (IsLoose(static_cast<int32_t>(i))) {
            loose.push_back(static_cast<int32_t>(i));
        }
    }
    while (!loose.empty()) {
        const int32_t nPiece = loose.front();
        loose.pop_front();
        if (!TakesPart(nPiece)) {
            continue;
        }
        m_takesPart[static_cast<size_t>(nPiece)] = 0;
        for (const SegmentEnd end : {SegmentEnd::Start, SegmentEnd::End}) {
            AnyTouching(nPiece, end, [&](int32_t other) {
                if (IsLoose(other)) {
                    loose.push_back(other);
                }
                return false;
            });
        }
    }
}

std::vector<std::vector<int32_t>> CPieceRelations::Groups() const {
    // Touching is mutual, so the groups are the connected parts of the relation. The classes of the ends
    // are joined, each taking part piece joining its two and near classes joining each other where pieces
    // taking part meet; each part's root is its lowest class.
    const size_t classCount = m_ends.ClassCount();
    std::vector<int32_t> rootOf(classCount);
    std::iota(rootOf.begin(), rootOf.end(), 0);
    const auto find = [&](int32_t nClass) {
        while (rootOf[static_cast<size_t>(nClass)] != nClass) {
            // Halving the path on the way keeps later finds short.
            const int32_t nUp = rootOf[static_cast<size_t>(nClass)];
            rootOf[static_cast<size_t>(nClass)] = rootOf[static_cast<size_t>(nUp)];
            nClass = nUp;
        }
        return nClass;
    };
    const auto join = [&](int32_t nClass, int32_t nOther) {
        const int32_t nRoot = find(nClass);
        const int32_t nOtherRoot = find(nOther);
        rootOf[static_cast<size_t>(std::max(nRoot, nOtherRoot))] = std::min(nRoot, nOtherRoot);
    };
    std::vector<uint8_t> bMet(classCount, 0);
    for (int32_t i = 0; static_cast<size_t>(i) < PieceCount(); ++i) {
        if (!TakesPart(i)) {
            continue;
        }
        const int32_t nStart = m_ends.ClassOf(EntryOf(i, SegmentEnd::Start));
        const int32_t nEnd = m_ends.ClassOf(EntryOf(i, SegmentEnd::End));
        for (const int32_t nClass : {nStart, nEnd}) {
            if (nClass != CPieceEndClasses::kNoClass) {
                bMet[static_cast<size_t>(nClass)] = 1;
            }
        }
        if (nStart != CPieceEndClasses::kNoClass && nEnd != CPieceEndClasses::kNoClass) {
            join(nStart, nEnd);
        }
    }
    for (int32_t c = 0; static_cast<size_t>(c) < classCount; ++c) {
        if (bMet[static_cast<size_t>(c)] != 0) {
            for (const int32_t q : m_ends.Near(c)) {
                if (bMet[static_cast<size_t>(q)] != 0) {
                    join(c, q);
                }
            }
        }
    }
    // The pieces in ascending order meet each part first at its lowest piece, which numbers its group.
    std::vector<int32_t> groupOfRoot(classCount, -1);
    std::vector<std::vector<int32_t>> groups;
    for (int32_t i = 0; static_cast<size_t>(i) < PieceCount(); ++i) {
        if (!TakesPart(i)) {
            continue;
        }
        // A piece taking part touches something, so at least one of its ends has a class.
        const int32_t nStart = m_ends.ClassOf(EntryOf(i, SegmentEnd::Start));
        const int32_t nRoot =
            find(nStart != CPieceEndClasses::kNoClass ? nStart : m_ends.ClassOf(EntryOf(i, SegmentEnd::End)));
        int32_t& nGroup = groupOfRoot[static_cast<size_t>(nRoot)];
        if (nGroup < 0) {
            nGroup = static_cast<int32_t>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<size_t>(nGroup)].push_back(i);
    }
    return groups;
}
