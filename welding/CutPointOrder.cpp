#include "welding/CutPointOrder.h"

#include "welding/SegmentTests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// An exchange sort: equal keys keep no particular order, as the thinning after it expects nothing of them.
// The point at i is held aside while the rest is scanned. The compiler branches on each comparison, which
// on the points of real splits it mostly foresees: choosing without branching, in vector lanes, was slower.
template <class Key> void ExchangeSort(std::span<WeldPoint> points, Key key) {
    for (size_t i = 0; i < points.size(); ++i) {
        WeldPoint held = points[i];
        double heldKey = key(held);
        for (size_t j = i + 1; j < points.size(); ++j) {
            const WeldPoint other = points[j];
            const double otherKey = key(other);
            const bool bExchange = otherKey < heldKey;
            points[j] = bExchange ? held : other;
            held = bExchange ? other : held;
            heldKey = bExchange ? otherKey : heldKey;
        }
        points[i] = held;
    }
}

// Room for the distinct points, left unset: an array of points would be cleared on every call.
union DistinctPoints {
    DistinctPoints() {}
    WeldPoint points[kMaxCutPoints];
};

// A split mostly gathers each cut point several times over, once from every segment through it. When
// each key belongs to one point value, there is only one order, the one the exchange sort gives too:
// the distinct points are then ordered alone into room and counted. nullopt when two different points
// share a key (0 and -0 included) or a coordinate is not finite (repeats of an infinite point are not
// thinned away), which the exchange sort then orders.

template <class Key>
std::optional<size_t> OrderDistinct(std::span<const WeldPoint> points, Key key, DistinctPoints& room) {
    WeldPoint* distinct = room.points;
    if (points.size() > kMaxCutPoints) {
        return std::nullopt;
    }
    size_t count = 0;
    for (const WeldPoint p : points) {
        const double k = key(p);
        size_t at = count;
        while (at > 0 && key(distinct[at - 1]) > k) {
            --at;
        }
        if (at > 0 && key(distinct[at - 1]) == k) {
            if (!SameBits(distinct[at - 1], p)) {
                return std::nullopt;
            }
            continue;
        }
        // Only a point taken in is tested, as a repeat has its bits.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return std::nullopt;
        }
        for (size_t m = count; m > at; --m) {
            distinct[m] = distinct[m - 1];
        }
        distinct[at] = p;
        ++count;
    }
    return count;
}

template <class Key> size_t Order(std::span<WeldPoint> points, Key key) {
    DistinctPoints distinct;
    if (const auto count = OrderDistinct(points, key, distinct)) {
        std::copy_n(distinct.points, *count, points.begin());
        return *count;
    }
    ExchangeSort(points, key);
    return points.size();
}

} // namespace

size_t OrderAndThin(std::span<WeldPoint> points) {
    if (points.empty()) {
        return 0;
    }
    const auto [minX, maxX] =
        std::minmax_element(points.begin(), points.end(), [](WeldPoint a, WeldPoint b) { return a.x < b.x; });
    const auto [minY, maxY] =
        std::minmax_element(points.begin(), points.end(), [](WeldPoint a, WeldPoint b) { return a.y < b.y; });
    const size_t orderedCount = maxY->y - minY->y > maxX->x - minX->x
                                    ? Order(points, [](WeldPoint p) { return p.y; })
                                    : Order(points, [](WeldPoint p) { return p.x; });
    // Thinned in place: each point is compared with the last one kept.
    size_t keptCount = 1;
    for (size_t i = 1; i < orderedCount; ++i) {
        if (!SamePointWhenThinning(points[i], points[keptCount - 1])) {
            points[keptCount++] = points[i];
        }
    }
    return keptCount;
}
