// Loading, binarising, tracing and fitting a 4000 x 4000 drawing of many shapes, against the
// outside tracer on the same BMP file in the same run (its whole run, file reading included).
#include "bench/ManyShapesDrawing.h"
#include "tracer/TraceConversion.h"
#include "tracer/tests/OutlineArea.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TraceAndFit(benchmark::State& state) {
    int nSegments = 0;
    for (auto _ : state) {
        CTraceConversion conversion;
        TraceDrawing(conversion);
        nSegments = OutlineSegments(*conversion.m_pOutline);
    }
    state.counters["segments"] = nSegments;
}

void BM_OutsideTracer(benchmark::State& state) {
    ManyShapesDrawing(); // made before the timing
    for (auto _ : state)
        TraceDrawingOutside();
}

} // namespace

BENCHMARK(BM_OutsideTracer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TraceAndFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
