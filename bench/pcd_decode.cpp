// Reading the Base picture of a Photo CD file into a packed bitmap, against ImageMagick's reading of
// the same file to raw RGB in the same run (its start included).
#include "platform/tests/TempDir.h"
#include "tracer/Pcd.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

void Run(const std::string& strCommand) {
    if (std::system(strCommand.c_str()) != 0)
        throw std::runtime_error("failed: " + strCommand);
}

const std::string& Picture() {
    static const CTempDir dir;
    static const std::string strPath = [] {
        const std::string strPcd = dir.File("picture.pcd");
        Run("convert -seed 7 -size 768x512 plasma:fractal " + strPcd);
        return strPcd;
    }();
    return strPath;
}

void BM_BaseDecode(benchmark::State& state) {
    const std::string& strPath = Picture();
    for (auto _ : state) {
        std::vector<uint8_t> image;
        if (CPCD::Load(strPath, CPCD::kBaseResolution, CPCD::kFormat24Bit, image) != CPCD::ok)
            throw std::runtime_error("load failed");
        benchmark::DoNotOptimize(image.data());
    }
}

void BM_ImageMagickRgb(benchmark::State& state) {
    const std::string strCommand = "convert " + Picture() + " rgb:- > /dev/null";
    for (auto _ : state)
        Run(strCommand);
}

} // namespace

BENCHMARK(BM_ImageMagickRgb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaseDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
