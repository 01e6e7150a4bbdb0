/*
 * Moves each outermost outline sideways by the style's distance and welds the results into the
 * same context. Nested outlines are found first, while the outlines are still unmoved. Each
 * remaining one loses its kinks, has its segments shifted and its corners joined, and is then
 * freed of segments that the corners have turned round. Until that repair is done the new corner
 * points are kept beside the segments, because the repair compares the two. The moved outlines are
 * cleaned of self-crossings and collected before the context's list is cleared and refilled by the
 * weld.
 */
#include "welding/OutlineOffset.h"

#include "welding/CopiedSegments.h"
#include "welding/InsideTests.h"
#include "welding/OutlineShape.h"
#include "welding/SegmentBoxes.h"
#include "welding/SegmentTests.h"
#include "welding/SelfCrossings.h"
#include "welding/WeldVector.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

namespace {

// Below this product of the shorter length and the angle at the vertex (radians), a left turn is a kink.
constexpr double kKinkThreshold = 0.0026179938779914945;

// Divides by the length, so callers first rule out vectors shorter than the tolerance.
WeldPoint Unit(WeldPoint v) {
    return {v.x / Length(v), v.y / Length(v)};
}

size_t Before(const WeldLoop& loop, size_t pos) {
    // Adding the count before subtracting 1 keeps the unsigned value from wrapping at position 0.
    // The loop must not be empty.
    return (pos + loop.Count() - 1) % loop.Count();
}

// Removes the shorter segment of a tiny left kink; false when there is none.
bool RemoveOneKink(WeldLoop& loop) {
    for (size_t q = 0; q < loop.Count() && loop.Count() >= 2; ++q) {
        const size_t p = loop.Next(q);
        if (!loop[q].IsLine() || !loop[p].IsLine()) {
            continue;
        }
        const double lq = Length(Direction(loop[q]));
        const double lp = Length(Direction(loop[p]));
        if (lq < kWeldTolerance || lp < kWeldTolerance) {
            continue;
        }
        const WeldPoint uq = Unit(Direction(loop[q]));
        const WeldPoint up = Unit(Direction(loop[p]));
        if (Cross(uq, up) < 0.0) {
            continue;
        }
        // alpha is the angle between the two segments at their vertex: near 0 when the second
        // doubles back, pi when it runs straight on. The clamp keeps rounding from pushing the
        // cosine outside the range of acos. With a shorter length of 1, an alpha of 0.002 is a
        // kink and 0.003 is not.
        const double alpha = std::acos(std::clamp(Dot(up, {-uq.x, -uq.y}), -1.0, 1.0));
        if (!(std::min(lq, lp) * alpha < kKinkThreshold)) {
            continue;
        }
        // The longer segment takes over the far end of the one removed, so the loop stays joined
        // to the neighbour beyond it.
        if (lq < lp) {
            loop[p].SetStart(loop[Before(loop, q)].End());
            loop.Erase(q);
        } else {
            loop[q].SetEnd(loop[loop.Next(p)].Start());
            loop.Erase(p);
        }
        // Erasing shifts the positions, so the search ends here and the caller starts it afresh.
        // Every true result has shortened the loop, which is why repeating it comes to an end.
        return true;
    }
    return false;
}

// One segment of the moved outline with the corner that follows it.
struct CornerElement {
    WeldSegment segment;
    WeldPoint p1; // where this segment shall end
    WeldPoint p2; // where the next one shall start
};

// The segment followed by its corner, the corner's fills becoming segments of their own.
void AppendExpanded(std::vector<CornerElement>& elements, size_t at, const WeldSegment& segment,
                    const CornerJoin& join) {
    // With two fills this gives three elements: the segment ending at p1, the first fill leading
    // to the start of the second, and the second leading to p2.
    std::vector<CornerElement> expanded;
    expanded.push_back({segment, join.p1, join.fills.empty() ? join.p2 : join.fills.front().Start()});
    for (size_t k = 0; k < join.fills.size(); ++k) {
        const WeldSegment& fill = join.fills[k];
        expanded.push_back(
            {fill, fill.End(), k + 1 < join.fills.size() ? join.fills[k + 1].Start() : join.p2});
    }
    elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at), expanded.begin(), expanded.end());
}

