#pragma once
// What the placement benchmarks share: a design with its editing view, shown as the user has it,
// and the paste of the same objects that a press is set against.

#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "view/KELMORNView.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

struct CBenchDesign {
    CBenchDesign() {
        m_view.resize(1200, 900);
        m_view.show();
        QCoreApplication::processEvents();
        m_view.ResetPageExtents();
    }
    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
    CKELMORNView m_view{m_doc};
};

// Pastes the clipboard into a fresh design and commits it, nObjects being what the page must then
// hold.
inline void MeasurePasteAndCommit(benchmark::State& state, const CDrawSelection& clipboard, size_t nObjects) {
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
