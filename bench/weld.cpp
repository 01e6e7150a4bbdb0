// Welding through the loaded HALVERN module against a peer library's polygon union of the same outlines:
// a 100 x 100 grid of overlapping squares, 10,000 convex outlines overlapping in clusters, copies of one
// square stacked, and a polyline whose points all lie at one point.
#include "platform/module/ModuleLibrary.h"
#include "welding/WeldRecordBlock.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <polyclipping/clipper.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Ring = std::vector<WeldRecordPoint>;
constexpr double kClipperScale = 1e6;

// 10 mm squares at a 7 mm pitch: each overlaps its right and upper neighbours by 3 mm.
std::vector<Ring> SquareGrid() {
    std::vector<Ring> rings;
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 100; ++column) {
            const double x = 7.0 * column, y = 7.0 * row;
            rings.push_back({{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}});
        }
    }
    return rings;
}

// 100 x 100 squares of 5 mm at a 10 mm pitch, each turned by its own angle: moved out by 1 mm they
// still stand apart, and their right-angled corners keep their miter tips under a limit of 2.
std::vector<Ring> TurnedSquares() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> turn(0.0, std::numbers::pi / 2.0);
    std::vector<Ring> rings;
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 100; ++column) {
            const double angle = turn(random);
            Ring ring;
            for (int k = 0; k <= 4; ++k) {
                const double a = angle + k * std::numbers::pi / 2.0;
                ring.push_back({10.0 * column + 2.5 * std::sqrt(2.0) * std::cos(a),
                                10.0 * row + 2.5 * std::sqrt(2.0) * std::sin(a)});
            }
            rings.push_back(std::move(ring));
        }
    }
    return rings;
}

// 1,000 clusters 40 mm apart, each of 10 convex outlines round points near the cluster's centre.
std::vector<Ring> ConvexClusters() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Ring> rings;
    for (int cluster = 0; cluster < 1000; ++cluster) {
        const double cx = 40.0 * (cluster % 40), cy = 40.0 * (cluster / 40);
        for (int k = 0; k < 10; ++k) {
            const double x = cx + 8.0 * unit(random), y = cy + 8.0 * unit(random);
            const double radius = 2.0 + 4.0 * unit(random);
            const int corners = 6 + static_cast<int>(7 * unit(random));
            std::vector<double> angles(static_cast<size_t>(corners));
            for (double& angle : angles) {
                angle = 2.0 * std::numbers::pi * unit(random);
            }
            std::sort(angles.begin(), angles.end());
            Ring ring;
            for (const double angle : angles) {
                ring.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle)});
            }
            ring.push_back(ring.front());
            rings.push_back(std::move(ring));
        }
    }
    return rings;
}