// The reversed segment whose piece between its corners is longest, or nullopt.
std::optional<size_t> MostReversed(const std::vector<CornerElement>& elements) {
    std::optional<size_t> best;
    double bestPiece = 0.0;
    double bestOwn = 0.0;
    const size_t n = elements.size();
    for (size_t k = 0; k < n; ++k) {
        // The piece is what will remain of the segment: from where the previous corner lets it
        // start to where its own corner ends it. For a segment running from (0, 0) to (10, 0) with
        // a start at (6, 0) and an end at (4, 0), the piece is (-2, 0), opposite to the segment's
        // direction, so it is reversed.
        const WeldPoint piece = Minus(elements[k].p1, elements[(k + n - 1) % n].p2);
        const WeldPoint own = Direction(elements[k].segment);
        const double pieceLength = Length(piece);
        const double ownLength = Length(own);
        // The length tests come first because Unit must not see a zero vector.
        if (pieceLength < kWeldTolerance || ownLength < kWeldTolerance ||
            Dot(Unit(piece), Unit(own)) >= 0.0) {
            continue;
        }
        // Equal pieces are decided by the shorter segment, and a full tie keeps the earlier one.
        if (!best || pieceLength > bestPiece || (pieceLength == bestPiece && ownLength < bestOwn)) {
            best = k;
            bestPiece = pieceLength;
            bestOwn = ownLength;
        }
    }
    return best;
}

// Drops reversed segments until none is left; false when 2 or fewer corners remain. A repair may add a fill
// segment for the one it drops, so the repairs are bounded: an outline that keeps reversing cannot be offset.
bool RepairReversed(std::vector<CornerElement>& elements) {
    // Starting with 6 elements, the bound is 40.
    const size_t mostRepairs = 4 * elements.size() + 16;
    for (size_t repair = 0;; ++repair) {
        if (elements.size() <= 2 || repair > mostRepairs) {
            return false;
        }
        const auto reversed = MostReversed(elements);
        if (!reversed) {
            return true;
        }
        size_t before = (*reversed + elements.size() - 1) % elements.size();
        const size_t after = (*reversed + 1) % elements.size();
        // Joins the two neighbours directly, and must run before the erasures below, which shift
        // the elements.
        const CornerJoin join = RepairCorner(elements[before].segment, elements[after].segment);
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(*reversed));
        // True only when the first element was dropped, its predecessor being the last. Of 5
        // elements, before is then 4 and becomes 3.
        if (before > *reversed) {
            --before;
        }
        // Copied because the erasure destroys the element; it goes back in at the same place with
        // the new corner in place of its old one.
        const WeldSegment segment = elements[before].segment;
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(before));
        AppendExpanded(elements, before, segment, join);
        if (elements.size() <= 2) {
            return false;
        }
    }
}

// A counterclockwise outline has to turn left somewhere, so a loop with no such turn no longer
// bounds an area in that sense.
bool HasLeftTurn(const WeldLoop& loop) {
    for (size_t q = 0; q < loop.Count(); ++q) {
        const WeldSegment& a = loop[q];
        const WeldSegment& b = loop[loop.Next(q)];
        if (a.IsLine() && b.IsLine() && Length(Direction(a)) >= kWeldTolerance &&
            Length(Direction(b)) >= kWeldTolerance && Cross(Unit(Direction(a)), Unit(Direction(b))) > 0.0) {
            return true;
        }
    }
    return false;
}

// The end point of least x over the outline's segments, the first found on ties.
WeldPoint LeastXEnd(const WeldLoop& outline) {
    WeldPoint least = outline[0].Start();
    for (const WeldSegment& s : outline.Segments()) {
        for (const WeldPoint p : {s.Start(), s.End()}) {
            if (p.x < least.x) {
                least = p;
            }
        }
    }
    return least;
}

// Strict on all four sides, so outlines with equal boxes do not count as nested in each other.
bool StrictlyInside(const OutlineBox& inner, const OutlineBox& outer) {
    return inner.minX > outer.minX && inner.minY > outer.minY && inner.maxX < outer.maxX &&
           inner.maxY < outer.maxY;
}

