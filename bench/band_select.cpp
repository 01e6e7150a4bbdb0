// Selecting by rubber band: a band over 10,000 of 100,000 small rectangles, from the release to
// the refreshed frame (selection, common attributes, tool bars, tracker rectangle), against the
// document's selection in that rectangle alone.
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/RectObject.h"
#include "view/KELMORNView.h"
#include "view/PointerPosition.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// The grid holds 400 x 250 = 100,000 squares, with a gap of 0.7 - 0.5 = 0.2 mm between neighbours.
// BandRect() puts its edges in the middle of that gap, so its margin of 0.1 must stay below kPitch
// - kSide.
constexpr int kColumns = 400;
constexpr int kRows = 250;
constexpr double kPitch = 0.7; // mm
constexpr double kSide = 0.5;
constexpr int kBandCells = 100; // a band of 100 x 100 rectangles

// Lays the squares out row by row from (5, 5), so the first 100 columns of the first 100 rows are
// the ones the band goes round.
void FillRectangles(CDrawPage& page) {
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            auto pRect = std::make_unique<CRectObject>();
            const CPointD c0{5 + column * kPitch, 5 + row * kPitch};
            pRect->m_ptCorner = {c0, CPointD{c0.x + kSide, c0.y}, CPointD{c0.x + kSide, c0.y + kSide},
                                 CPointD{c0.x, c0.y + kSide}};
            pRect->m_ptFrame = pRect->m_ptCorner;
            // Runs after the corners and the frame are set, so that it sees the final points.
            pRect->RecalcBounds();
            page.m_objects.push_back(std::move(pRect));
        }
}

// The band's rectangle in millimetres: round the first 100 x 100 rectangles.
CRectD BandRect() {
    // With these constants the far edge is 5 + 99 * 0.7 + 0.5 + 0.1 = 74.9 mm, while square 100
    // starts at 75.0, so the band holds 100 squares each way and reaches no further one.
    return {4.9, 4.9, 5 + (kBandCells - 1) * kPitch + kSide + 0.1,
            5 + (kBandCells - 1) * kPitch + kSide + 0.1};
}

struct CBandFixture {
    CBandFixture() : view(doc) {
        FillRectangles(doc.m_page);
        doc.m_layers.AddDefaultLayerIfEmpty();
        view.resize(1200, 900);
        view.show();
        QCoreApplication::processEvents();
        view.ResetPageExtents();
        const CRectD band = BandRect();
        // Client positions depend on the view's size and page extents, so both corners are
        // computed after the resize, the show and the reset above. A later change of either would
        // leave them out of date.
        ptBandStart = view.DocToClient(view.MmToDocUnits({band.minX, band.maxY}));
        ptBandEnd = view.DocToClient(view.MmToDocUnits({band.maxX, band.minY}));
    }
    // The band as the view turns its client pixels into millimetres.
    CRectD BandInMillimetres() const {
        // Goes back from the stored client points instead of calling BandRect(), so that both
        // benchmarks select in the rectangle the view itself would derive. The min and max below
        // put the corners in order whichever way an axis runs.
        const CPointD a = DocUnitsToModel(view.ClientToDoc(ptBandStart), 0.0, doc.m_page.m_ptExtMax.y);
        const CPointD b = DocUnitsToModel(view.ClientToDoc(ptBandEnd), 0.0, doc.m_page.m_ptExtMax.y);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // The order of these members matters: the document takes the host and the view takes the
    // document, so each must be built before the next and outlive it.
    CFakeDocumentHost host;
    CKELMORNDoc doc{host};
    CKELMORNView view;
    CDevicePoint ptBandStart;
    CDevicePoint ptBandEnd;
};

void BM_BandRelease(benchmark::State& state) {
    CBandFixture fixture;
    for (auto _ : state) {
        fixture.view.TrackSelection(0, fixture.ptBandStart, fixture.ptBandEnd);
        benchmark::DoNotOptimize(fixture.view.GetTrackerRect());
        state.PauseTiming();
        state.counters["selected"] = static_cast<double>(fixture.doc.m_selection.m_objects.size());
        // Ends the operation outside the timing, so the next pass can start a new one.
        fixture.view.EndMouseOperation();
        state.ResumeTiming();
    }
}

void BM_SelectObjectsInRect(benchmark::State& state) {
    CBandFixture fixture;
    const CRectD band = fixture.BandInMillimetres();
    for (auto _ : state) {
        fixture.doc.SelectObjectsInRect({0.0, 0.0}, 0, band);
        state.PauseTiming();
        // Read before DeselectAll() empties the selection. The counter is overwritten on each pass
        // and reports the last one.
        state.counters["selected"] = static_cast<double>(fixture.doc.m_selection.m_objects.size());
        fixture.doc.DeselectAll();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_BandRelease)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectObjectsInRect)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed. The final 0 keeps
    // a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
