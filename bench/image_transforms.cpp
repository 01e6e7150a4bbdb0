// A quarter turn and a halving of a 6000 x 4000 colour image, each from a raw file to a raw file,
// against ImageMagick's convert doing the same on the same file; ours also with the cells in
// compressed temporary files.
#include "platform/tests/TempDir.h"
#include "raster/ColorImage.h"
#include "raster/TileStoreOptions.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

const CTempDir& Scratch() {
    static const CTempDir dir;
    return dir;
}

// Photo-like shading, written once as blue-green-red rows from the top.
const std::string& RawFile() {
    static const std::string strPath = [] {
        const std::string path = Scratch().File("in.bgr");
        std::ofstream out(path, std::ios::binary);
        std::vector<char> row(size_t(kWidth) * 3);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                row[size_t(x) * 3] = char(x / 24);
                row[size_t(x) * 3 + 1] = char(y / 16);
                row[size_t(x) * 3 + 2] = char((x + y) / 40 + ((x * 7 + y * 13) & 7));
            }
            out.write(row.data(), std::streamsize(row.size()));
        }
        return path;
    }();
    return strPath;
}

std::unique_ptr<CRasterImage> LoadImage() {
    auto pImage = std::make_unique<CColorImage>();
    if (!pImage->Create(kWidth, kHeight, nullptr, 0, false, false, 0, false, 0))
        throw std::runtime_error("create failed");
    std::ifstream in(RawFile(), std::ios::binary);
    const size_t nRowBytes = size_t(kWidth) * 3;
    std::vector<char> block(size_t(pImage->RowStride()) * 512);
    for (int32_t y = 0; y < kHeight; y += 512) {
        const int32_t n = std::min(512, kHeight - y);
        // Bitmap order: the lowest row of the block first in memory.
        for (int32_t i = n - 1; i >= 0; --i)
            in.read(&block[size_t(i) * size_t(pImage->RowStride())], std::streamsize(nRowBytes));
        pImage->AppendRows(reinterpret_cast<uint8_t*>(block.data()), n);
    }
    pImage->EndPutRows(true);
    return pImage;
}

void SaveImage(CRasterImage& image) {
    std::ofstream out(Scratch().File("out.bgr"), std::ios::binary);
    std::vector<char> row(size_t(image.RowStride()));
    image.BeginRead(0, 0);
    for (int32_t y = 0; y < image.Height(); ++y) {
        image.ReadRows(reinterpret_cast<uint8_t*>(row.data()), 1);
        out.write(row.data(), std::streamsize(size_t(image.Width()) * 3));
    }
    image.EndPutRows(true);
}

void SetOptions(benchmark::State& state) {
    CTileStoreOptions::Get().m_nOptions =
        state.range(0) ? CTileStoreOptions::kTempFiles | CTileStoreOptions::kCompress : 0;
    CTileStoreOptions::Get().m_strFolder = Scratch().Path().string();
}

void BM_OurQuarterTurn(benchmark::State& state) {
    SetOptions(state);
    for (auto _ : state) {
        auto pImage = LoadImage();
        pImage->RotateQuarter(270); // clockwise, as convert's -rotate 90
        SaveImage(*pImage);
    }
}

void BM_OurHalving(benchmark::State& state) {
    SetOptions(state);
    for (auto _ : state) {
        auto pImage = LoadImage();
        auto pHalf = pImage->ScaleTo(kWidth / 2, kHeight / 2);
        SaveImage(*pHalf);
    }
}

void RunConvert(const std::string& strOperation) {
    const std::string strCommand = "convert -limit thread 1 -size 6000x4000 -depth 8 rgb:'" + RawFile() +
                                   "' " + strOperation + " rgb:'" + Scratch().File("magick.rgb") + "'";
    if (std::system(strCommand.c_str()) != 0)
        throw std::runtime_error("convert failed");
}

void BM_MagickQuarterTurn(benchmark::State& state) {
    RawFile();
    for (auto _ : state)
        RunConvert("-rotate 90");
}

void BM_MagickHalving(benchmark::State& state) {
    RawFile();
    for (auto _ : state)
        RunConvert("-sample 3000x2000!");
}

} // namespace

BENCHMARK(BM_OurQuarterTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickQuarterTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurHalving)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickHalving)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
