#include "welding/SegmentSplit.h"

#include "welding/CellIndex.h"
#include "welding/KindDispatch.h"
#include "welding/PieceEndClasses.h"
#include "welding/SegmentBoxes.h"
#include "welding/SegmentTests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Whether an earlier kept piece equals piece k (pieceAt gives a piece by its number). Such a piece has an
// end at the same point as each of k's ends, so only the ends in the classes of k's ends and their near
// ones are read; a piece with an end in no class equals none.
template <class PieceAt>
bool RepeatsKeptPiece(PieceAt pieceAt, size_t k, const CPieceEndClasses& ends,
                      const std::vector<uint8_t>& kept) {
    const int32_t nStartClass = ends.ClassOf(2 * k);
    const int32_t nEndClass = ends.ClassOf(2 * k + 1);
    if (nStartClass == CPieceEndClasses::kNoClass || nEndClass == CPieceEndClasses::kNoClass) {
        return false;
    }
    // Calls visit(other, entry) for the entries of the earlier pieces in a class, until one returns true.
    const auto anyEarlierIn = [&](int32_t nClass, auto visit) {
        for (const int32_t entry : ends.Members(nClass)) {
            const auto other = static_cast<size_t>(entry / 2);
            // The entries come ascending, so the first one of k or later ends the search.
            if (other >= k) {
                return false;
            }
            if (kept[other] != 0 && visit(other, entry)) {
                return true;
            }
        }
        return false;
    };
    if (ends.Near(nStartClass).empty() && ends.Near(nEndClass).empty()) {
        // Points of lone classes are the same exactly when their classes are: an equal piece has one end
        // in the start's class and its other end in the end's.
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
}

// Which of pieceCount pieces are kept: those equal to no piece kept before them.
template <class PieceAt>
std::vector<uint8_t> KeptPieces(size_t pieceCount, PieceAt pieceAt, const CPieceEndClasses& ends) {
    std::vector<uint8_t> kept(pieceCount, 0);
    for (size_t k = 0; k < pieceCount; ++k) {
        kept[k] = RepeatsKeptPiece(pieceAt, k, ends, kept) ? 0 : 1;
    }
    return kept;
}

} // namespace

std::vector<WeldSegment> DropRepeatedPieces(std::vector<WeldSegment> pieces) {
    const std::vector<uint8_t> kept = KeptPieces(
        pieces.size(), [&](size_t k) -> const WeldSegment& { return pieces[k]; }, ClassesOfPieceEnds(pieces));
    // Moved together only once every piece is judged, as the judging reads the pieces kept before.
    size_t keptCount = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (kept[k]) {
            pieces[keptCount++] = pieces[k];
        }
    }
    pieces.resize(keptCount);
    return pieces;
}

namespace {

// Appends the contacts of other with s, if other is a line whose box meets that of s.
inline void AppendContacts(const WeldSegment& s, const std::optional<LineEquationD>& equation,
                           const WeldSegment& other, const std::optional<LineEquationD>& otherEquation,
                           std::vector<WeldPoint>& points) {
    if (!other.IsLine() || !BoxesOverlap(s, other)) {
        return;
    }
    for (const WeldPoint contact : IntersectSegmentsWith(s, equation, other, otherEquation)) {
        points.push_back(contact);
    }
}

} // namespace

void CutPointsOfLine(const std::vector<WeldSegment>& segments, size_t index,
                     const std::vector<int32_t>& candidates, const LineEquations* pEquations,
                     std::vector<WeldPoint>& points) {
    // An equation not given is worked out into one slot, which the next overwrites; given ones are read in
    // place rather than copied for every candidate.
    std::optional<LineEquationD> worked;
    const auto equationOf = [&](size_t k) -> const std::optional<LineEquationD>& {
        if (pEquations != nullptr) {
            return (*pEquations)[k];
        }
        worked = LineEquation(segments[k]);
        return worked;
    };
    const WeldSegment& s = segments[index];
    const std::optional<LineEquationD> equation = equationOf(index);
    // The segment's points are gathered, ordered and thinned at the end of the caller's array, which every
    // segment's run then follows without a copy of its own.
    const size_t first = points.size();
    for (const int32_t j : candidates) {
        if (static_cast<size_t>(j) != index) {
            AppendContacts(s, equation, segments[static_cast<size_t>(j)], equationOf(static_cast<size_t>(j)),
                           points);
            // Contacts beyond the cap are dropped.
            points.resize(std::min(points.size(), first + kMaxCutPoints));
        }
    }
    for (const WeldPoint end : {s.Start(), s.End()}) {
        if (points.size() - first < kMaxCutPoints) {
            points.push_back(end);
        }
    }
    points.resize(first + OrderAndThin(std::span(points).subspan(first)));
}

