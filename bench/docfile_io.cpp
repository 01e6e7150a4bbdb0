// Writing and reading 100 MB of tagged doubles (field header + value) through CDocFile, against
// stdio's own buffered fwrite/fread of the same bytes, field by field.
#include "model/DocFile.h"
#include "model/FieldType.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kFieldBytes = 4 + 8;
constexpr size_t kFields = (100u << 20) / kFieldBytes;
constexpr uint16_t kTag = 0x40C;
constexpr uint8_t kHeader[4] = {static_cast<uint8_t>(kTag), static_cast<uint8_t>(kTag >> 8), ftDouble, 1};

// A scratch file for the run, removed at exit.
class CScratchFile {
public:
    CScratchFile() {
        const char* pszTmp = std::getenv("TMPDIR");
        std::string strTemplate = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/docfile_io-XXXXXX";
        std::vector<char> buf(strTemplate.begin(), strTemplate.end());
        buf.push_back('\0');
        const int nFd = ::mkstemp(buf.data());
        if (nFd < 0)
            throw std::runtime_error("mkstemp failed");
        ::close(nFd);
        m_strPath = buf.data();
    }
    ~CScratchFile() { std::remove(m_strPath.c_str()); }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

const std::string& ScratchPath() {
    static const CScratchFile file;
    return file.Path();
}

double ValueAt(size_t i) {
    return static_cast<double>(i) * 0.25;
}

void SetBytes(benchmark::State& state) {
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
            if (std::fread(header, sizeof header, 1, pFile) != 1 || std::fread(&v, sizeof v, 1, pFile) != 1)
                throw std::runtime_error("short read");
            sum += v + (header[0] | header[1] << 8);
        }
        benchmark::DoNotOptimize(sum);
        std::fclose(pFile);
    }
    SetBytes(state);
}

// The writers run first, so the readers find the file in place.
BENCHMARK(BM_DocFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
