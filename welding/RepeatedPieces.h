#pragma once
// Dropping the pieces that repeat one kept before them, either way round.

#include "welding/PieceEndClasses.h"
#include "welding/SegmentTests.h"
#include "welding/WeldSegment.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Which of pieceCount pieces are kept: those equal to no piece kept before them (pieceAt gives a piece by
// its number, ends the classes of their ends).
template <class PieceAt>
std::vector<uint8_t> KeptPieces(size_t pieceCount, PieceAt pieceAt, const CPieceEndClasses& ends) {
    std::vector<uint8_t> kept(pieceCount, 0);
    // The entries of the kept pieces in each class, the latest first: a class is searched through its kept
    // pieces alone, however many of its pieces were dropped (copies of one outline leave thousands).
    std::vector<int32_t> latestKept(ends.ClassCount(), -1);
    std::vector<int32_t> keptBefore(2 * pieceCount, -1);
    // Whether an earlier kept piece equals piece k. Such a piece has an end at the same point as each of
    // k's ends, so only the ends in the classes of k's ends and their near ones are read; a piece with an
    // end in no class equals none.
    const auto repeatsKeptPiece = [&](size_t k) {
        const int32_t nStartClass = ends.ClassOf(2 * k);
        const int32_t nEndClass = ends.ClassOf(2 * k + 1);
        if (nStartClass == CPieceEndClasses::kNoClass || nEndClass == CPieceEndClasses::kNoClass) {
            return false;
        }
        // Calls visit(other, entry) for the entries of the kept pieces in a class, until one returns true.
        const auto anyEarlierIn = [&](int32_t nClass, auto visit) {
            for (int32_t entry = latestKept[static_cast<size_t>(nClass)]; entry >= 0;
                 entry = keptBefore[static_cast<size_t>(entry)]) {
                if (visit(static_cast<size_t>(entry / 2), entry)) {
                    return true;
                }
            }
            return false;
        };
        if (ends.Near(nStartClass).empty() && ends.Near(nEndClass).empty()) {
            // Points of lone classes are the same exactly when their classes are: an equal piece has one
            // end in the start's class and its other end in the end's.
            return anyEarlierIn(nStartClass,
                                [&](size_t, int32_t entry) { return ends.ClassOf(entry ^ 1) == nEndClass; });
        }
        const auto equalStartsIn = [&](int32_t nClass) {
            return anyEarlierIn(nClass, [&](size_t other, int32_t entry) {
                return entry % 2 == 0 && SegmentsEqual(pieceAt(other), pieceAt(k));
            });
        };
        const std::array<int32_t, 2> endClasses{nStartClass, nEndClass};
        return std::any_of(endClasses.begin(), endClasses.end(), [&](int32_t nClass) {
            const std::span<const int32_t> near = ends.Near(nClass);
            return equalStartsIn(nClass) || std::any_of(near.begin(), near.end(), equalStartsIn);
        });
    };
    for (size_t k = 0; k < pieceCount; ++k) {
        if (repeatsKeptPiece(k)) {
            continue;
        }
        kept[k] = 1;
        for (const size_t entry : {2 * k, 2 * k + 1}) {
            const int32_t nClass = ends.ClassOf(entry);
            if (nClass != CPieceEndClasses::kNoClass) {
                keptBefore[entry] = latestKept[static_cast<size_t>(nClass)];
                latestKept[static_cast<size_t>(nClass)] = static_cast<int32_t>(entry);
            }
        }
    }
    return kept;
}

// Each piece once: a piece equal to one kept before it (either way round) is dropped.
std::vector<WeldSegment> DropRepeatedPieces(std::vector<WeldSegment> pieces);
