// One paint of the page of 100,000 polylines by the output preview, cut only (mode 2) and print and
// cut (mode 0), against the editing view painting the same page at the same size.
#include "bench/PolylinePage.h"
#include "bench/WidgetBenchmarkMain.h"
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "platform/qt/QtPainterDC.h"
#include "view/FramePreview.h"
#include "view/KELMORNView.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;

// The page laid out as one tile and one placement on an A4 landscape sheet.
void FillDocument(CKELMORNDoc& doc) {
    FillPolylinePage(doc.m_page);
    COutputSettings& output = doc.m_jobSettings.m_output;
    output.m_dCoveredWidth = output.m_dCutWidth = 297;
    output.m_dCoveredHeight = output.m_dCutHeight = 210;
    output.m_pageFrames = {{0, 0, 297, 210}};
    output.m_placements = output.m_cutLayout = output.m_pageFrames;
    output.m_strDriver = "cutter";
    output.m_printerCaps = {600, 600, 100, 100, 6800, 4700, 7016, 4960};
}

template <typename TPaint> void Paint(benchmark::State& state, TPaint paint) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        CQtPainterDC dc(image);
        paint(dc);
    }
    benchmark::DoNotOptimize(image.bits());
}

void BM_EditingView(benchmark::State& state) {
    CFakeDocumentHost host;
    CKELMORNDoc doc(host);
    FillDocument(doc);
    CKELMORNView view(doc);
    view.resize(kWidth, kHeight);
    view.show();
    QCoreApplication::processEvents();
    view.ResetPageExtents();
    Paint(state, [&](CDeviceContext& dc) { view.OnDraw(dc); });
}

void BM_Preview(benchmark::State& state) {
    CFakeDocumentHost host;
    CKELMORNDoc doc(host);
    FillDocument(doc);
    doc.m_nPreviewMode = static_cast<int32_t>(state.range(0));
    CFramePreview frame(doc, nullptr, nullptr);
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    frame.resize(kWidth, kHeight);
    frame.show();
    QCoreApplication::processEvents();
    frame.GetView().OnInitialUpdate();
    Paint(state, [&](CDeviceContext& dc) { frame.GetView().OnDraw(dc); });
}

} // namespace

BENCHMARK(BM_EditingView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preview)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

VOLTARI_WIDGET_BENCHMARK_MAIN()
