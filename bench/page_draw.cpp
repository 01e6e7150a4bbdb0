// Drawing the page of 100,000 polylines into a 2000 x 2000 image through the QPainter context, and
// a repaint of a quarter of it into an image of that quarter, each against its peer: QPainter
// drawing the same polylines straight, with the same pen, the limit the context's path can reach.
#include "bench/PolylinePage.h"
#include "bench/PolylinePeer.h"
#include "model/DrawObject.h"
#include "model/PolylineObject.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 2000;
constexpr double kScale = kSide / 297000.0; // the sheet's width across the image
// The middle quarter of the page, as a scroll by half the view exposes it.
constexpr CDeviceRect kQuarter{kSide / 4, kSide / 4, 3 * kSide / 4, 3 * kSide / 4};

CDrawPage& Page() {
    static CDrawPage* const pPage = [] {
        auto* pNew = new CDrawPage;
        FillPolylinePage(*pNew);
        return pNew;
    }();
    return *pPage;
}

const CPolylinePeer& PeerPage() {
    static const CPolylinePeer peer = CPolylinePeer::OfPage(Page(), kScale);
    return peer;
}

void BM_DrawPage(benchmark::State& state) {
    CDrawPage& page = Page();
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CQtPainterDC dc(image);
        page.DrawAllForOutput(dc, kScale, {0, 0}, 0, false);
    }
    state.SetItemsProcessed(state.iterations() * kBenchPolylines);
}

void BM_DrawPagePeer(benchmark::State& state) {
    const CPolylinePeer& peer = PeerPage();
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        peer.Draw(painter);
    }
    state.SetItemsProcessed(state.iterations() * kBenchPolylines);
}

void BM_DrawQuarter(benchmark::State& state) {
    CDrawPage& page = Page();
    QImage image(kQuarter.right - kQuarter.left, kQuarter.bottom - kQuarter.top, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CQtPainterDC dc(image);
        page.SetClipRect(kQuarter);
        page.DrawAllForOutput(dc, kScale, {0, 0}, 0, false);
        page.SetClipRect(std::nullopt);
    }
    state.SetItemsProcessed(state.iterations() * kBenchPolylines);
}

void BM_DrawQuarterPeer(benchmark::State& state) {
    const CPolylinePeer& peer = PeerPage();
    QImage image(kQuarter.right - kQuarter.left, kQuarter.bottom - kQuarter.top, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(-kQuarter.left, -kQuarter.top);
        peer.Draw(painter);
    }
    state.SetItemsProcessed(state.iterations() * kBenchPolylines);
}

} // namespace

BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPagePeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawQuarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawQuarterPeer)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
