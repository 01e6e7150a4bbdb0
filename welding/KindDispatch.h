#pragma once
// The operations that depend on segment kinds, reached through fixed tables: indexed by one kind, or
// by the pair (kind of the second + 2 x kind of the first). Only lines have real entries; arcs and
// mixed pairs split nothing, relate nothing and measure 0.

#include "welding/SegmentTests.h"
#include "welding/WeldSegment.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// RelateEnds bits: b touches a's start (0x100) or end (0x200); the low bits say at b's start (0x01)
// or end (0x02).
inline constexpr uint32_t kTouchesStart = 0x100;
inline constexpr uint32_t kTouchesEnd = 0x200;
inline constexpr uint32_t kAtStart = 0x01;
inline constexpr uint32_t kAtEnd = 0x02;

// A measured value with the end of the segment it refers to and that end's point.
struct EndMeasure {
    double value = 0.0;
    SegmentEnd end = SegmentEnd::Start;
    WeldPoint point;
};

// Where b touches the point p: kAtStart, kAtEnd or 0. Inline, as relating the pieces runs it for every
// pair of nearby ends.
inline uint32_t TouchAt(WeldPoint p, const WeldSegment& b) {
    if (SamePoint(p, b.Start())) {
        return kAtStart;
    }
    return SamePoint(p, b.End()) ? kAtEnd : 0;
}
inline uint32_t RelateEnds(const WeldSegment& a, const WeldSegment& b) {
    const uint32_t atStart = TouchAt(a.Start(), b);
    const uint32_t atEnd = TouchAt(a.End(), b);
    return (atStart != 0 ? kTouchesStart | atStart : 0) | (atEnd != 0 ? kTouchesEnd | atEnd : 0);
}
// The x of the end with the lesser x (the end point when both are equal).
EndMeasure LeftmostEnd(const WeldSegment& s);
// p is one end of s; the value of leaving p along s, and the end s arrives at.
EndMeasure StartValue(WeldPoint p, const WeldSegment& s);
// s reached at its end k; the value of turning into c there, and the end c arrives at.
EndMeasure TurnValueAt(const WeldSegment& s, SegmentEnd k, const WeldSegment& c);

// Appends to points the cut points of segments[index] against the candidates (ascending indices of the
// others).
void SplitByKind(const std::vector<WeldSegment>& segments, size_t index,
                 const std::vector<int32_t>& candidates, std::vector<WeldPoint>& points,
                 const LineEquations* pEquations = nullptr);
uint32_t RelateOtherKinds(const WeldSegment& a, const WeldSegment& b);
// Two lines, the pieces' only kind, are related without going through the table.
inline uint32_t RelateByKind(const WeldSegment& a, const WeldSegment& b) {
    return a.IsLine() && b.IsLine() ? RelateEnds(a, b) : RelateOtherKinds(a, b);
}
// Whether b touches a at the one end of a: the bit of that end in RelateByKind, the other end untested.
inline bool TouchesEndByKind(const WeldSegment& a, SegmentEnd end, const WeldSegment& b) {
    if (a.IsLine() && b.IsLine()) {
        return TouchAt(end == SegmentEnd::Start ? a.Start() : a.End(), b) != 0;
    }
    return (RelateOtherKinds(a, b) & (end == SegmentEnd::Start ? kTouchesStart : kTouchesEnd)) != 0;
}
EndMeasure LeftmostByKind(const WeldSegment& s);
EndMeasure StartValueByKind(WeldPoint p, const WeldSegment& s);
EndMeasure TurnValueAtByKind(const WeldSegment& s, SegmentEnd k, const WeldSegment& c);
