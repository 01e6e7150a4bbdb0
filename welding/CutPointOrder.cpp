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

// Whether the points spread further along y than along x.
bool SpreadAlongY(std::span<const WeldPoint> points) {
    const auto [minX, maxX] =
        std::minmax_element(points.begin(), points.end(), [](WeldPoint a, WeldPoint b) { return a.x < b.x; });
    const auto [minY, maxY] =
        std::minmax_element(points.begin(), points.end(), [](WeldPoint a, WeldPoint b) { return a.y < b.y; });
    return maxY->y - minY->y > maxX->x - minX->x;
}

// Each point value once, into room; nullopt for a coordinate that is not finite (repeats of an infinite
// point are not thinned away) or more points than room.
std::optional<size_t> DistinctOf(std::span<const WeldPoint> points, DistinctPoints& room) {
    if (points.size() > kMaxCutPoints) {
        return std::nullopt;
    }
    size_t count = 0;
    for (const WeldPoint p : points) {
        if (std::any_of(room.points, room.points + count, [&](WeldPoint q) { return SameBits(p, q); })) {
            continue;
        }
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return std::nullopt;
        }
        room.points[count++] = p;
    }
    return count;
}

// A split mostly gathers each cut point several times over, once from every segment through it. The
// distinct values spread as all the points do; when each key then belongs to one of them, there is only
// one order, the one the exchange sort gives too, so they are ordered alone to the front of points and
// counted. nullopt when two different points share a key (0 and -0 included), which the exchange sort
// then orders.
std::optional<size_t> OrderDistinct(std::span<WeldPoint> points) {
    DistinctPoints room;
    const auto count = DistinctOf(points, room);
    if (!count) {
        return std::nullopt;
    }
    const std::span<WeldPoint> distinct(room.points, *count);
    const bool bAlongY = SpreadAlongY(distinct);
    const auto key = [bAlongY](WeldPoint p) { return bAlongY ? p.y : p.x; };
    std::sort(distinct.begin(), distinct.end(), [&](WeldPoint a, WeldPoint b) { return key(a) < key(b); });
    for (size_t k = 1; k < distinct.size(); ++k) {
        if (!(key(distinct[k - 1]) < key(distinct[k]))) {
            return std::nullopt;
        }
    }
    std::copy(distinct.begin(), distinct.end(), points.begin());
    return distinct.size();
}

size_t OrderEveryPoint(std::span<WeldPoint> points) {
    if (SpreadAlongY(points)) {
        ExchangeSort(points, [](WeldPoint p) { return p.y; });
    } else {
        ExchangeSort(points, [](WeldPoint p) { return p.x; });
    }
    return points.size();
}

// Thinned in place: each point is compared with the last one kept.
size_t Thin(std::span<WeldPoint> points) {
    if (points.empty()) {
        return 0;
    }
    size_t keptCount = 1;
    for (size_t i = 1; i < points.size(); ++i) {
        if (!SamePointWhenThinning(points[i], points[keptCount - 1])) {
            points[keptCount++] = points[i];
        }
    }
    return keptCount;
}

} // namespace

std::optional<size_t> OrderAndThinWhateverTheOrder(std::span<WeldPoint> points) {
    if (points.empty()) {
        return 0;
    }
    const std::optional<size_t> distinctCount = OrderDistinct(points);
    if (!distinctCount) {
        return std::nullopt;
    }
    return Thin(points.first(*distinctCount));
}

size_t OrderAndThin(std::span<WeldPoint> points) {
    if (const std::optional<size_t> count = OrderAndThinWhateverTheOrder(points)) {
        return *count;
    }
    return Thin(points.first(OrderEveryPoint(points)));
}
