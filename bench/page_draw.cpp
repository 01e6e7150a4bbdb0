// Drawing the page of 100,000 polylines into a 2000 x 2000 image through the QPainter context.
#include "bench/PolylinePage.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 2000;
constexpr double kScale = kSide / 297000.0; // the sheet's width across the image

void BM_DrawPage(benchmark::State& state) {
    CDrawPage page;
    FillPolylinePage(page);
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CQtPainterDC dc(image);
        page.DrawAllForOutput(dc, kScale, {0, 0}, 0, false);
    }
    state.SetItemsProcessed(state.iterations() * kBenchPolylines);
}

} // namespace

BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
