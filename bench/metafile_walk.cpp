// Every cut line of a picture of 100,000 records (10,000 polylines of the solid cut pen among
// another pen's polylines) handed out one after another, against one counting walk over the same
// picture.
#include "bench/CutLinePicture.h"
#include "exchange/metafile/CutLinePens.h"
#include "exchange/metafile/MetaFileDC.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

const CMetaFileDC& Picture() {
    static const CMetaFileDC picture = [] {
        CMetaFileDC dc;
        dc.SetBits(CutLinePictureBytes());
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
        if (nLines != kCutLinePictureCutLines)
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
