#pragma once
// Which pieces touch each piece's start and end, pruned of loose pieces and grouped.

#include "welding/PieceEndClasses.h"
#include "welding/WeldSegment.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The touching of pieces, read from the classes of their ends rather than stored piece by piece: the weld
// relates a hundred thousand pieces or more, of which only those of the outer outlines are walked.
class CPieceRelations {
public:
    // The pieces whose ends are classed; the classes must stay while the relations are read.
    explicit CPieceRelations(const CPieceEndClasses& ends);

    size_t PieceCount() const { return m_takesPart.size(); }
    // A piece takes part while it touches something and has not been pruned.
    bool TakesPart(int32_t nPiece) const { return m_takesPart[static_cast<size_t>(nPiece)] != 0; }
    // The other pieces taking part that touch one end of a piece taking part, ascending, each once.
    std::vector<int32_t> ListAt(int32_t nPiece, SegmentEnd end) const;

    // Removes, until none is left, every piece that touches nothing at one of its ends.
    void PruneLoosePieces();

    // The connected groups of the pieces taking part, in the order of their lowest piece; each ascending.
    std::vector<std::vector<int32_t>> Groups() const;

private:
    // Calls visit(other) for the pieces other than nPiece with an end at the point of one end: the members
    // of that end's class and of the classes near it. A piece may come twice, and in no order across
    // classes; visiting stops at the first true, which it returns.
    template <class Visit> bool AnyTouching(int32_t nPiece, SegmentEnd end, Visit visit) const;
    bool TouchesLivePiece(int32_t nPiece, SegmentEnd end) const;
    bool IsLoose(int32_t nPiece) const;

    const CPieceEndClasses& m_ends;
    std::vector<uint8_t> m_takesPart;
};
