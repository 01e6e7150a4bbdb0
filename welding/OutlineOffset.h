#pragma once
// Moving welded outlines outward (positive distance) or inward, closing their corners in the chosen style,
// and welding the moved outlines again.

#include "welding/CornerJoin.h"
#include "welding/OutlineWeld.h"
#include "welding/WeldLoop.h"

// Rewrites the outline moved by the distance; false when it cannot be offset (too few segments, a
// segment too short to move, a corner that cannot be joined, or no left turn left).
bool OffsetOneOutline(WeldLoop& outline, const OffsetStyle& style);

// Offsets the outermost outlines of the context (nested ones are dropped) and welds the result into the
// context again. False with the status -1 when an outline cannot be offset or memory runs out, or with
// the final weld's status.
bool OffsetOutlines(WeldContext& context, const OffsetStyle& style);
