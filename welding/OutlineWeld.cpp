/*
 * Turns segments into outlines: SplitSegments cuts them into pieces, CPieceRelations prunes and
 * groups the pieces, and each group is walked, oriented and merged into one loop. WeldSegments
 * wraps the run so that a failed allocation becomes a status instead of an exception. Loops
 * already appended to the context stay there when a later group fails.
 */
#include "welding/OutlineWeld.h"

#include "welding/OutlineShape.h"
#include "welding/OutlineWalk.h"
#include "welding/SegmentRelation.h"
#include "welding/SegmentSplit.h"

#include <new>

namespace {

bool WeldPieces(const SplitPieces& split, WeldContext& context) {
    const std::vector<WeldSegment>& pieces = split.pieces;
    if (pieces.empty()) {
        context.status = kWeldStatusNothing;
        return false;
    }
    CPieceRelations relations(split.ends);
    // Groups lists only pieces still taking part, so pruning has to come first.
    relations.PruneLoosePieces();
    COutlineWalker walker(pieces, relations);
    for (const std::vector<int32_t>& members : relations.Groups()) {
        const auto path = walker.Walk(members);
        if (!path) {
            context.status = kWeldStatusNothing;
            return false;
        }
        WeldLoop outline;
        for (const int32_t nPiece : *path) {
            outline.Append(pieces[static_cast<size_t>(nPiece)]);
        }
        if (!OrientLoop(outline)) {
            context.status = kWeldStatusNothing;
            return false;
        }
        MergeStraightRuns(outline);
        context.outlines.push_back(std::move(outline));
        // Set once per outline: with no group left after pruning, the status stays as the caller
        // passed it and the result is still true.
        context.status = kWeldStatusOk;
    }
    return true;
}

} // namespace

bool WeldSegments(CopiedSegments segments, WeldContext& context) {
    try {
        const SplitPieces split = SplitSegments(segments);
        // Only the pieces are read from here on; the memory of the segments serves the rest of the weld.
        segments = {};
        return WeldPieces(split, context);
    } catch (const std::bad_alloc&) {
        context.status = kWeldStatusMemory;
        return false;
    }
}
