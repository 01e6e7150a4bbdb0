#pragma once
// Cutting every segment where the others cross or touch it.

#include "welding/CopiedSegments.h"
#include "welding/CutPointOrder.h"
#include "welding/PieceEndClasses.h"
#include "welding/SegmentTests.h"
#include "welding/WeldSegment.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The line entry of the split: appends to points the cut points of segments[index] against the candidates
// (ascending, the others whose boxes may meet it), with the segment's own ends, ordered and thinned. The
// segments' line equations may come worked out.
void CutPointsOfLine(const std::vector<WeldSegment>& segments, size_t index,
                     const std::vector<int32_t>& candidates, const LineEquations* pEquations,
                     std::vector<WeldPoint>& points);

// The pieces of all segments in array order, each piece once whichever way it runs, with the classes of
// their ends, which relating them reads. The copies of a segment in a row make no pieces of their own, as
// they would repeat those of the first; they still cut the others once each.
struct SplitPieces {
    std::vector<WeldSegment> pieces;
    CPieceEndClasses ends;
};
SplitPieces SplitSegments(const CopiedSegments& input);
