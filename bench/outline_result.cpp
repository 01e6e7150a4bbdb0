// Reading the tracing program's result file of the 4000 x 4000 drawing of many shapes into
// polylines, against std::from_chars over the file's number lines alone: the bound that any
// reader of the text has.
#include "bench/ManyShapesDrawing.h"
#include "exchange/OutlineResult.h"
#include "model/PolylineObject.h"
#include "tracer/ResultFile.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cstring>

namespace {

// The traced drawing is formatted into text once, and both benchmarks fetch that text before their
// loops, so tracing stays out of the timing. BM_ReadIntoPolylines parses the text and builds
// objects from it, while BM_FromCharsOverNumberLines walks the same bytes and keeps only a sum.
// The gap between them is the cost of structure and objects beyond turning digits into doubles.
const std::string& ResultText() {
    static const std::string strText = [] {
        CTraceConversion conversion;
        TraceDrawing(conversion);
        return ResultFile::Format(*conversion.m_pOutline, conversion.m_nMargin, conversion.m_binary, 300);
    }();
    return strText;
}

void BM_ReadIntoPolylines(benchmark::State& state) {
    const std::string& strText = ResultText();
    size_t nVertices = 0;
    size_t nLoops = 0;
    for (auto _ : state) {
        const std::optional<COutlineResultFile> file = ParseOutlineResult(strText);
        if (!file)
            throw std::runtime_error("the result was refused");
        const std::unique_ptr<CTraceObject> pTrace =
            BuildTracedOutlines(*file, TransformAtPoint(*file, {0, 0}), {0xC0, 0});
        nLoops = pTrace->m_loops.size();
        // Counted afresh each round, so the counters below describe one reading and not the total
        // of all rounds.
        nVertices = 0;
        for (const auto& pLoop : pTrace->m_loops)
            nVertices += static_cast<const CPolylineObject&>(*pLoop).m_vertices.size();
        benchmark::DoNotOptimize(nVertices);
    }
    state.counters["loops"] = static_cast<double>(nLoops);
    state.counters["vertices"] = static_cast<double>(nVertices);
    state.counters["MB"] = static_cast<double>(strText.size()) / 1e6;
}

void BM_FromCharsOverNumberLines(benchmark::State& state) {
    const std::string& strText = ResultText();
    for (auto _ : state) {
        double dSum = 0.0;
        const char* p = strText.data();
        const char* const pEnd = p + strText.size();
        while (p < pEnd) {
            const char* pLine = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(pEnd - p)));
            // A last line without a newline ends at the end of the text.
            pLine = pLine ? pLine : pEnd;
            // A line counts as numbers by its first character alone; others, empty ones included,
            // are passed over whole.
            if ((*p >= '0' && *p <= '9') || *p == '-') {
                double x = 0.0, y = 0.0;
                const auto first = std::from_chars(p, pLine, x);
                // from_chars skips no leading blanks, so exactly one separator is stepped over: in
                // "12.5 -3" the first call stops at the blank and the second starts at the minus.
                std::from_chars(first.ptr + 1, pLine, y);
                dSum += x + y;
            }
            p = pLine + 1;
        }
        benchmark::DoNotOptimize(dSum);
    }
}

} // namespace

BENCHMARK(BM_FromCharsOverNumberLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadIntoPolylines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
