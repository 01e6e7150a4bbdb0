// Ordering closed squares scattered over an A4 page at 20 steps per millimetre: feeding, joining,
// enclosure, the directional nearest-chain order and the walk, as the cut path builder runs them.
#include "output/PlotPathOptimizer.h"

#include <benchmark/benchmark.h>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

struct Square {
    CStepPoint corner;
    int32_t nSide;
};

std::vector<Square> ScatteredSquares(size_t nCount) {
    std::mt19937 random(1);
    // A4 is 297 x 210 mm, so at 20 steps per millimetre 5940 x 4200. Taking off the longest side,
    // 400, keeps squares on the page: a corner at 5540 ends at 5940 at most.
    std::uniform_int_distribution<int32_t> x(0, 5940 - 400);
    std::uniform_int_distribution<int32_t> y(0, 4200 - 400);
    std::uniform_int_distribution<int32_t> side(20, 400);
    std::vector<Square> squares(nCount);
    for (Square& square : squares) {
        square = {{x(random), y(random)}, side(random)};
    }
    return squares;
}

void BM_OrderSquares(benchmark::State& state) {
    const std::vector<Square> squares = ScatteredSquares(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // A fresh optimizer for each pass, so setting it up and feeding it count in the time.
        CPlotPathOptimizer optimizer;
        if (optimizer.Init(squares.size(), 10, 100) != CPlotPathOptimizer::rOk) {
            throw std::runtime_error("init failed");
        }
        for (size_t i = 0; i < squares.size(); ++i) {
            // One tag per square, shared by its move and its four lines.
            const CPathTag* pTag = optimizer.GetTag(i);
            const auto [c, s] = squares[i];
            optimizer.MoveTo(1, c, pTag);
            optimizer.LineTo(1, {c.x + s, c.y}, pTag);
            optimizer.LineTo(1, {c.x + s, c.y + s}, pTag);
            optimizer.LineTo(1, {c.x, c.y + s}, pTag);
            // Returns to the starting corner, which closes the square.
            optimizer.LineTo(1, c, pTag);
        }
        const int nChains = optimizer.OrderChains(CPlotPathOptimizer::ofDirectional, 0);
        int64_t nWalked = 0;
        for (int i = 0; i < nChains; ++i) {
            // BeginChainWalk() gives the number of paths in the chain, and NextPathInChain() is
            // called exactly that often. The sum merely keeps the walk from being optimised away.
            for (int n = optimizer.BeginChainWalk(i); n > 0; --n) {
                nWalked += optimizer.NextPathInChain().pTag->nObject;
            }
        }
        benchmark::DoNotOptimize(nWalked);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_OrderSquares)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
