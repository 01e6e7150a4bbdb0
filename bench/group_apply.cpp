// The apply pass of a group drag: every selected polyline takes the frame's move, for selections
// of 1,000, 10,000 and 100,000 polylines of 10 vertices.
#include "bench/PolylinePage.h"
#include "bench/WidgetBenchmarkMain.h"
#include "document/DrawObjectCopy.h"
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/RectObject.h"
#include "view/KELMORNView.h"

#include <benchmark/benchmark.h>

namespace {

// Times ApplyGroupDrag alone: the page, the selection, its frame and the shown view are set up
// before the loop. The selection holds marked clones of the page's first objects, each with the
// index of its original, so the page must hold at least as many objects as the largest argument,
// 100,000.
void BM_GroupApply(benchmark::State& state) {
    CFakeDocumentHost host;
    CKELMORNDoc doc(host);
    FillPolylinePage(doc.m_page);
    const auto nSelected = static_cast<size_t>(state.range(0));
    for (size_t i = 0; i < nSelected; ++i) {
        auto pCopy = CloneDrawObject(*doc.m_page.m_objects[i]);
        pCopy->m_bSelected = true;
        pCopy->m_nSourceIndex = static_cast<int32_t>(i);
        doc.m_selection.m_objects.push_back(std::move(pCopy));
    }
    doc.m_selection.m_pFrame = std::make_unique<CRectObject>();
    doc.m_selection.m_pFrame->m_ptFrame = {CPointD{0, 0}, CPointD{297, 0}, CPointD{297, 210},
                                           CPointD{0, 210}};
    CKELMORNView view(doc);
    view.resize(1200, 900);
    view.show();
    QCoreApplication::processEvents();
    view.ResetPageExtents();
    view.m_bSelectionActive = true;
    // Counts across the rounds, so that odd ones move by +1000 and even ones by -1000; each pair
    // cancels out and the objects stay near their place however many rounds run.
    int nStep = 0;
    for (auto _ : state) {
        // To and fro by a millimetre.
        const int32_t dx = (++nStep % 2) != 0 ? 1000 : -1000;
        view.ApplyGroupDrag(0, {100000, 100000}, {100000 + dx, 100000});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_GroupApply)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

VOLTARI_WIDGET_BENCHMARK_MAIN()
