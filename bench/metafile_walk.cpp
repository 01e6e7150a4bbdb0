// Every cut line of a picture of 100,000 records (10,000 polylines of the solid cut pen among
// another pen's polylines) handed out one after another, against one counting walk over the same
// picture.
#include "exchange/metafile/CutLinePens.h"
#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kRecords = 100000;
constexpr int kCutLines = 10000;

const CMetaFileDC& Picture() {
    static const CMetaFileDC picture = [] {
        CEmfBuilder emf;
        emf.Pen(1, 0, 1, 0xFAFAF9).Pen(2, 0, 1, 0x000000);
        // A pen selection and a polyline each time; every fifth polyline is a cut line.
        for (int i = 0; 2 * i + 2 < kRecords; ++i) {
            emf.Select(i % 5 == 0 ? 1 : 2).Poly16(87, {{i % 200, 0}, {i % 200 + 5, 7}, {i % 200 + 9, 2}});
        }
        CMetaFileDC dc;
        dc.SetBits(emf.Bytes());
        return dc;
    }();
    return picture;
}

const CMetaPenCriteria& SolidCutPen() {
    static const CMetaPenCriteria criteria = CutLinePenCriteria(CutLinePens()[0], Picture());
    return criteria;
}

void BM_CountingWalk(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Picture().ExtractPolylines(CMetaFileDC::mkPolyline, SolidCutPen()));
}

void BM_AllCutLines(benchmark::State& state) {
    std::vector<CPointD> points;
    for (auto _ : state) {
        const CMetaFileDC& dc = Picture();
        const int nLines = dc.ExtractPolylines(CMetaFileDC::mkPolyline, SolidCutPen());
        if (nLines != kCutLines)
            state.SkipWithError("wrong count");
        for (int n = 1; n <= nLines; ++n) {
            const int nPoints = dc.ExtractPaths(CMetaFileDC::mkPolyline, SolidCutPen(), n, std::nullopt, 1);
            points.resize(static_cast<size_t>(nPoints));
            dc.ExtractPaths(CMetaFileDC::mkPolyline, SolidCutPen(), n, std::span<CPointD>(points), 1);
            benchmark::DoNotOptimize(points.data());
        }
    }
}

} // namespace

BENCHMARK(BM_CountingWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllCutLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
