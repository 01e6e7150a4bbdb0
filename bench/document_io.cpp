// Saving and loading a document of 100,000 polylines of 10 vertices, against stdio's own buffered
// fwrite/fread of as many bytes in pieces of a field header and a double. The document figures
// include what a save and a load do beyond the bytes: the safe replacement with its flush to the
// disk, and the objects' bounds after the load. Argument 0: straight segments; 1: every third
// segment an arc, whose bounds the load samples.
#include "document/DocumentFile.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "model/PolylineObject.h"
#include "output/JobSettings.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kPolylines = 100000;
constexpr int kVertices = 10;

struct CDocument {
    CLayerList m_layers;
    CDrawPage m_page;
    CJobSettings m_jobSettings;
};

const CTempDir& Scratch() {
    static const CTempDir dir;
    return dir;
}

// The document of the variant, saved once; the plain runs write and read as many bytes.
struct CVariant {
    explicit CVariant(bool bArcs) : m_strPath(Scratch().File(bArcs ? "arcs.zvd" : "straight.zvd")) {
        for (int i = 0; i < kPolylines; ++i) {
            auto pPolyline = std::make_unique<CPolylineObject>();
            for (int v = 0; v < kVertices; ++v)
                pPolyline->m_vertices.push_back(
                    {i * 0.01 + v, v % 2 * 0.5, bArcs && v % 3 == 0 ? 0.25 : 0.0});
            m_doc.m_page.m_objects.push_back(std::move(pPolyline));
        }
        Save();
        m_nBytes = std::filesystem::file_size(m_strPath);
    }
    void Save() {
        if (SaveDocument(m_strPath, m_doc.m_layers, m_doc.m_page, m_doc.m_jobSettings) !=
            DocSaveResult::saved)
            throw std::runtime_error("save failed");
    }

    CDocument m_doc;
    std::string m_strPath;
    uint64_t m_nBytes = 0;
};

CVariant& Variant(int64_t nArcs) {
    static CVariant straight(false);
    static CVariant arcs(true);
    return nArcs ? arcs : straight;
}

const std::string& PlainPath() {
    static const std::string strPath = Scratch().File("plain.bin");
    return strPath;
}

void SetBytes(benchmark::State& state, uint64_t nBytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
}

void BM_DocumentSave(benchmark::State& state) {
    CVariant& variant = Variant(state.range(0));
    for (auto _ : state)
        variant.Save();
    SetBytes(state, variant.m_nBytes);
}

void BM_DocumentLoad(benchmark::State& state) {
    CVariant& variant = Variant(state.range(0));
    for (auto _ : state) {
        auto pDoc = std::make_unique<CDocument>();
        if (LoadDocument(variant.m_strPath, pDoc->m_layers, pDoc->m_page, pDoc->m_jobSettings, 0) !=
            DocLoadResult::loaded)
            throw std::runtime_error("load failed");
        state.PauseTiming();
        pDoc.reset(); // freeing the objects is not part of the load
        state.ResumeTiming();
    }
    SetBytes(state, variant.m_nBytes);
}

constexpr uint8_t kHeader[4] = {0x01, 0x04, 0x04, 0x03};

void BM_PlainWrite(benchmark::State& state) {
    const uint64_t nBytes = Variant(state.range(0)).m_nBytes;
    for (auto _ : state) {
        std::FILE* pFile = std::fopen(PlainPath().c_str(), "wb");
        if (!pFile)
            throw std::runtime_error("fopen failed");
        for (uint64_t i = 0; i < nBytes / 12; ++i) {
            const double v = static_cast<double>(i) * 0.25;
            std::fwrite(kHeader, sizeof kHeader, 1, pFile);
            std::fwrite(&v, sizeof v, 1, pFile);
        }
        std::fclose(pFile);
    }
    SetBytes(state, nBytes);
}

void BM_PlainRead(benchmark::State& state) {
    const uint64_t nBytes = Variant(state.range(0)).m_nBytes;
    for (auto _ : state) {
        std::FILE* pFile = std::fopen(PlainPath().c_str(), "rb");
        if (!pFile)
            throw std::runtime_error("fopen failed");
        double sum = 0;
        for (uint64_t i = 0; i < nBytes / 12; ++i) {
            uint8_t header[4];
            double v;
            if (std::fread(header, sizeof header, 1, pFile) != 1 || std::fread(&v, sizeof v, 1, pFile) != 1)
                throw std::runtime_error("short read");
            sum += v + header[0];
        }
        benchmark::DoNotOptimize(sum);
        std::fclose(pFile);
    }
    SetBytes(state, nBytes);
}

// Each writer runs before its reader, so the reader finds the file in place.
BENCHMARK(BM_DocumentSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
