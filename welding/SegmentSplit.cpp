#include "welding/SegmentSplit.h"

#include "welding/CutPointSearch.h"
#include "welding/RepeatedPieces.h"
#include "welding/SegmentBoxes.h"
#include "welding/SegmentTests.h"

#include <algorithm>
#include <utility>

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
        // Contacts beyond the cap are dropped, so the candidates after it is reached give nothing.
        if (points.size() - first == kMaxCutPoints) {
            break;
        }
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

SplitPieces SplitSegments(const CopiedSegments& input) {
    // The pieces are judged between the cut points, and only those kept are made.
    const CutPointRuns runs = GatherCutPoints(input);
    const std::vector<size_t> starts = PieceStarts(runs);
    const auto endsOf = [&](size_t k) {
        return std::pair{runs.points[starts[k]], runs.points[starts[k] + 1]};
    };
    const auto pieceAt = [&](size_t k) {
        const auto [start, end] = endsOf(k);
        return WeldSegment::Line(start, end);
    };
    CPieceEndClasses ends(runs.points, starts, MeanExtentCellSize(starts.size(), endsOf) / 2.0);
    const std::vector<uint8_t> kept = KeptPieces(starts.size(), pieceAt, ends);
    ends.KeepPieces(kept);
    return {KeptPiecesBetween(input.segments, runs, kept), std::move(ends)};
}
