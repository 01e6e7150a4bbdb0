#include "welding/CutPointSearch.h"

#include "welding/CellIndex.h"
#include "welding/CutPointOrder.h"
#include "welding/KindDispatch.h"
#include "welding/SegmentBoxes.h"
#include "welding/SegmentTests.h"

#include <optional>
#include <span>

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

} // namespace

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
        // A line whose points would depend on the order of its contacts, and any other kind, takes the split
        // of its kind over the candidates in ascending order.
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
