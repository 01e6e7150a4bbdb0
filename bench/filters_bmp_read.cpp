// Reading an 8000 x 6000 24-bit bitmap through the filter dispatcher, in both row orders, against a
// plain read() of the same file and against ImageMagick's conversion of it to PPM.
#include "bench/DispatcherRead.h"
#include "filters/FilterFileInfo.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times several ways of getting through one large bitmap file. BitmapPath() writes it on first
// use, and every benchmark fetches the path before its loop starts. The dispatcher benchmarks
// differ only in the flag they hand to ReadThroughDispatcher(). SetBytes() credits each benchmark
// with the same amount of pixel data, so the plain read() gives the rate the others can be held
// against.
constexpr uint32_t kWidth = 8000;
constexpr uint32_t kHeight = 6000;
// 3 * 8000 is 24000 bytes, already a multiple of four, so the rows need no padding in a BMP file.
constexpr uint32_t kRowBytes = 3 * kWidth;
// 64 rows are 1,536,000 bytes; the plain read and the dispatcher use buffers of this same size.
constexpr uint32_t kRowsPerCall = 64;

// The bitmap, written once for the run through the filters themselves, bottom-up as usual.
const std::string& BitmapPath() {
    static const CTempDir dir;
    static const std::string strPath = [] {
        const std::string strFile = dir.File("large.bmp");
        FilterFileInfo info{};
        info.size = FLT_INFO_SIZE;
        info.flags = FLT_FLAG_WRITE | FLT_FLAG_BOTTOM_UP;
        // The record starts zeroed and at most size - 1 characters are copied, so the name stays
        // terminated.
        std::strncpy(info.fileName, strFile.c_str(), sizeof info.fileName - 1);
        info.bitsPerPixel = 24;
        info.width = kWidth;
        info.height = kHeight;
        FilterHandle h = FltOpenFile(&info);
        if (h == nullptr) {
            throw std::runtime_error("cannot create the bitmap");
        }
        std::vector<uint8_t> row(kRowBytes);
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t i = 0; i < kRowBytes; ++i) {
                // The value wraps at 256: byte 100 of row 0 is 700 % 256 = 188, and the same byte
                // of row 1 is 189.
                row[i] = static_cast<uint8_t>(i * 7 + y);
            }
            int32_t nDone = 0;
            FltWriteFile(h, row.data(), 1, &nDone);
        }
        // The result of closing is checked too, so a file that could not be completed stops the
        // run before it is measured.
        if (FltCloseFile(h, 1) != FLT_OK) {
            throw std::runtime_error("cannot finish the bitmap");
        }
        return strFile;
    }();
    return strPath;
}

void SetBytes(benchmark::State& state) {
    // Counts pixel bytes only, 24000 * 6000 = 144,000,000 an iteration, without the file's header.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRowBytes * kHeight);
}

void BM_PlainRead(benchmark::State& state) {
    std::vector<uint8_t> buffer(size_t{kRowBytes} * kRowsPerCall);
    const std::string& strPath = BitmapPath(); // made once, outside the timing
    for (auto _ : state) {
        const int fd = open(strPath.c_str(), O_RDONLY);
        // read() gives 0 at the end of the file and -1 on an error, and either ends the loop.
        while (read(fd, buffer.data(), buffer.size()) > 0) {
            benchmark::DoNotOptimize(buffer.data());
        }
        close(fd);
    }
    SetBytes(state);
}

void ReadThroughDispatcher(benchmark::State& state, uint32_t nFlags) {
    std::vector<uint8_t> rows(size_t{kRowBytes} * kRowsPerCall);
    const std::string& strPath = BitmapPath(); // made once, outside the timing
    for (auto _ : state) {
        // The record is built anew for each pass, so nothing a previous read may have left in it
        // carries over.
        FilterFileInfo info{};
        info.size = FLT_INFO_SIZE;
        info.flags = nFlags;
        std::strncpy(info.fileName, strPath.c_str(), sizeof info.fileName - 1);
        ReadPageThroughDispatcher(info, rows, kRowsPerCall);
    }
    SetBytes(state);
}

void BM_DispatcherTopRowFirst(benchmark::State& state) {
    ReadThroughDispatcher(state, 0);
}

void BM_DispatcherBottomRowFirst(benchmark::State& state) {
    ReadThroughDispatcher(state, FLT_FLAG_BOTTOM_UP);
}

void BM_ConvertToPpm(benchmark::State& state) {
    const std::string& strPath = BitmapPath(); // made once, outside the timing
    // The quotes keep the path one shell word. The time measured includes starting the shell and
    // the converter.
    const std::string strCommand = "convert '" + strPath + "' ppm:- 2>/dev/null";
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        FILE* pPipe = popen(strCommand.c_str(), "r");
        // The output has to be drained to its end, or the converter would block on a full pipe.
        while (std::fread(buffer.data(), 1, buffer.size(), pPipe) > 0) {
        }
        pclose(pPipe);
    }
    SetBytes(state);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatcherTopRowFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatcherBottomRowFirst)->Unit(benchmark::kMillisecond);
// The count is fixed at three instead of being chosen by the library from the running time.
BENCHMARK(BM_ConvertToPpm)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
