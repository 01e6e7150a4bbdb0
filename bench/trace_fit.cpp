// Loading, binarising, tracing and fitting a 4000 x 4000 drawing of many shapes, against the
// outside tracer on the same BMP file in the same run (its whole run, file reading included).
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "tracer/TraceConversion.h"
#include "tracer/tests/ManyShapes.h"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>

namespace {

const CTempDir& Scratch() {
    static const CTempDir dir;
    return dir;
}

const std::string& Drawing() {
    static const std::string strPath = [] {
        const std::string strBmp = Scratch().File("drawing.bmp");
        if (RunTool(ToolArgs("convert", ManyShapes(4000, 200), "+antialias", "-type", "bilevel",
                             "BMP3:" + strBmp))
                .m_nExitCode != 0)
            throw std::runtime_error("convert failed");
        return strBmp;
    }();
    return strPath;
}

void BM_TraceAndFit(benchmark::State& state) {
    int nSegments = 0;
    for (auto _ : state) {
        CTraceConversion conversion;
        if (conversion.m_source.LoadBmpFile(Drawing()) != CDIB::loadOk)
            throw std::runtime_error("load failed");
        conversion.m_source.NormalizeMono();
        conversion.Binarize();
        if (!conversion.Convert(0, false, false))
            throw std::runtime_error("conversion failed");
        nSegments = 0;
        for (const int32_t nLength : conversion.m_pOutline->GetLoopLengths())
            nSegments += (nLength - 1) / 3;
    }
    state.counters["segments"] = nSegments;
}

void BM_OutsideTracer(benchmark::State& state) {
    const std::vector<std::string> args{"potrace", "-b", "svg", "-o", Scratch().File("drawing.svg"),
                                        Drawing()};
    for (auto _ : state)
        if (RunTool(args).m_nExitCode != 0)
            throw std::runtime_error("potrace failed");
}

} // namespace

BENCHMARK(BM_OutsideTracer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TraceAndFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
