#pragma once
// Walking round one group of pieces along its outside, keeping always to the sharpest right turn.

#include "welding/SegmentRelation.h"
#include "welding/WeldSegment.h"

#include <cstdint>
#include <optional>
#include <vector>

class COutlineWalker {
public:
    COutlineWalker(const std::vector<WeldSegment>& pieces, const CPieceRelations& relations);

    // The pieces of the group's outer boundary in walking order; nullopt when the group has no start
    // or cannot be walked round without passing a piece twice.
    std::optional<std::vector<int32_t>> Walk(const std::vector<int32_t>& members);

private:
    struct Step {
        int32_t nPiece;
        SegmentEnd arrival;
    };
    std::optional<Step> FirstStep(const std::vector<int32_t>& members) const;
    std::optional<Step> NextStep(const Step& current) const;
    bool TakesPart(int32_t nPiece) const { return m_pieces[static_cast<size_t>(nPiece)].flag >= 0; }
    // False when the walk passes a piece twice, finds no way on, or runs too long.
    bool Follow(Step current, std::vector<int32_t>& path);

    const std::vector<WeldSegment>& m_pieces;
    const CPieceRelations& m_relations;
    std::vector<bool> m_inPath;
};
