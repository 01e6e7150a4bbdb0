// The fill tool's region and paint on the background of the 4000 x 4000 drawing of many shapes,
// against ImageMagick's flood fill of the same picture as PBM in the same run. ImageMagick's run
// includes its start and the file's reading and writing; its plain copy of the file is measured
// beside it, so that the fill's own share shows.
#include "bench/ManyShapesDrawing.h"
#include "tracer/Dib.h"

#include <benchmark/benchmark.h>

namespace {

void Run(const std::string& strCommand) {
    if (std::system(strCommand.c_str()) != 0)
        throw std::runtime_error("failed: " + strCommand);
}

const std::string& DrawingPbm() {
    static const std::string strPath = [] {
        const std::string strPbm = BenchScratch().File("drawing.pbm");
        Run("convert " + ManyShapesDrawing() + " " + strPbm);
        return strPbm;
    }();
    return strPath;
}

void BM_FillBackground(benchmark::State& state) {
    CDIB drawing;
    if (drawing.LoadBmpFile(ManyShapesDrawing()) != CDIB::loadOk)
        throw std::runtime_error("load failed");
    drawing.NormalizeMono();
    for (auto _ : state) {
        state.PauseTiming();
        CDIB image = drawing;
        state.ResumeTiming();
        const CDIB mask = image.FloodFillMask(0, 0, 0);
        if (mask.IsEmpty())
            throw std::runtime_error("no mask");
        image.PaintMask(0, &mask);
        benchmark::DoNotOptimize(image.GetBlock().data());
    }
}

void BM_ImageMagickFloodfill(benchmark::State& state) {
    const std::string strCommand =
        "convert " + DrawingPbm() + " -fill black -floodfill +0+0 white " + BenchScratch().File("filled.pbm");
    for (auto _ : state)
        Run(strCommand);
}

void BM_ImageMagickCopy(benchmark::State& state) {
    const std::string strCommand = "convert " + DrawingPbm() + " " + BenchScratch().File("copy.pbm");
    for (auto _ : state)
        Run(strCommand);
}

} // namespace

BENCHMARK(BM_ImageMagickFloodfill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageMagickCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillBackground)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
