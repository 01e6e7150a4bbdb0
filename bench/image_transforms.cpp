// A quarter turn, a halving and a 3-degree turn of a 6000 x 4000 colour image, each from a raw file
// to a raw file, against ImageMagick's convert doing the same on the same file; ours also with the
// cells in compressed temporary files, the 3-degree turn also of the same pixels in grey and 1 bit.
#include "platform/tests/TempDir.h"
#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "raster/MonoImage.h"
#include "raster/TileStoreOptions.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Times whole runs from file to file: each round loads the raw picture, transforms it and saves
// the result, as a run of convert also does. RawFile makes the shared input on first use,
// LoadImage brings its rows to the wanted pixel kind and SaveImage writes the result; RunConvert
// starts convert on the same input. The tile-store options are global and stay set from one
// benchmark to the next, so each of ours sets them before its first load.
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
                // The last term adds a ripple of 0 to 7 from pixel to pixel, so that the picture
                // is not entirely smooth.
                row[size_t(x) * 3 + 2] = char((x + y) / 40 + ((x * 7 + y * 13) & 7));
            }
            out.write(row.data(), std::streamsize(row.size()));
        }
        return path;
    }();
    return strPath;
}

std::unique_ptr<CRasterImage> NewImage(CRasterImage::PixelKind kind) {
    // Four bytes per entry, the fourth left at 0. In grey, entry 5 fills bytes 20 to 23 with 5, 5,
    // 5, 0; in 1 bit, entry 0 becomes white and entry 1 stays black, which is why ConvertRow sets
    // a bit for ink. Colour images get the table all zero.
    std::vector<uint8_t> palette(256 * 4, 0);
    std::unique_ptr<CRasterImage> pImage;
    if (kind == CRasterImage::pixelColor) {
        pImage = std::make_unique<CColorImage>();
    } else if (kind == CRasterImage::pixelGray) {
        pImage = std::make_unique<CGrayImage>();
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = i % 4 == 3 ? 0 : uint8_t(i / 4);
    } else {
        pImage = std::make_unique<CMonoImage>();
        std::fill_n(palette.begin(), 3, uint8_t(255)); // white paper, black ink
    }
    if (!pImage->Create(kWidth, kHeight, palette.data(), 0, false, false, 0, false, 0))
        throw std::runtime_error("create failed");
    return pImage;
}

// The raw colour rows as they are, as the mean of their channels, or as ink where that is dark.
void ConvertRow(uint8_t* pDst, const uint8_t* pSrc, CRasterImage::PixelKind kind) {
    if (kind == CRasterImage::pixelColor) {
        std::copy_n(pSrc, size_t(kWidth) * 3, pDst);
        return;
    }
    // In 1 bit the leftmost pixel is the highest bit: x = 10 falls in byte 1 under the mask 0x80
    // >> 2 = 0x20. Light pixels must clear their bit, not just skip it, because LoadImage reuses
    // its buffer and the bit may still be set from an earlier block.
    for (int32_t x = 0; x < kWidth; ++x) {
        const auto nGrey = uint8_t((pSrc[3 * x] + pSrc[3 * x + 1] + pSrc[3 * x + 2]) / 3);
        if (kind == CRasterImage::pixelGray)
            pDst[x] = nGrey;
        else if (nGrey < 128)
            pDst[x / 8] = uint8_t(pDst[x / 8] | 0x80 >> (x % 8));
        else
            pDst[x / 8] = uint8_t(pDst[x / 8] & ~(0x80 >> (x % 8)));
    }
}

std::unique_ptr<CRasterImage> LoadImage(CRasterImage::PixelKind kind = CRasterImage::pixelColor) {
    auto pImage = NewImage(kind);
    std::ifstream in(RawFile(), std::ios::binary);
    const size_t nStride = size_t(pImage->RowStride());
    std::vector<uint8_t> raw(size_t(kWidth) * 3);
    std::vector<uint8_t> block(nStride * 512);
    for (int32_t y = 0; y < kHeight; y += 512) {
        // 4000 rows make seven full blocks of 512 and a last one of 416. The file's next row goes
        // to slot n - 1, so a short block still fills the buffer from its start.
        const int32_t n = std::min(512, kHeight - y);
        // Bitmap order: the lowest row of the block first in memory.
        for (int32_t i = n - 1; i >= 0; --i) {
            in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()));
            ConvertRow(&block[size_t(i) * nStride], raw.data(), kind);
        }
        pImage->AppendRows(block.data(), n);
    }
    // Called once, after the last block and before the image is handed on.
    pImage->EndPutRows(true);
    return pImage;
}

