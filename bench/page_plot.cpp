// Plotting a page of 100,000 polylines into a memory sink, one write per object, against a plain
// memcpy of the same number of bytes.
#include "bench/PolylinePage.h"
#include "platform/MemoryByteSink.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The page and its plotted bytes are each made once and shared. PlottedBytes runs the same
// PlotPage that is timed, and its size sets both the sink's reserve and the length of the memcpy.
// Both benchmarks therefore report their rate over the same number of bytes.
constexpr double kStepsPerMm = 20.0; // a 50 micrometre plotter

CDrawPage& Page() {
    static CDrawPage page;
    // Only the first call finds the page empty and fills it; later calls return it with its scale
    // already set.
    if (page.m_objects.empty()) {
        FillPolylinePage(page);
        page.m_dScale = kStepsPerMm;
    }
    return page;
}

void PlotPage(CDrawPage& page, CMemoryByteSink& sink) {
    // Without this the output of each round would pile up behind the last one.
    sink.Clear();
    for (const auto& pObject : page.m_objects)
        pObject->Plot(sink, page, -1);
}

const std::string& PlottedBytes() {
    static const std::string bytes = [] {
        CMemoryByteSink sink;
        PlotPage(Page(), sink);
        return sink.GetBytes();
    }();
    return bytes;
}

void BM_PlotPage(benchmark::State& state) {
    CDrawPage& page = Page();
    CMemoryByteSink sink;
    // Asking for the size also plots the page once, before the timing starts.
    sink.Reserve(PlottedBytes().size());
    for (auto _ : state) {
        PlotPage(page, sink);
        benchmark::DoNotOptimize(sink.GetBytes().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PlottedBytes().size()));
    state.counters["writes"] = static_cast<double>(sink.GetWriteCount());
}

void BM_MemcpySameBytes(benchmark::State& state) {
    const std::string& source = PlottedBytes();
    std::vector<char> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as read, so that it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

} // namespace

BENCHMARK(BM_PlotPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
