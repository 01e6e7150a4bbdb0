// One Move step of the Polyline tool, a chain of 1,000 vertices under construction, on an empty
// page and on the page of 100,000 polylines: the step draws only the shape being built.
#include "bench/PolylinePage.h"
#include "bench/WidgetBenchmarkMain.h"
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/PolylineObject.h"
#include "view/KELMORNView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kChainVertices = 1000;

void BM_PolylineMoveStep(benchmark::State& state) {
    CFakeDocumentHost host;
    CKELMORNDoc doc(host);
    if (state.range(0) != 0)
        FillPolylinePage(doc.m_page);
    CKELMORNView view(doc);
    view.resize(1200, 900);
    view.show();
    QCoreApplication::processEvents();
    view.ResetPageExtents();
    doc.m_nToolMode = tmPolyline;
    view.BeginCreation(20000, 20000);
    // A zigzag across the sheet, laid in at once; the last vertex is the rubber one. The fresh
    // overlay then shows it as the tool would have.
    auto& chain = static_cast<CPolylineObject&>(*doc.m_selection.m_objects.at(0));
    chain.m_vertices.clear();
    for (int i = 0; i < kChainVertices; ++i)
        chain.m_vertices.push_back({20.0 + i * 0.25, i % 2 == 0 ? 250.0 : 245.0, 0.0});
    view.ClearFeedback();
    int nStep = 0;
    for (auto _ : state) {
        ++nStep;
        view.DispatchToolEvent(0, 100000 + (nStep % 2) * 5000, 100000, teMove);
    }
    state.counters["vertices"] = static_cast<double>(
        doc.m_selection.m_objects.size() == 1
            ? static_cast<const CPolylineObject&>(*doc.m_selection.m_objects[0]).m_vertices.size()
            : 0);
}

} // namespace

BENCHMARK(BM_PolylineMoveStep)->Arg(0)->Arg(kBenchPolylines)->Unit(benchmark::kMicrosecond);

VOLTARI_WIDGET_BENCHMARK_MAIN()
