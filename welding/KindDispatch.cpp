/*
 * Routes the kind-dependent operations on segments through constant tables to the line functions
 * or to functions that do nothing. The dispatching functions check the kinds with KnownKind, form
 * a table index from one kind or a pair, and call the entry found there. The measures taken at a
 * vertex rest on LeavingFrom, which decides which way a segment is travelled; their result names
 * the end arrived at, so a walk can pass it in as the end for its next turn.
 */
#include "welding/KindDispatch.h"

#include "welding/SegmentSplit.h"
#include "welding/SegmentTests.h"

#include <array>

namespace {

WeldPoint PointAt(const WeldSegment& s, SegmentEnd end) {
    return end == SegmentEnd::Start ? s.Start() : s.End();
}

// Which way c leaves the vertex v: from the end nearer to v, arriving at the other.
struct Leaving {
    WeldPoint direction;
    SegmentEnd arrival;
};
Leaving LeavingFrom(WeldPoint v, const WeldSegment& c) {
    const WeldPoint p = c.Start();
    const WeldPoint q = c.End();
    // Comparing distances lets v lie merely close to an end of c. With v (0, 0) and c from (5, 0)
    // to (0, 0), the end point is nearer, so the direction is (5, 0) and the arrival is Start.
    // Equal distances are treated the same way.
    if (Distance(v, q) > Distance(v, p)) {
        return {{q.x - p.x, q.y - p.y}, SegmentEnd::End};
    }
    return {{p.x - q.x, p.y - q.y}, SegmentEnd::Start};
}

using SplitFunction = void (*)(const std::vector<WeldSegment>&, size_t, const std::vector<int32_t>&,
                               const LineEquations*, std::vector<WeldPoint>&);
using RelateFunction = uint32_t (*)(const WeldSegment&, const WeldSegment&);
using LeftmostFunction = EndMeasure (*)(const WeldSegment&);
using StartValueFunction = EndMeasure (*)(WeldPoint, const WeldSegment&);
using TurnFunction = EndMeasure (*)(const WeldSegment&, SegmentEnd, const WeldSegment&);

void SplitNothing(const std::vector<WeldSegment>&, size_t, const std::vector<int32_t>&, const LineEquations*,
                  std::vector<WeldPoint>&) {}
uint32_t RelateNothing(const WeldSegment&, const WeldSegment&) {
    return 0;
}
EndMeasure MeasureNothing(const WeldSegment&) {
    return {};
}
EndMeasure StartNothing(WeldPoint, const WeldSegment&) {
    return {};
}
EndMeasure TurnNothing(const WeldSegment&, SegmentEnd, const WeldSegment&) {
    return {};
}

constexpr std::array<SplitFunction, 2> kSplit{CutPointsOfLine, SplitNothing};
constexpr std::array<RelateFunction, 4> kRelate{RelateEnds, RelateNothing, RelateNothing, RelateNothing};
constexpr std::array<LeftmostFunction, 2> kLeftmost{LeftmostEnd, MeasureNothing};
constexpr std::array<StartValueFunction, 2> kStartValue{StartValue, StartNothing};
constexpr std::array<TurnFunction, 4> kTurn{TurnValueAt, TurnNothing, TurnNothing, TurnNothing};

// Must hold before a kind is used as an index, as the tables have entries for these two kinds
// only.
bool KnownKind(const WeldSegment& s) {
    return s.kind == kWeldKindLine || s.kind == kWeldKindArc;
}
// The order of the arguments matters: line then arc gives 1, arc then line gives 2.
size_t PairIndex(const WeldSegment& first, const WeldSegment& second) {
    return static_cast<size_t>(second.kind + 2 * first.kind);
}

} // namespace

EndMeasure LeftmostEnd(const WeldSegment& s) {
    if (s.Start().x < s.End().x) {
        return {s.Start().x, SegmentEnd::Start, s.Start()};
    }
    return {s.End().x, SegmentEnd::End, s.End()};
}

EndMeasure StartValue(WeldPoint p, const WeldSegment& s) {
    const Leaving leaving = LeavingFrom(p, s);
    // The reference direction points left from p, as though p had been reached by travelling
    // right. It plays the part that the direction back along s plays in TurnValueAt.
    return {TurnValue(CcwAngle({-100.0, 0.0}, leaving.direction)), leaving.arrival,
            PointAt(s, leaving.arrival)};
}

EndMeasure TurnValueAt(const WeldSegment& s, SegmentEnd k, const WeldSegment& c) {
    const WeldPoint vertex = PointAt(s, k);
    const WeldPoint other = PointAt(s, k == SegmentEnd::Start ? SegmentEnd::End : SegmentEnd::Start);
    // With s from (0, 0) to (10, 0) and k at End, back is (-10, 0); a c from (10, 0) to (10, 5)
    // then leaves along (0, 5) and arrives at its End.
    const WeldPoint back{other.x - vertex.x, other.y - vertex.y};
    const Leaving leaving = LeavingFrom(vertex, c);
    return {TurnValue(CcwAngle(back, leaving.direction)), leaving.arrival, PointAt(c, leaving.arrival)};
}

void SplitByKind(const std::vector<WeldSegment>& segments, size_t index,
                 const std::vector<int32_t>& candidates, std::vector<WeldPoint>& points,
                 const LineEquations* pEquations) {
    const WeldSegment& s = segments[index];
    if (KnownKind(s)) {
        kSplit[static_cast<size_t>(s.kind)](segments, index, candidates, pEquations, points);
    }
}

uint32_t RelateOtherKinds(const WeldSegment& a, const WeldSegment& b) {
    return KnownKind(a) && KnownKind(b) ? kRelate[PairIndex(a, b)](a, b) : 0;
}

EndMeasure LeftmostByKind(const WeldSegment& s) {
    return KnownKind(s) ? kLeftmost[static_cast<size_t>(s.kind)](s) : EndMeasure{};
}

EndMeasure StartValueByKind(WeldPoint p, const WeldSegment& s) {
    return KnownKind(s) ? kStartValue[static_cast<size_t>(s.kind)](p, s) : EndMeasure{};
}

EndMeasure TurnValueAtByKind(const WeldSegment& s, SegmentEnd k, const WeldSegment& c) {
    return KnownKind(s) && KnownKind(c) ? kTurn[PairIndex(s, c)](s, k, c) : EndMeasure{};
}
