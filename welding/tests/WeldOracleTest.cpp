// The weld against a polygon union from a peer library: random sets of rings on a 0.5 mm grid, grouped
// by boundary contact, each group's outer outline compared in area and corners.

#include "WeldingModule.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <polyclipping/clipper.hpp>
#include <random>

namespace {

using Ring = std::vector<WeldRecordPoint>; // closed: the first point repeated at the end

struct Box {
    double x0, y0, x1, y1;
};

class CRingMaker {
public:
    explicit CRingMaker(uint32_t seed) : m_rng(seed) {}

    std::vector<Ring> MakeSet() {
        std::vector<Ring> rings;
        m_rectangles.clear();
        const int count = Int(2, 12);
        for (int k = 0; k < count; ++k) {
            rings.push_back(MakeRing());
        }
        return rings;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double Grid(double lo, double hi) {
        return 0.5 * Int(static_cast<int>(lo * 2), static_cast<int>(hi * 2));
    }

    Ring Rectangle(Box b) {
        m_rectangles.push_back(b);
        return {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}, {b.x0, b.y0}};
    }

    Ring MakeRing() {
        const int kind = Int(0, 7);
        if (kind >= 6) {
            return kind == 6 ? Star() : BowTie();
        }
        if (m_rectangles.empty() || kind == 0) {
            const double x = Grid(0, 16), y = Grid(0, 16);
            return Rectangle({x, y, x + Grid(0.5, 6), y + Grid(0.5, 6)});
        }
        const Box b = m_rectangles[static_cast<size_t>(Int(0, static_cast<int>(m_rectangles.size()) - 1))];
        const double w = b.x1 - b.x0, h = b.y1 - b.y0;
        switch (kind) {
        case 1: // shares its whole left edge with b's right edge
            return Rectangle({b.x1, b.y0, b.x1 + Grid(0.5, 5), b.y1});
        case 2: // a collinear overlap along b's right edge
            return Rectangle({b.x1, b.y0 + Grid(0, h), b.x1 + Grid(0.5, 5), b.y1 + Grid(0.5, 3)});
        case 3: // touches b's upper right corner
            return Rectangle({b.x1, b.y1, b.x1 + Grid(0.5, 4), b.y1 + Grid(0.5, 4)});
        case 4: // inside b, touching its left side, or apart from it
            if (w >= 1.5 && h >= 1.5) {
                return Rectangle({b.x0 + (Int(0, 1) ? 0.0 : 0.5), b.y0 + 0.5, b.x1 - 0.5, b.y1 - 0.5});
            }
            [[fallthrough]];
        default: // overlapping b's corner region
            return Rectangle(
                {b.x0 + Grid(0, w), b.y0 + Grid(0, h), b.x1 + Grid(0.5, 3), b.y1 + Grid(0.5, 3)});
        }
    }

    Ring BowTie() {
        const double x = Grid(0, 16), y = Grid(0, 16), w = Grid(1, 4), h = Grid(1, 4);
        return {{x, y}, {x + w, y + h}, {x + w, y}, {x, y + h}, {x, y}};
    }

    // Corners at increasing angles round a centre, snapped to the grid, kept only when simple.
    Ring Star() {
        for (;;) {
            const double cx = Grid(4, 16), cy = Grid(4, 16);
            const int corners = Int(5, 9);
            Ring ring;
            for (int k = 0; k < corners; ++k) {
                const double angle = 2.0 * std::numbers::pi * (k + 0.35 * Int(-1, 1)) / corners;
                const double radius = 0.5 * Int(3, 8);
                const WeldRecordPoint p{std::round(2.0 * (cx + radius * std::cos(angle))) / 2.0,
                                        std::round(2.0 * (cy + radius * std::sin(angle))) / 2.0};
                if (ring.empty() || p.x != ring.back().x || p.y != ring.back().y) {
                    ring.push_back(p);
                }
            }
            if (ring.size() >= 4 && ring.front().x == ring.back().x && ring.front().y == ring.back().y) {
                ring.pop_back();
            }
            ring.push_back(ring.front());
            if (ring.size() >= 4 && IsSimple(ring)) {
                return ring;
            }
        }
    }