namespace {

// The cut points of a line from its candidates read in any order, when they do not depend on that order;
// says whether it appended them.
bool CutPointsOfLineInAnyOrder(const std::vector<WeldSegment>& segments, size_t index, CCellIndex& grid,
                               const LineEquations& equations, std::vector<WeldPoint>& points) {
    const WeldSegment& s = segments[index];
    const std::optional<LineEquationD>& equation = equations[index];
    // The candidates are gathered first, and their segments and equations asked of the memory all at once,
    // rather than each waited for in turn.
    const std::span<const int32_t> candidates = grid.QueryInAnyOrder(BoxOfSegment(s, 2.0 * kWeldTolerance));
    for (const int32_t j : candidates) {
        __builtin_prefetch(&segments[static_cast<size_t>(j)]);
        __builtin_prefetch(&equations[static_cast<size_t>(j)]);
    }
    const size_t first = points.size();
    // With room for the segment's own ends, every contact is kept, whichever order they come in.
    const size_t mostContacts = kMaxCutPoints - 2;
    const bool bCrowded = std::any_of(candidates.begin(), candidates.end(), [&](int32_t j) {
        if (static_cast<size_t>(j) != index) {
            AppendContacts(s, equation, segments[static_cast<size_t>(j)], equations[static_cast<size_t>(j)],
                           points);
        }
        return points.size() - first > mostContacts;
    });
    if (!bCrowded) {
        points.push_back(s.Start());
        points.push_back(s.End());
        if (const std::optional<size_t> count =
                OrderAndThinWhateverTheOrder(std::span(points).subspan(first))) {
            points.resize(first + *count);
            return true;
        }
    }
    points.resize(first);
    return false;
}

// Every segment's cut points, segment after segment: segment i's run ends at ends[i].
struct CutPointRuns {
    std::vector<WeldPoint> points;
    std::vector<size_t> ends;
    size_t pieceCount = 0;
};

// The grid and the line equations are given back before the pieces are made, which keeps the weld's
// memory at its peak smaller.
CutPointRuns GatherCutPoints(const std::vector<WeldSegment>& segments) {
    std::vector<CCellIndex::Entry> entries;
    entries.reserve(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        entries.push_back({static_cast<int32_t>(i), BoxOfSegment(segments[i], 2.0 * kWeldTolerance)});
    }
    // Cells of a third of a segment's mean extent: a query then spans a few cells, each holding few
    // segments.
    CCellIndex contacts(entries, static_cast<int32_t>(segments.size()), SegmentCellSize(segments) / 3);
    entries = {};
    const LineEquations equations = LineEquationsOf(segments);
    CutPointRuns runs;
    // Room for the ends and two contacts a segment, which most inputs stay within, and for the last
    // segment's points before they are thinned.
    runs.points.reserve(4 * segments.size() + kMaxCutPoints);
    runs.ends.resize(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        const size_t first = runs.points.size();
        if (!segments[i].IsLine() ||
            !CutPointsOfLineInAnyOrder(segments, i, contacts, equations, runs.points)) {
            SplitByKind(segments, i, contacts.Query(BoxOfSegment(segments[i], 2.0 * kWeldTolerance)),
                        runs.points, &equations);
        }
        runs.ends[i] = runs.points.size();
        runs.pieceCount += runs.ends[i] > first ? runs.ends[i] - first - 1 : 0;
    }
    return runs;
}

// Where each piece between the cut points starts among them: a segment's run of n points gives n - 1 pieces.
std::vector<size_t> PieceStarts(const CutPointRuns& runs) {
    std::vector<size_t> starts;
    starts.reserve(runs.pieceCount);
    for (size_t i = 0, first = 0; i < runs.ends.size(); first = runs.ends[i++]) {
        for (size_t k = first; k + 1 < runs.ends[i]; ++k) {
            starts.push_back(k);
        }
    }
    return starts;
}

// The kept pieces between the cut points, each with the flag of its segment.
std::vector<WeldSegment> KeptPiecesBetween(const std::vector<WeldSegment>& segments, const CutPointRuns& runs,
                                           const std::vector<uint8_t>& kept) {
    std::vector<WeldSegment> pieces;
    // Room for every piece, not just the kept ones: the C library hands freed memory back to the system
    // once it exceeds twice the largest block freed, and with this block the weld's memory mostly stays
    // for the next call instead of being faulted in again.
    pieces.reserve(runs.pieceCount);
    size_t nPiece = 0;
    for (size_t i = 0, first = 0; i < segments.size(); first = runs.ends[i++]) {
        for (size_t k = first + 1; k < runs.ends[i]; ++k) {
            if (kept[nPiece++] != 0) {
                pieces.push_back(WeldSegment::Line(runs.points[k - 1], runs.points[k], segments[i].flag));
            }
        }
    }
    return pieces;
}

} // namespace

SplitPieces SplitSegments(const std::vector<WeldSegment>& segments) {
    // The pieces are judged between the cut points, and only those kept are made.
    const CutPointRuns runs = GatherCutPoints(segments);
    const std::vector<size_t> starts = PieceStarts(runs);
    const auto pieceAt = [&](size_t k) {
        return WeldSegment::Line(runs.points[starts[k]], runs.points[starts[k] + 1]);
    };
    const auto endsOf = [&](size_t k) {
        return std::pair{runs.points[starts[k]], runs.points[starts[k] + 1]};
    };
    CPieceEndClasses ends(runs.points, starts, MeanExtentCellSize(starts.size(), endsOf) / 2.0);
    const std::vector<uint8_t> kept = KeptPieces(starts.size(), pieceAt, ends);
    ends.KeepPieces(kept);
    return {KeptPiecesBetween(segments, runs, kept), std::move(ends)};
}
