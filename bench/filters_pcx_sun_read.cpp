// Reading an 8000 x 6000 24-bit PCX file, a stored 24-bit Sun raster file and a byte-encoded 8-bit Sun
// raster file, all made by netpbm, through the filter dispatcher, each against netpbm's own reader of
// the same file (output discarded).
#include "bench/DispatcherRead.h"
#include "filters/FilterFileInfo.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Compares the dispatcher with external command-line readers on three files derived from one
// generated picture. The Files constructor writes the picture as a PPM file and has the netpbm
// tools convert it; TheFiles() builds that object once and shares it. Each benchmark names its
// file, which forces the files into existence, and then enters one of two timing loops:
// ReadThroughDispatcher() in this process, or ReadThroughTool(), which starts a shell command per
// iteration.
constexpr uint32_t kWidth = 8000;
constexpr uint32_t kHeight = 6000;

// Serves both the making of the files and the timed tool runs; a non-zero exit status becomes an
// exception that carries the command.
void Run(const std::string& strCommand) {
    if (std::system(strCommand.c_str()) != 0) {
        throw std::runtime_error("failed: " + strCommand);
    }
}

// A picture with smooth areas and detail, in the three files, made once for the run.
struct Files {
    Files() {
        const std::string strPpm = dir.File("source.ppm");
        FILE* pFile = std::fopen(strPpm.c_str(), "wb");
        // The binary PPM header is text: the magic, the size, the largest sample value and one
        // line break, after which the samples follow directly.
        std::fprintf(pFile, "P6\n%u %u\n255\n", kWidth, kHeight);
        std::vector<unsigned char> row(3 * kWidth);
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                // Red is a slow diagonal ramp that wraps at 256: the last pixel has 199 + 199 =
                // 398, stored as 142.
                row[3 * x] = static_cast<unsigned char>(x / 40 + y / 30);
                // Green alternates in bands eight pixels wide: x from 0 to 7 is a flat 200, x from
                // 8 to 15 varies with x * y.
                row[3 * x + 1] = static_cast<unsigned char>((x / 8) % 2 == 0 ? 200 : (x * y) % 256);
                row[3 * x + 2] = static_cast<unsigned char>(y / 24);
            }
            std::fwrite(row.data(), 1, row.size(), pFile);
        }
        std::fclose(pFile);
        Run("ppmtopcx -24bit '" + strPpm + "' > '" + strPcx + "' 2>/dev/null");
        // The -standard option makes pnmtorast store the rows unencoded; without it, as in the
        // next command, it run-length encodes them.
        Run("pnmtorast -standard '" + strPpm + "' > '" + strSunRaw + "' 2>/dev/null");
        Run("ppmtopgm '" + strPpm + "' | pnmtorast > '" + strSunCoded + "' 2>/dev/null");
    }

    // The directory must stay declared before the paths: members are initialized in order of
    // declaration, and the paths call dir.File(). They are all ready when the constructor body
    // runs.
    CTempDir dir;
    std::string strPcx = dir.File("large.pcx");
    std::string strSunRaw = dir.File("raw.ras");
    std::string strSunCoded = dir.File("coded.ras");
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

void ReadThroughDispatcher(benchmark::State& state, const std::string& strPath, int16_t nTypeCode) {
    // Sized for 64 rows of 24 bits, 1,536,000 bytes; the 8-bit file needs only a third of that.
    std::vector<uint8_t> rows(size_t{3} * kWidth * 64);
    for (auto _ : state) {
        FilterFileInfo info{};
        info.size = FLT_INFO_SIZE;
        info.typeCode = nTypeCode;
        info.page = 1;
        std::strncpy(info.fileName, strPath.c_str(), sizeof info.fileName - 1);
        ReadPageThroughDispatcher(info, rows, 64);
    }
}

// The time includes starting the shell and the tool. No pixel or byte count is set in either loop,
// so the results are compared by time per iteration.
void ReadThroughTool(benchmark::State& state, const std::string& strCommand) {
    for (auto _ : state) {
        Run(strCommand + " > /dev/null 2>&1");
    }
}

// TheFiles() is evaluated as an argument, before the timing loop is entered, so making the files
// is not measured.
void BM_DispatcherPcx24(benchmark::State& state) {
    ReadThroughDispatcher(state, TheFiles().strPcx, FLT_TYPE_PCX);
}
void BM_PcxToPpm(benchmark::State& state) {
    ReadThroughTool(state, "pcxtoppm '" + TheFiles().strPcx + "'");
}
void BM_DispatcherSunRaw24(benchmark::State& state) {
    ReadThroughDispatcher(state, TheFiles().strSunRaw, FLT_TYPE_SUN);
}
void BM_RastToPnmRaw24(benchmark::State& state) {
    ReadThroughTool(state, "rasttopnm '" + TheFiles().strSunRaw + "'");
}
// The same type code is passed for the stored and the encoded Sun file; the record does not tell
// them apart.
void BM_DispatcherSunCoded8(benchmark::State& state) {
    ReadThroughDispatcher(state, TheFiles().strSunCoded, FLT_TYPE_SUN);
}
void BM_RastToPnmCoded8(benchmark::State& state) {
    ReadThroughTool(state, "rasttopnm '" + TheFiles().strSunCoded + "'");
}

BENCHMARK(BM_DispatcherPcx24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcxToPpm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatcherSunRaw24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RastToPnmRaw24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatcherSunCoded8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RastToPnmCoded8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