    static bool IsSimple(const Ring& ring);

    std::mt19937 m_rng;
    std::vector<Box> m_rectangles;
};

// Exact tests on the doubled grid, where every corner is an integer.
using GridPoint = std::pair<long long, long long>;
GridPoint OnGrid(WeldRecordPoint p) {
    return {std::llround(2 * p.x), std::llround(2 * p.y)};
}
long long Orient(GridPoint a, GridPoint b, GridPoint c) {
    return (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
}
bool Within(GridPoint a, GridPoint b, GridPoint p) {
    return std::min(a.first, b.first) <= p.first && p.first <= std::max(a.first, b.first) &&
           std::min(a.second, b.second) <= p.second && p.second <= std::max(a.second, b.second);
}
bool SegmentsMeet(WeldRecordPoint a0, WeldRecordPoint a1, WeldRecordPoint b0, WeldRecordPoint b1) {
    const GridPoint p = OnGrid(a0), q = OnGrid(a1), r = OnGrid(b0), s = OnGrid(b1);
    const long long d1 = Orient(p, q, r), d2 = Orient(p, q, s), d3 = Orient(r, s, p), d4 = Orient(r, s, q);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    return (d1 == 0 && Within(p, q, r)) || (d2 == 0 && Within(p, q, s)) || (d3 == 0 && Within(r, s, p)) ||
           (d4 == 0 && Within(r, s, q));
}

bool CRingMaker::IsSimple(const Ring& ring) {
    const size_t n = ring.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        // No spike: the next edge must not run back along this one.
        const GridPoint a = OnGrid(ring[i]), b = OnGrid(ring[i + 1]), c = OnGrid(ring[(i + 2) % n]);
        if (Orient(a, b, c) == 0 &&
            (b.first - a.first) * (c.first - b.first) + (b.second - a.second) * (c.second - b.second) < 0) {
            return false;
        }
        for (size_t j = i + 2; j < n; ++j) {
            if ((i == 0 && j == n - 1) || !SegmentsMeet(ring[i], ring[i + 1], ring[j], ring[j + 1])) {
                continue;
            }
            return false;
        }
    }
    return true;
}

bool RingsTouch(const Ring& a, const Ring& b) {
    for (size_t i = 1; i < a.size(); ++i) {
        for (size_t j = 1; j < b.size(); ++j) {
            if (SegmentsMeet(a[i - 1], a[i], b[j - 1], b[j])) {
                return true;
            }
        }
    }
    return false;
}

// Groups of rings connected by boundary contact, in the order of their lowest ring.
std::vector<std::vector<size_t>> GroupRings(const std::vector<Ring>& rings) {
    std::vector<size_t> parent(rings.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](size_t k) {
        while (parent[k] != k) {
            k = parent[k];
        }
        return k;
    };
    for (size_t i = 0; i < rings.size(); ++i) {
        for (size_t j = i + 1; j < rings.size(); ++j) {
            if (RingsTouch(rings[i], rings[j])) {
                parent[std::max(root(i), root(j))] = std::min(root(i), root(j));
            }
        }
    }
    std::vector<std::vector<size_t>> groups;
    std::vector<int> groupOfRoot(rings.size(), -1);
    for (size_t k = 0; k < rings.size(); ++k) {
        const size_t r = root(k);
        if (groupOfRoot[r] < 0) {
            groupOfRoot[r] = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<size_t>(groupOfRoot[r])].push_back(k);
    }
    return groups;
}

constexpr double kClipperScale = 1e9;

// The outer rings of the union of one group, closed, in millimetres. Each ring is first made into the
// region it fills on its own (a bow-tie's lobes both count). The weld fills every hole, also one that
// touches the outside at a point or lies between outer rings touching at two points: closing the union by a
// tenth of a micrometre (grow, drop the holes, shrink) seals those pinch points the same way.
std::vector<Ring> UnionOuterRings(const std::vector<Ring>& rings, const std::vector<size_t>& group) {
    ClipperLib::Paths regions;
    for (const size_t k : group) {
        ClipperLib::Path path;
        for (size_t i = 0; i + 1 < rings[k].size(); ++i) {
            path.emplace_back(std::llround(rings[k][i].x * kClipperScale),
                              std::llround(rings[k][i].y * kClipperScale));
        }
        ClipperLib::Paths filled;
        ClipperLib::SimplifyPolygon(path, filled, ClipperLib::pftNonZero);
        for (ClipperLib::Path& region : filled) {
            if (!ClipperLib::Orientation(region)) {
                ClipperLib::ReversePath(region);
            }
            regions.push_back(std::move(region));
        }
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(regions, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    const double seal = 1e-7 * kClipperScale;
    ClipperLib::ClipperOffset grow(10.0);
    grow.AddPaths(united, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths grown;
    grow.Execute(grown, seal);
    std::erase_if(grown, [](const ClipperLib::Path& path) { return ClipperLib::Area(path) <= 0; });
    ClipperLib::ClipperOffset shrink(10.0);
    shrink.AddPaths(grown, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    shrink.Execute(solution, -seal);
    std::vector<Ring> outer;
    for (const ClipperLib::Path& path : solution) {
        if (ClipperLib::Area(path) > 0) {
            Ring ring;
            for (const ClipperLib::IntPoint& p : path) {
                ring.push_back({p.X / kClipperScale, p.Y / kClipperScale});
            }
            ring.push_back(ring.front());
            outer.push_back(std::move(ring));
        }
    }
    return outer;
}

// The corners of a closed ring that are not on a straight line through their neighbours.
std::vector<WeldRecordPoint> Corners(const Ring& ring) {
    std::vector<WeldRecordPoint> corners;
    const size_t n = ring.size() - 1;
    for (size_t k = 0; k < n; ++k) {
        const WeldRecordPoint a = ring[(k + n - 1) % n], b = ring[k], c = ring[k + 1];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const double scale = std::hypot(b.x - a.x, b.y - a.y) * std::hypot(c.x - b.x, c.y - b.y);
        if (std::fabs(cross) > 1e-9 * scale) {
            corners.push_back(b);
        }
    }
    return corners;
}

bool EveryCornerIsNear(const std::vector<WeldRecordPoint>& some, const std::vector<WeldRecordPoint>& others) {
    return std::all_of(some.begin(), some.end(), [&](WeldRecordPoint p) {
        return std::any_of(others.begin(), others.end(), [&](WeldRecordPoint q) {
            return std::fabs(p.x - q.x) <= 1e-5 && std::fabs(p.y - q.y) <= 1e-5;
        });
    });
}

TEST(WeldOracle, EachGroupWeldsIntoTheOuterOutlineOfItsUnion) {
    const CWeldingModule module;
    CRingMaker maker(20261219);
    for (int set = 0; set < 200; ++set) {
        const std::vector<Ring> rings = maker.MakeSet();
        CWeldRecordBlock block;
        for (const Ring& ring : rings) {
            block.AddPolyline(ring);
        }
        const auto result = module.Call(block);
        const auto groups = GroupRings(rings);
        ASSERT_EQ(result.code, 1) << "set " << set;
        ASSERT_EQ(result.outlines.outlines.size(), groups.size()) << "set " << set;
        for (size_t g = 0; g < groups.size(); ++g) {
            const Ring& weld = result.outlines.outlines[g];
            const std::vector<Ring> outer = UnionOuterRings(rings, groups[g]);
            double unionArea = 0.0;
            std::vector<WeldRecordPoint> unionCorners;
            for (const Ring& ring : outer) {
                unionArea += ShoelaceArea(ring);
                const auto corners = Corners(ring);
                unionCorners.insert(unionCorners.end(), corners.begin(), corners.end());
            }
            EXPECT_NEAR(ShoelaceArea(weld), unionArea, 1e-6 * unionArea) << "set " << set << " group " << g;
            const auto weldCorners = Corners(weld);
            EXPECT_TRUE(EveryCornerIsNear(weldCorners, unionCorners)) << "set " << set << " group " << g;
            EXPECT_TRUE(EveryCornerIsNear(unionCorners, weldCorners)) << "set " << set << " group " << g;
        }
    }
}

} // namespace
