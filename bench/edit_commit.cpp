// The commit of a selection of 10,000 objects (undo snapshot, write-back, selection rebuilt) in
// documents of 25,000 to 100,000 polylines, and its parts; the figures should grow with the
// document's size no faster than linearly. Every tenth object of the first 100,000 positions is
// selected; a tenth of the objects belong to groups of ten.
#include "bench/PolylinePage.h"
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/DrawObject.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <memory>

namespace {

constexpr size_t kSelected = 10000;

struct CBenchDocument {
    explicit CBenchDocument(size_t nObjects) {
        CDrawPage page;
        FillPolylinePage(page);
        for (size_t i = 0; i < nObjects; ++i) {
            page.m_objects[i]->m_nGroupId = i % 10 == 3 ? static_cast<int32_t>(i / 100) : -1;
            m_doc.m_page.m_objects.push_back(std::move(page.m_objects[i]));
        }
        m_doc.m_groups.RebuildGroups(m_doc.m_page);
        const size_t nStep = nObjects / kSelected;
        for (size_t k = 0; k < kSelected; ++k)
            m_doc.m_page.m_objects[k * nStep]->m_bSelected = true;
        m_doc.RebuildSelection();
    }
    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
};

CBenchDocument& Document(size_t nObjects) {
    static std::unique_ptr<CBenchDocument> pDocument;
    if (!pDocument || pDocument->m_doc.m_page.m_objects.size() != nObjects)
        pDocument = std::make_unique<CBenchDocument>(nObjects);
    return *pDocument;
}

void BM_UndoSnapshot(benchmark::State& state) {
    CKELMORNDoc& doc = Document(static_cast<size_t>(state.range(0))).m_doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.TakeUndoSnapshot());
}

void BM_WriteBack(benchmark::State& state) {
    CKELMORNDoc& doc = Document(static_cast<size_t>(state.range(0))).m_doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.WriteBackSelection());
}

void BM_Commit(benchmark::State& state) {
    CKELMORNDoc& doc = Document(static_cast<size_t>(state.range(0))).m_doc;
    for (auto _ : state) {
        doc.m_selection.m_bEditsPending = true;
        benchmark::DoNotOptimize(doc.CommitSelectionEdits(false));
    }
}

// Undo and Redo of the last commit, one pair per iteration.
void BM_UndoRedo(benchmark::State& state) {
    CKELMORNDoc& doc = Document(static_cast<size_t>(state.range(0))).m_doc;
    doc.m_selection.m_bEditsPending = true;
    doc.CommitSelectionEdits(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.Undo());
        benchmark::DoNotOptimize(doc.Redo());
    }
}

// Bring to Front and its Undo, so that every iteration starts from the same order.
void BM_BringToFrontAndUndo(benchmark::State& state) {
    CKELMORNDoc& doc = Document(static_cast<size_t>(state.range(0))).m_doc;
    for (auto _ : state) {
        doc.m_selection.m_bEditsPending = true;
        benchmark::DoNotOptimize(doc.BringToFront());
        benchmark::DoNotOptimize(doc.Undo());
    }
}

} // namespace

BENCHMARK(BM_UndoSnapshot)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBack)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Commit)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedo)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BringToFrontAndUndo)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