// The same 10 mm square, as often as asked.
std::vector<Ring> StackedSquares(size_t copies) {
    return std::vector<Ring>(copies, Ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}

// One polyline of 65,536 points, every one at the origin.
std::vector<Ring> PointPolyline() {
    return {Ring(65536, WeldRecordPoint{0, 0})};
}

ClipperLib::Paths ToClipper(const std::vector<Ring>& rings) {
    ClipperLib::Paths paths;
    for (const Ring& ring : rings) {
        ClipperLib::Path path;
        for (size_t k = 0; k + 1 < ring.size(); ++k) {
            path.emplace_back(std::llround(ring[k].x * kClipperScale),
                              std::llround(ring[k].y * kClipperScale));
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

class CWelder {
public:
    CWelder() {
        const auto path = FolderOfCodeAt(reinterpret_cast<const void*>(&ToClipper)) / "HALVERN.so";
        if (!m_module.Open(path)) {
            throw std::runtime_error(m_module.GetError());
        }
        m_pExec = m_module.FindFunction<GetWeldingExecFunction>(kGetWeldingExecName);
    }
    // The outlines, none when the weld fails; a distance offsets them with mitered corners.
    std::vector<Ring> Weld(const CWeldRecordBlock& block, double distance = 0.0,
                           double miterLimit = 5.0) const {
        void* pBlock = nullptr;
        int32_t count = 0;
        const int32_t code =
            m_pExec(block.Data(), block.RecordCount(), &pBlock, &count, distance, 0, miterLimit, 2.0);
        std::vector<Ring> outlines;
        if (code == kWeldResultOk) {
            outlines = std::move(ReadWeldOutlines(pBlock, count).outlines);
        }
        std::free(pBlock);
        return outlines;
    }

private:
    CModuleLibrary m_module;
    GetWeldingExecFunction m_pExec = nullptr;
};

// The area inside the union's outer rings (holes filled, as the weld fills them).
double UnionOuterArea(const ClipperLib::Paths& paths) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0.0;
    for (const ClipperLib::Path& path : solution) {
        const double a = ClipperLib::Area(path);
        if (a > 0) {
            area += a;
        }
    }
    return area / (kClipperScale * kClipperScale);
}

bool Inside(WeldRecordPoint p, const Ring& ring) {
    bool bInside = false;
    for (size_t k = 1; k < ring.size(); ++k) {
        const WeldRecordPoint a = ring[k - 1], b = ring[k];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            bInside = !bInside;
        }
    }
    return bInside;
}

// The area of the outlines that lie inside no other: a group lying in another's hole or wholly inside
// another outline is welded on its own, while the union merges it.
double OuterArea(const std::vector<Ring>& outlines) {
    double area = 0.0;
    for (size_t i = 0; i < outlines.size(); ++i) {
        const bool bNested = std::any_of(outlines.begin(), outlines.end(), [&](const Ring& other) {
            return &other != &outlines[i] &&
                   std::fabs(ShoelaceArea(other)) > std::fabs(ShoelaceArea(outlines[i])) &&
                   Inside(outlines[i][0], other);
        });
        if (!bNested) {
            area += ShoelaceArea(outlines[i]);
        }
    }
    return area;
}

// The area inside the outer rings of the peer's mitered offset by 1 mm (limit 2).
double OffsetOuterArea(const ClipperLib::Paths& paths) {
    ClipperLib::ClipperOffset offset(2.0);
    offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, 1.0 * kClipperScale);
    double area = 0.0;
    for (const ClipperLib::Path& path : solution) {
        const double a = ClipperLib::Area(path);
        if (a > 0) {
            area += a;
        }
    }
    return area / (kClipperScale * kClipperScale);
}

CWeldRecordBlock ToBlock(const std::vector<Ring>& rings) {
    CWeldRecordBlock block;
    for (const Ring& ring : rings) {
        block.AddPolyline(ring);
    }
    return block;
}

using PeerArea = double (*)(const ClipperLib::Paths&);

// Through the module (a plain weld at distance 0), checked once against the peer's outer area.
void ThroughModule(benchmark::State& state, const std::vector<Ring>& rings, double distance,
                   PeerArea peerArea) {
    const CWelder welder;
    const CWeldRecordBlock block = ToBlock(rings);
    const double expected = peerArea(ToClipper(rings));
    std::vector<Ring> outlines;
    for (auto _ : state) {
        outlines = welder.Weld(block, distance, 2.0);
        benchmark::DoNotOptimize(outlines.data());
    }
    const double area = OuterArea(outlines);
    state.counters["area"] = area;
    state.counters["peer_area"] = expected;
    if (!(std::fabs(area - expected) <= 1e-6 * expected)) {
        state.SkipWithError(("the outer area " + std::to_string(area) + " differs from the peer's " +
                             std::to_string(expected))
                                .c_str());
    }
}

void ThroughPeer(benchmark::State& state, const std::vector<Ring>& rings, PeerArea peerArea) {
    const ClipperLib::Paths paths = ToClipper(rings);
    double area = 0.0;
    for (auto _ : state) {
        area = peerArea(paths);
        benchmark::DoNotOptimize(area);
    }
    state.counters["area"] = area;
}

void BM_WeldSquareGrid(benchmark::State& state) {
    ThroughModule(state, SquareGrid(), 0.0, UnionOuterArea);
}
void BM_UnionSquareGrid(benchmark::State& state) {
    ThroughPeer(state, SquareGrid(), UnionOuterArea);
}
void BM_WeldConvexClusters(benchmark::State& state) {
    ThroughModule(state, ConvexClusters(), 0.0, UnionOuterArea);
}
void BM_UnionConvexClusters(benchmark::State& state) {
    ThroughPeer(state, ConvexClusters(), UnionOuterArea);
}
void BM_OffsetTurnedSquares(benchmark::State& state) {
    ThroughModule(state, TurnedSquares(), 1.0, OffsetOuterArea);
}
void BM_ClipperOffsetTurnedSquares(benchmark::State& state) {
    ThroughPeer(state, TurnedSquares(), OffsetOuterArea);
}

void BM_WeldStackedSquares(benchmark::State& state) {
    ThroughModule(state, StackedSquares(static_cast<size_t>(state.range(0))), 0.0, UnionOuterArea);
}
void BM_UnionStackedSquares(benchmark::State& state) {
    ThroughPeer(state, StackedSquares(static_cast<size_t>(state.range(0))), UnionOuterArea);
}
void BM_WeldPointPolyline(benchmark::State& state) {
    ThroughModule(state, PointPolyline(), 0.0, UnionOuterArea);
}
void BM_UnionPointPolyline(benchmark::State& state) {
    ThroughPeer(state, PointPolyline(), UnionOuterArea);
}

} // namespace

BENCHMARK(BM_WeldSquareGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionSquareGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldConvexClusters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionConvexClusters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetTurnedSquares)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperOffsetTurnedSquares)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldStackedSquares)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionStackedSquares)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldPointPolyline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnionPointPolyline)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
