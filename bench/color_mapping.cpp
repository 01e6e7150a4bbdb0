// The reduction of a 6000 x 4000 colour image to 256 colours, read from a raw file and written as
// indices, against ImageMagick's convert reducing the same file without dithering; and the palette
// analyser's build of a general 256-colour palette.
#include "platform/tests/TempDir.h"
#include "raster/ColorImage.h"
#include "raster/PaletteAnalyser.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The source is 6000 x 4000 x 3 = 72,000,000 bytes. The convert command below repeats the size as
// text, so the two must change together.
constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

const CTempDir& Folder() {
    static const CTempDir dir;
    return dir;
}

// Smooth colour waves with a little grain, as red-green-blue rows from the top.
const std::string& SourceFile() {
    // The lambda runs on the first call alone, and later calls return the stored path. The fixed
    // seed gives the same grain on each run.
    static const std::string strPath = [] {
        const std::string path = Folder().File("waves.rgb");
        std::ofstream out(path, std::ios::binary);
        std::vector<char> row(size_t(kWidth) * 3);
        std::mt19937 rng(3);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const int nGrain = int(rng() % 9) - 4;
                // The waves span 7 to 247 and the grain adds -4 to 4, so the values stay within 3
                // to 251. The clamp matters once the amplitude or the grain grows.
                row[size_t(x) * 3] =
                    char(std::clamp(int(127 + 120 * std::sin(x / 700.0 + y / 1300.0)) + nGrain, 0, 255));
                row[size_t(x) * 3 + 1] =
                    char(std::clamp(int(127 + 120 * std::cos(y / 500.0)) + nGrain, 0, 255));
                row[size_t(x) * 3 + 2] =
                    char(std::clamp(int(127 + 120 * std::sin((x + y) / 900.0)) + nGrain, 0, 255));
            }
            out.write(row.data(), std::streamsize(row.size()));
        }
        // The stream's destructor flushes and closes the file as the lambda returns, before a
        // caller can open it.
        return path;
    }();
    return strPath;
}

void BM_OurReduction(benchmark::State& state) {
    // Makes the file before the loop, so that its creation is not timed.
    SourceFile();
    for (auto _ : state) {
        CColorImage image;
        if (!image.Create(kWidth, kHeight, nullptr, 0, false, false, 0, false, 0))
            throw std::runtime_error("create failed");
        // Reading the source and writing the result are inside the timing, because convert does
        // both as well.
        std::ifstream in(SourceFile(), std::ios::binary);
        std::vector<char> rgb(size_t(kWidth) * 3);
        // Sized by the image's stride, which may exceed the 18,000 colour bytes of a row; bytes
        // past those stay zero.
        std::vector<uint8_t> bgr(size_t(image.RowStride()));
        for (int32_t y = 0; y < kHeight; ++y) {
            in.read(rgb.data(), std::streamsize(rgb.size()));
            for (size_t i = 0; i < rgb.size(); i += 3) {
                // The file holds red, green, blue and the image takes blue, green, red, so the
                // outer two bytes change places.
                bgr[i] = uint8_t(rgb[i + 2]);
                bgr[i + 1] = uint8_t(rgb[i + 1]);
                bgr[i + 2] = uint8_t(rgb[i]);
            }
            image.AppendRows(bgr.data(), 1);
        }
        // Ends the row input before the conversion uses the image.
        image.EndPutRows(true);
        auto pPalette = image.ConvertToPalette();
        std::ofstream out(Folder().File("ours.idx"), std::ios::binary);
        std::vector<uint8_t> indices(size_t(pPalette->RowStride()));
        pPalette->BeginRead(0, 0);
        for (int32_t y = 0; y < kHeight; ++y) {
            pPalette->ReadRows(indices.data(), 1);
            // Writes kWidth bytes, one index per pixel, and leaves out any padding of the stride.
            // The file comes to 24,000,000 bytes and holds no palette.
            out.write(reinterpret_cast<const char*>(indices.data()), kWidth);
        }
        pPalette->EndPutRows(true);
    }
}

void BM_MagickReduction(benchmark::State& state) {
    // One thread keeps the comparison to a single core. The dither setting stands before -colors
    // because ImageMagick applies settings to the operators that follow them.
    const std::string strCommand = "convert -limit thread 1 -size 6000x4000 -depth 8 rgb:'" + SourceFile() +
                                   "' -dither None -colors 256 rgb:'" + Folder().File("magick.rgb") + "'";
    for (auto _ : state)
        if (std::system(strCommand.c_str()) != 0)
            throw std::runtime_error("convert failed");
}

void BM_AnalyserBuildOfAGeneralPalette(benchmark::State& state) {
    std::mt19937 rng(11);
    // Four bytes per colour, the fourth kept at zero. The fixed seed makes each run build the same
    // palette.
    std::vector<uint8_t> quads(256 * 4, 0);
    for (size_t i = 0; i < quads.size(); ++i)
        quads[i] = i % 4 == 3 ? 0 : uint8_t(rng());
    for (auto _ : state) {
        CPaletteAnalyser analyser;
        analyser.SetPalette(1, 1, 3, 256, quads.data());
        analyser.Build(1);
        // Stops the run if the analyser chose another method, since the time would then belong to
        // a different path.
        if (analyser.Method() != 1)
            throw std::runtime_error("not a general palette");
        benchmark::DoNotOptimize(analyser.CreateColorMap());
    }
}

} // namespace

BENCHMARK(BM_OurReduction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickReduction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnalyserBuildOfAGeneralPalette)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
