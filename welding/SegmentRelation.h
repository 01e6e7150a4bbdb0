#pragma once
// Which pieces touch each piece's start and end, found, pruned of loose pieces and grouped.

#include "welding/PieceList.h"
#include "welding/WeldSegment.h"

#include <cstdint>
#include <optional>
#include <vector>

struct SegmentRelation {
    CPieceList startList;
    CPieceList endList;

    CPieceList& ListAt(SegmentEnd end) { return end == SegmentEnd::Start ? startList : endList; }
    const CPieceList& ListAt(SegmentEnd end) const { return end == SegmentEnd::Start ? startList : endList; }
};

// One slot per piece; empty for a piece that touches nothing (or no longer takes part).
using RelationArray = std::vector<std::optional<SegmentRelation>>;

// Each list holds the other pieces in ascending index order.
RelationArray RelatePieces(const std::vector<WeldSegment>& pieces);

// Removes, until none is left, every piece that touches nothing at one of its ends.
void PruneLoosePieces(RelationArray& relations);

// The connected groups of related pieces, in the order of their lowest piece; each ascending.
std::vector<std::vector<int32_t>> GroupPieces(const RelationArray& relations);
