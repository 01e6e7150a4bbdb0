#include "welding/SegmentSplit.h"

#include "welding/CellIndex.h"
#include "welding/KindDispatch.h"
#include "welding/SegmentTests.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

CellBox BoxOf(const WeldSegment& s, double margin) {
    const WeldPoint p = s.Start();
    const WeldPoint q = s.End();
    return {std::min(p.x, q.x) - margin, std::min(p.y, q.y) - margin, std::max(p.x, q.x) + margin,
            std::max(p.y, q.y) + margin};
}

CellBox BoxAround(WeldPoint p, double margin) {
    return {p.x - margin, p.y - margin, p.x + margin, p.y + margin};
}

// About one segment per cell: the mean extent of the finite segments.
double ContactCellSize(const std::vector<WeldSegment>& segments) {
    double sum = 0.0;
    size_t count = 0;
    for (const WeldSegment& s : segments) {
        const double extent =
            std::max(std::fabs(s.End().x - s.Start().x), std::fabs(s.End().y - s.Start().y));
        if (std::isfinite(extent)) {
            sum += extent;
            ++count;
        }
    }
    const double mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
    return std::isfinite(mean) ? std::max(mean, 4.0 * kWeldTolerance) : 1.0;
}

// The pieces kept so far, indexed by their start points for the duplicate test.
class CPieceCollector {
public:
    CPieceCollector() : m_index(2.0 * kWeldTolerance) {}

    void Add(const WeldSegment& piece) {
        for (const WeldPoint p : {piece.Start(), piece.End()}) {
            for (const int32_t nId : m_index.Query(BoxAround(p, kWeldTolerance))) {
                if (SegmentsEqual(m_pieces[static_cast<size_t>(nId)], piece)) {
                    return;
                }
            }
        }
        m_index.Insert(static_cast<int32_t>(m_pieces.size()), BoxAround(piece.Start(), 0.0));
        m_pieces.push_back(piece);
    }
    std::vector<WeldSegment> Take() { return std::move(m_pieces); }

private:
    CCellIndex m_index;
    std::vector<WeldSegment> m_pieces;
};

} // namespace

std::vector<WeldPoint> OrderAndThin(std::vector<WeldPoint> points) {
    if (points.empty()) {
        return points;
    }
    const auto [minX, maxX] =
        std::minmax_element(points.begin(), points.end(), [](WeldPoint a, WeldPoint b) { return a.x < b.x; });
    const auto [minY, maxY] =
        std::minmax_element(points.begin(), points.end(), [](WeldPoint a, WeldPoint b) { return a.y < b.y; });
    const bool byY = maxY->y - minY->y > maxX->x - minX->x;
    const auto key = [byY](WeldPoint p) { return byY ? p.y : p.x; };
    // An exchange sort: equal keys keep no particular order, as the thinning below expects nothing of them.
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            if (key(points[j]) < key(points[i])) {
                std::swap(points[i], points[j]);
            }
        }
    }
    std::vector<WeldPoint> kept{points.front()};
    for (size_t i = 1; i < points.size(); ++i) {
        if (!SamePointWhenThinning(points[i], kept.back())) {
            kept.push_back(points[i]);
        }
    }
    return kept;
}

std::vector<WeldPoint> CutPointsOfLine(const std::vector<WeldSegment>& segments, size_t index,
                                       const std::vector<int32_t>& candidates) {
    const WeldSegment& s = segments[index];
    std::vector<WeldPoint> points;
    for (const int32_t j : candidates) {
        const WeldSegment& other = segments[static_cast<size_t>(j)];
        if (static_cast<size_t>(j) == index || !other.IsLine() || !BoxesOverlap(s, other)) {
            continue;
        }
        for (const WeldPoint contact : IntersectSegments(s, other)) {
            if (points.size() < kMaxCutPoints) {
                points.push_back(contact);
            }
        }
    }
    for (const WeldPoint end : {s.Start(), s.End()}) {
        if (points.size() < kMaxCutPoints) {
            points.push_back(end);
        }
    }
    return OrderAndThin(std::move(points));
}

std::vector<WeldSegment> SplitSegments(const std::vector<WeldSegment>& segments) {
    CCellIndex contacts(ContactCellSize(segments));
    for (size_t i = 0; i < segments.size(); ++i) {
        contacts.Insert(static_cast<int32_t>(i), BoxOf(segments[i], 2.0 * kWeldTolerance));
    }
    CPieceCollector pieces;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::vector<WeldPoint> points =
            SplitByKind(segments, i, contacts.Query(BoxOf(segments[i], 2.0 * kWeldTolerance)));
        for (size_t k = 1; k < points.size(); ++k) {
            pieces.Add(WeldSegment::Line(points[k - 1], points[k], segments[i].flag));
        }
    }
    return pieces.Take();
}
