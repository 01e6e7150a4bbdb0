// Writing and reading 100 MB of tagged doubles (field header + value) through CDocFile, against
// stdio's own buffered fwrite/fread of the same bytes, field by field.
#include "model/DocFile.h"
#include "model/FieldType.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

constexpr size_t kFieldBytes = 4 + 8;
// The division rounds down: 104,857,600 / 12 gives 8,738,133 fields, 4 bytes short of 100 MiB.
constexpr size_t kFields = (100u << 20) / kFieldBytes;
constexpr uint16_t kTag = 0x40C;
// The tag goes low byte first, so 0x40C becomes 0x0C, 0x04, followed by the type and the count. It
// must match what CDocFile writes, because the readers share one file.
constexpr uint8_t kHeader[4] = {static_cast<uint8_t>(kTag), static_cast<uint8_t>(kTag >> 8), ftDouble, 1};

// A scratch folder for the run, removed at exit.
const std::string& ScratchPath() {
    static const CTempDir dir;
    static const std::string strPath = dir.File("fields.bin");
    return strPath;
}

double ValueAt(size_t i) {
    // Quarters are exact in a double, so no rounding enters: field 3 holds 0.75.
    return static_cast<double>(i) * 0.25;
}

void SetBytes(benchmark::State& state) {
    // Counts headers as well as values, so the rates of all four benchmarks compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFields * kFieldBytes));
}

void BM_DocFileWrite(benchmark::State& state) {
    for (auto _ : state) {
        CDocFile file;
        if (!file.Open(ScratchPath(), CDocFile::modeCreate | CDocFile::modeWrite))
            throw std::runtime_error("open failed");
        for (size_t i = 0; i < kFields; ++i) {
            file.WriteTag(kTag, ftDouble, 1);
            file.WriteDouble(ValueAt(i));
        }
        // Closing is inside the timing, as fclose is in the stdio run, so bytes still buffered are
        // paid for on both sides.
        file.Close();
    }
    SetBytes(state);
}

void BM_StdioWrite(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* pFile = std::fopen(ScratchPath().c_str(), "wb");
        if (!pFile)
            throw std::runtime_error("fopen failed");
        for (size_t i = 0; i < kFields; ++i) {
            const double v = ValueAt(i); // the host is little-endian, as the file is
            std::fwrite(kHeader, sizeof kHeader, 1, pFile);
            std::fwrite(&v, sizeof v, 1, pFile);
        }
        std::fclose(pFile);
    }
    SetBytes(state);
}

void BM_DocFileRead(benchmark::State& state) {
    for (auto _ : state) {
        CDocFile file;
        if (!file.Open(ScratchPath(), CDocFile::modeRead))
            throw std::runtime_error("open failed");
        double sum = 0;
        for (size_t i = 0; i < kFields; ++i) {
            uint16_t tag;
            uint8_t type, count;
            double v;
            file.ReadTag(tag, type, count);
            file.ReadDouble(v);
            // Adding the tag as well as the value makes the header's result used, so neither read
            // can be dropped as dead work.
            sum += v + tag;
        }
        benchmark::DoNotOptimize(sum);
        file.Close();
    }
    SetBytes(state);
}

void BM_StdioRead(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* pFile = std::fopen(ScratchPath().c_str(), "rb");
        if (!pFile)
            throw std::runtime_error("fopen failed");
        double sum = 0;
        for (size_t i = 0; i < kFields; ++i) {
            uint8_t header[4];
            double v;
            // Two reads per field mirror the tag and value calls of CDocFile. A file that ends
            // early throws instead of giving a time for less data.
            if (std::fread(header, sizeof header, 1, pFile) != 1 || std::fread(&v, sizeof v, 1, pFile) != 1)
                throw std::runtime_error("short read");
            // Rebuilds the tag from its low and high bytes, 0x0C | 0x04 << 8 = 0x40C, so this sum
            // matches the one in BM_DocFileRead.
            sum += v + (header[0] | header[1] << 8);
        }
        benchmark::DoNotOptimize(sum);
        std::fclose(pFile);
    }
    SetBytes(state);
}

// The writers run first, so the readers find the file in place.
BENCHMARK(BM_DocFileWrite)->Unit(benchmark::kMillisecond);
// Both writers use the same path, so this one replaces the file before it and the two readers
// below read what stdio wrote. Running a reader alone finds no file in the new scratch folder and
// throws.
BENCHMARK(BM_StdioWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
