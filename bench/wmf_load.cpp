// Loading a Windows metafile of 100,000 records (pens, selections, polylines, polygons) into an
// enhanced picture, against one scan of its record heads, of the bytes in memory and of the file.
#include "exchange/metafile/MetaFileDC.h"
#include "platform/WholeFile.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

constexpr int kRecords = 100000;

void Put16(std::string& out, int v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<int>(v & 0xFFFF));
    Put16(out, static_cast<int>(v >> 16));
}

// The size field counts 16-bit words, its own two and the function number included, so
// SELECTOBJECT with one parameter states 4.
void Record(std::string& out, int nFunction, std::initializer_list<int> words) {
    Put32(out, static_cast<uint32_t>(3 + words.size()));
    Put16(out, nFunction);
    for (const int w : words)
        Put16(out, w);
}

const CTempDir& Scratch() {
    static const CTempDir dir;
    return dir;
}

// The file, and its bytes for the plain scan.
const std::string& Wmf() {
    // Built on the first call, which also writes the file; the benchmarks that open bench.wmf
    // therefore call Wmf() before their loops, outside the timing.
    static const std::string bytes = [] {
        std::string body;
        int n = 0;
        // A turn adds four records, so 25,000 turns reach kRecords; a count not divisible by four
        // would be rounded up.
        for (int i = 0; n < kRecords; ++i, n += 4) {
            Record(body, 0x02FA, {0, 1 + i % 3, 0, 0x00F9, 0x00FA}); // CREATEPENINDIRECT
            Record(body, 0x012D, {0});                               // SELECTOBJECT
            Record(body, i % 2 ? 0x0325 : 0x0324, {3, i % 500, 0, i % 500 + 9, 4, i % 500, 8});
            // Deleting the pen frees slot 0 for the next turn's pen, so one object in the header
            // is enough.
            Record(body, 0x01F0, {0}); // DELETEOBJECT
        }
        Put32(body, 3);
        Put16(body, 0);
        std::string out;
        for (const int w : {1, 9, 0x300})
            Put16(out, w);
        // The length in 16-bit words, header included: a turn adds 8 + 4 + 10 + 4 = 26 words, so
        // 650,000 for all turns, 3 for the end record and 9 for the header give 650,012.
        Put32(out, static_cast<uint32_t>((18 + body.size()) / 2));
        Put16(out, 1);
        Put32(out, 16);
        Put16(out, 0);
        out += body;
        std::ofstream(Scratch().File("bench.wmf"), std::ios::binary) << out;
        return out;
    }();
    return bytes;
}

// Hops from size field to size field without reading parameters. The end record counts too, so the
// generated bytes give 100,001.
size_t CountRecordHeads(const std::string& bytes) {
    size_t nRecords = 0;
    for (size_t nAt = 18; nAt + 6 <= bytes.size();) {
        // char may be signed: without the uint8_t casts a byte of 0x80 or more would spread sign
        // bits over the higher bytes.
        const uint32_t nWords = static_cast<uint8_t>(bytes[nAt]) | static_cast<uint8_t>(bytes[nAt + 1]) << 8 |
                                static_cast<uint8_t>(bytes[nAt + 2]) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(bytes[nAt + 3])) << 24;
        // No record is shorter than its three-word head, and a size of 0 would keep nAt in place
        // for ever.
        if (nWords < 3)
            break;
        nAt += size_t{nWords} * 2;
        ++nRecords;
    }
    return nRecords;
}

// The scan of the bytes in memory, and of the file as the load reads it.
void BM_ScanRecordHeads(benchmark::State& state) {
    const std::string& bytes = Wmf();
    for (auto _ : state)
        benchmark::DoNotOptimize(CountRecordHeads(bytes));
}

void BM_ReadAndScanRecordHeads(benchmark::State& state) {
    Wmf();
    const std::string strPath = Scratch().File("bench.wmf");
    std::string bytes;
    for (auto _ : state) {
        if (ReadWholeFile(strPath, bytes) != WholeFileRead::ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(CountRecordHeads(bytes));
    }
}

void BM_LoadWmf(benchmark::State& state) {
    Wmf();
    const std::string strPath = Scratch().File("bench.wmf");
    for (auto _ : state) {
        // A new object for each turn, so its construction and destruction are timed as well.
        CMetaFileDC dc;
        if (dc.Load(strPath) != 0)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(dc.GetBits().data());
    }
}

} // namespace

BENCHMARK(BM_ScanRecordHeads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndScanRecordHeads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWmf)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