std::vector<bool> NestedOutlines(const std::vector<WeldLoop>& outlines) {
    std::vector<OutlineBox> boxes;
    std::vector<CCellIndex::Entry> entries;
    for (size_t i = 0; i < outlines.size(); ++i) {
        boxes.push_back(MakeOutlineBox(outlines[i].Segments()));
        // The entry's number is the outline's position, which lets the query results index boxes
        // directly.
        entries.push_back(
            {static_cast<int32_t>(i), {boxes[i].minX, boxes[i].minY, boxes[i].maxX, boxes[i].maxY}});
    }
    double extent = 0.0;
    for (const OutlineBox& box : boxes) {
        // Sums to the mean of the boxes' longer sides: 10 and 30 give 20.
        extent += std::max(box.maxX - box.minX, box.maxY - box.minY) / static_cast<double>(boxes.size());
    }
    CCellIndex index(entries, static_cast<int32_t>(outlines.size()), extent);
    std::vector<bool> nested(outlines.size(), false);
    for (size_t c = 0; c < outlines.size(); ++c) {
        if (outlines[c].Count() == 0) {
            continue;
        }
        const WeldPoint probe = LeastXEnd(outlines[c]);
        for (const int32_t e : index.Query(entries[c].box)) {
            // The cheap box comparison spares most ray tests. One enclosing outline is enough,
            // even if that one is nested itself.
            if (static_cast<size_t>(e) != c && StrictlyInside(boxes[c], boxes[static_cast<size_t>(e)]) &&
                PointInOutline(boxes[static_cast<size_t>(e)], probe)) {
                nested[c] = true;
                break;
            }
        }
    }
    return nested;
}

bool OffsetAndWeld(WeldContext& context, const OffsetStyle& style) {
    const std::vector<bool> nested = NestedOutlines(context.outlines);
    std::vector<WeldLoop> moved;
    for (size_t c = 0; c < context.outlines.size(); ++c) {
        if (nested[c]) {
            continue;
        }
        if (!OffsetOneOutline(context.outlines[c], style)) {
            // Outlines before this one have already been handed on, so after a failure the
            // context's list is no longer the original set.
            context.status = kWeldStatusMemory;
            return false;
        }
        CleanSelfCrossings(std::move(context.outlines[c]), moved);
    }
    context.outlines.clear();
    CopiedSegments segments;
    for (const WeldLoop& outline : moved) {
        // Taken by value, so that the flag is reset on the copy that is welded.
        for (WeldSegment s : outline.Segments()) {
            s.flag = 0;
            segments.Append(s);
        }
    }
    moved.clear();
    return WeldSegments(std::move(segments), context);
}

} // namespace

bool OffsetOneOutline(WeldLoop& outline, const OffsetStyle& style) {
    while (RemoveOneKink(outline)) {
    }
    std::vector<WeldSegment> shifted;
    for (const WeldSegment& s : outline.Segments()) {
        const WeldPoint d = Direction(s);
        const double length = Length(d);
        if (length < kWeldTolerance) {
            return false;
        }
        // The normal points to the right of the direction of travel, which is outward on a
        // counterclockwise outline. A segment along (10, 0) with distance 2 moves by (0, -2).
        const WeldPoint normal{d.y / length * style.distance, -d.x / length * style.distance};
        shifted.push_back(WeldSegment::Line({s.Start().x + normal.x, s.Start().y + normal.y},
                                            {s.End().x + normal.x, s.End().y + normal.y}));
    }
    if (shifted.size() < 3) {
        return false;
    }
    std::vector<CornerElement> elements;
    for (size_t i = 0; i < shifted.size(); ++i) {
        CornerJoin join;
        // The wrap to index 0 joins the last segment with the first.
        if (!JoinCorner(shifted[i], shifted[(i + 1) % shifted.size()], style, join)) {
            return false;
        }
        AppendExpanded(elements, elements.size(), shifted[i], join);
    }
    if (!RepairReversed(elements)) {
        return false;
    }
    const size_t n = elements.size();
    for (size_t k = 0; k < n; ++k) {
        // Only now are the corner points written into the segments; doing it earlier would turn
        // the directions that MostReversed compares against.
        elements[k].segment.SetEnd(elements[k].p1);
        elements[(k + 1) % n].segment.SetStart(elements[k].p2);
    }
    WeldLoop rebuilt;
    for (const CornerElement& element : elements) {
        rebuilt.Append(element.segment);
    }
    // Zero-length lines go first, as they have no direction for the merge to compare.
    RemoveZeroLengthLines(rebuilt);
    MergeStraightRuns(rebuilt);
    // The outline is replaced before the last test, so a false result from that test leaves the
    // rebuilt loop in it.
    outline = std::move(rebuilt);
    return HasLeftTurn(outline);
}

bool OffsetOutlines(WeldContext& context, const OffsetStyle& style) {
    try {
        return OffsetAndWeld(context, style);
    } catch (const std::bad_alloc&) {
        context.status = kWeldStatusMemory;
        return false;
    }
}
