#pragma once
// Which pieces touch each piece's start and end, found, pruned of loose pieces and grouped.

#include "welding/PieceEndClasses.h"
#include "welding/WeldSegment.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

// Every piece's two lists in one array, the start list before the end list, piece after piece: the weld
// relates a hundred thousand pieces or more, and a few small allocations each would cost more than the
// relating itself.
class CPieceRelations {
public:
    // Pieces are added in id order; one that touches nothing at either end takes no part.
    void Reserve(size_t pieceCount);
    void AddPiece(std::span<const int32_t> startList, std::span<const int32_t> endList);
    // The same with the lists written in place: fill(ids, end) appends the list of that end to ids.
    template <class Fill> void AddPiece(Fill fill);

    size_t PieceCount() const { return m_takesPart.size(); }
    bool TakesPart(int32_t nPiece) const { return m_takesPart[static_cast<size_t>(nPiece)] != 0; }
    std::span<const int32_t> ListAt(int32_t nPiece, SegmentEnd end) const {
        const size_t list = 2 * static_cast<size_t>(nPiece) + (end == SegmentEnd::Start ? 0 : 1);
        return {m_ids.data() + m_listEnds[list], m_ids.data() + m_listEnds[list + 1]};
    }

    // Removes, until none is left, every piece that touches nothing at one of its ends.
    void PruneLoosePieces();

private:
    // Drops the erased entries and the lists of the pieces taken out.
    void Compact();

    std::vector<int32_t> m_ids;
    // List k (piece k / 2, its start for an even k) is m_ids[m_listEnds[k], m_listEnds[k + 1]).
    std::vector<uint32_t> m_listEnds{0};
    std::vector<uint8_t> m_takesPart;
};

template <class Fill> void CPieceRelations::AddPiece(Fill fill) {
    const size_t first = m_ids.size();
    for (const SegmentEnd end : {SegmentEnd::Start, SegmentEnd::End}) {
        fill(m_ids, end);
        // The ends are held in 32 bits; a store that outgrows them fails as if out of memory.
        if (m_ids.size() > UINT32_MAX) {
            throw std::bad_alloc();
        }
        m_listEnds.push_back(static_cast<uint32_t>(m_ids.size()));
    }
    m_takesPart.push_back(m_ids.size() > first ? 1 : 0);
}

// Each list holds the other pieces in ascending index order; ends are the classes of the pieces' ends.
CPieceRelations RelatePieces(const std::vector<WeldSegment>& pieces, const CPieceEndClasses& ends);

// The connected groups of related pieces, in the order of their lowest piece; each ascending.
std::vector<std::vector<int32_t>> GroupPieces(const CPieceRelations& relations);