void SaveImage(CRasterImage& image) {
    std::ofstream out(Scratch().File("out.raw"), std::ios::binary);
    // The buffer holds a full stride, but only RowBytes of it are written, so that rows follow
    // each other in the file without padding.
    std::vector<char> row(size_t(image.RowStride()));
    image.BeginRead(0, 0);
    for (int32_t y = 0; y < image.Height(); ++y) {
        image.ReadRows(reinterpret_cast<uint8_t*>(row.data()), 1);
        out.write(row.data(), std::streamsize(image.RowBytes()));
    }
    image.EndPutRows(true);
}

void SetOptions(benchmark::State& state) {
    // Argument 1 keeps the cells in compressed temporary files, 0 in memory. The folder is set
    // either way.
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

// Arguments: the kind (0 plain, 1 smooth), 1, 8 or 24 bits.
void BM_OurTurnBy3Degrees(benchmark::State& state) {
    // The first argument here chooses smoothing, so SetOptions cannot be used; the reset also
    // drops what an earlier benchmark left behind.
    CTileStoreOptions::Get().m_nOptions = 0; // cells in memory
    const auto kind = state.range(1) == 1   ? CRasterImage::pixelMono
                      : state.range(1) == 8 ? CRasterImage::pixelGray
                                            : CRasterImage::pixelColor;
    for (auto _ : state) {
        auto pImage = LoadImage(kind);
        auto pTurned = pImage->Rotate(3, state.range(0) != 0);
        SaveImage(*pTurned);
    }
}

void RunConvert(const std::string& strOperation, bool bOneThread = true) {
    // Raw data has no header, so size and depth must stand before the input name. The file holds
    // blue first although it is read as rgb; the output is written in the same order, so the swap
    // has no effect on the geometry.
    const std::string strCommand = std::string("convert ") + (bOneThread ? "-limit thread 1 " : "") +
                                   "-size 6000x4000 -depth 8 rgb:'" + RawFile() + "' " + strOperation +
                                   " rgb:'" + Scratch().File("magick.rgb") + "'";
    if (std::system(strCommand.c_str()) != 0)
        throw std::runtime_error("convert failed");
}

void BM_MagickQuarterTurn(benchmark::State& state) {
    // Makes the input before the timing if no other benchmark has done so yet.
    RawFile();
    for (auto _ : state)
        RunConvert("-rotate 90");
}

// The exclamation mark forces exactly 3000 x 2000 whatever the proportions, and -sample picks
// pixels without blending them.
void BM_MagickHalving(benchmark::State& state) {
    RawFile();
    for (auto _ : state)
        RunConvert("-sample 3000x2000!");
}

// Argument: 1 on one thread, 0 on all.
void BM_MagickTurnBy3Degrees(benchmark::State& state) {
    RawFile();
    // convert turns clockwise for positive angles, so -3 is a turn to the left.
    for (auto _ : state)
        RunConvert("-rotate -3", state.range(0) != 0);
}

} // namespace

// The number of rounds is fixed at three, since each one is a whole run with files. Compare the
// elapsed times, not the CPU column: convert's work is done in a child process and does not show
// there.
BENCHMARK(BM_OurQuarterTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickQuarterTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurHalving)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickHalving)->Unit(benchmark::kMillisecond)->Iterations(3);
// Each pair gives smoothing first and bits second, in the order in which the benchmark reads them;
// 1 bit is measured only without smoothing.
BENCHMARK(BM_OurTurnBy3Degrees)
    ->ArgNames({"smooth", "bits"})
    ->Args({0, 24})
    ->Args({1, 24})
    ->Args({0, 8})
    ->Args({1, 8})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_MagickTurnBy3Degrees)
    ->ArgName("oneThread")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_MAIN();
