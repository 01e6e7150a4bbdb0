// The image import library's decoders on large files, each against an outside reader in the same
// run: GIF and LZW TIFF against Pillow's open and load (timed inside Pillow), JPEG against djpeg
// with its output discarded. One fixed-seed picture serves all three files.
#include "filters/vexload/VexLoad.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Fixture makes the picture and the files derived from it in one scratch folder on its first call,
// and afterwards only forms paths. Each benchmark asks for its path before its loop, so making the
// files is not timed. Ours calls a decoder in this process, whereas Pillow and Djpeg start a child
// for each iteration.
const CTempDir& Scratch() {
    static const CTempDir dir;
    return dir;
}

void Run(const std::string& strCommand) {
    // A command that can't be started and one that exits with an error both give a non-zero
    // result.
    if (std::system(strCommand.c_str()) != 0)
        throw std::runtime_error("failed: " + strCommand);
}

const std::string& Fixture(const std::string& strName) {
    // The static's initialiser runs once for all names. If a command throws, bMade stays
    // uninitialised and the next call starts again from the first command.
    static const bool bMade = [] {
        const std::string strPicture = Scratch().File("picture.ppm");
        // The fixed seed keeps the picture the same from run to run. The "!" forces the exact size
        // whatever the aspect ratio, which matters for the GIF, as it squeezes 6000x4000 into
        // 4000x4000.
        Run("convert -seed 7 -size 600x400 plasma:fractal -resize 6000x4000! -depth 8 " + strPicture);
        Run("convert " + strPicture + " -resize 4000x4000! -colors 256 " + Scratch().File("big.gif"));
        Run("convert " + strPicture + " -compress none " + Scratch().File("plain.tif"));
        // tiffcp rewrites the uncompressed TIFF with LZW and predictor 2, which stores differences
        // between neighbouring pixels, so the decoder has to undo both.
        Run("tiffcp -c lzw:2 " + Scratch().File("plain.tif") + " " + Scratch().File("big.tif"));
        Run("cjpeg -quality 90 -sample 2x2 -outfile " + Scratch().File("big.jpg") + " " + strPicture);
        return true;
    }();
    (void)bMade;
    // Each call overwrites this one string, so a caller must copy or use the result before the
    // next call: a reference kept from "big.gif" would read "big.tif" after that is asked for.
    static std::string strPath;
    strPath = Scratch().File(strName);
    return strPath;
}

void Ours(benchmark::State& state, int (*pfnLoad)(const char*, DibBlock*), const std::string& strName) {
    const std::string strPath = Fixture(strName);
    for (auto _ : state) {
        DibBlock block{nullptr, 0};
        if (pfnLoad(strPath.c_str(), &block) != VEXLOAD_OK)
            throw std::runtime_error("load failed");
        // The decoder hands over the block's memory, and it must go back through free in each
        // iteration, or a whole decoded picture would be left behind every time.
        std::free(block.pData);
    }
}

// Pillow times its own open and load; the child's start is left out.
void Pillow(benchmark::State& state, const std::string& strName) {
    const std::string strPath = Fixture(strName);
    const std::string strCommand =
        "/usr/bin/python3 -c \"import time; from PIL import Image; t = time.perf_counter(); "
        "Image.open('" +
        strPath + "').load(); print(time.perf_counter() - t)\"";
    for (auto _ : state) {
        std::FILE* pPipe = ::popen(strCommand.c_str(), "r");
        double nSeconds = -1;
        // pclose comes last, once the number has been read; it waits for the child and returns its
        // status, so a late failure in Python counts too.
        if (!pPipe || std::fscanf(pPipe, "%lf", &nSeconds) != 1 || ::pclose(pPipe) != 0)
            throw std::runtime_error("Pillow failed");
        // This value counts only because the Pillow benchmarks are registered with UseManualTime.
        state.SetIterationTime(nSeconds);
    }
}

void Djpeg(benchmark::State& state) {
    const std::string strCommand = "djpeg -outfile /dev/null " + Fixture("big.jpg");
    for (auto _ : state)
        Run(strCommand);
}

} // namespace

BENCHMARK_CAPTURE(Pillow, Gif, std::string("big.gif"))->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(Ours, Gif, LoadGIF, std::string("big.gif"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Pillow, Tiff, std::string("big.tif"))->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(Ours, Tiff, LoadTIFF, std::string("big.tif"))->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is needed here, since the child's work doesn't appear in this process's own CPU time.
BENCHMARK(Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Ours, Jpeg, LoadJPEG, std::string("big.jpg"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
