#pragma once
// What the placement benchmarks share: the press that puts a placement down and the paste of the
// same objects that it is set against.

#include "bench/BenchDesign.h"

#include <benchmark/benchmark.h>
#include <memory>

// Pastes what one press on a design of makePending puts down into a fresh design and commits it,
// and measures that; nObjects is what the page must then hold.
template <typename TMakePending>
void MeasurePasteAndCommit(benchmark::State& state, TMakePending makePending, size_t nObjects) {
    CDrawSelection clipboard;
    {
        const std::unique_ptr<CBenchDesign> pPlaced = makePending();
        pPlaced->m_view.DispatchToolEvent(0, 20000, 20000, tePress);
        pPlaced->m_doc.CopyToClipboard(clipboard);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto pDesign = std::make_unique<CBenchDesign>();
        // As the Paste command has it.
        pDesign->m_doc.m_selection.m_bEditsPending = true;
        state.ResumeTiming();
        pDesign->m_doc.PasteAndCommit(clipboard);
        state.PauseTiming();
        if (pDesign->m_doc.m_page.m_objects.size() != nObjects) {
            state.SkipWithError("the objects were not pasted");
            break;
        }
        pDesign.reset();
        state.ResumeTiming();
    }
}

// Presses at (20, 20) mm on a design that makePending has ready to place, and measures only the
// press; nObjects is what the page must then hold, pszFailure what to say when it does not.
template <typename TMakePending>
void MeasurePress(benchmark::State& state, TMakePending makePending, size_t nObjects,
                  const char* pszFailure) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CBenchDesign> pDesign = makePending();
        state.ResumeTiming();
        pDesign->m_view.DispatchToolEvent(0, 20000, 20000, tePress);
        state.PauseTiming();
        if (pDesign->m_doc.m_page.m_objects.size() != nObjects) {
            state.SkipWithError(pszFailure);
            break;
        }
        pDesign.reset();
        state.ResumeTiming();
    }
}
