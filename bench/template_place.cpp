// The press of the template tool that puts down a template of 20,000 objects (copies moved, new
// groups, layers and colour rows, one commit), against pasting and committing the same objects;
// the press should cost at most one and a half times the paste.
#include "bench/PlacementBench.h"
#include "bench/WidgetBenchmarkMain.h"
#include "document/DocumentFile.h"
#include "model/CircleObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "output/JobSettings.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr size_t kObjects = 20000;

std::array<CPointD, 4> Box(double x, double y, double w, double h) {
    return {CPointD{x, y}, CPointD{x + w, y}, CPointD{x + w, y + h}, CPointD{x, y + h}};
}

// Rectangles, circles and closed polylines in a grid of 2 mm cells, in four pen colours, every ten
// of them a group.
const std::string& TemplateFile() {
    static const CTempDir dir;
    static const std::string strPath = [] {
        CLayerList layers;
        layers.AddDefaultLayerIfEmpty();
        CDrawPage page;
        for (size_t i = 0; i < kObjects; ++i) {
            const double x = static_cast<double>(i % 100) * 2.0;
            const double y = static_cast<double>(i / 100) * 2.0;
            std::unique_ptr<CDrawObject> pObject;
            switch (i % 3) {
            case 0: {
                auto pRect = std::make_unique<CRectObject>();
                pRect->m_ptCorner = pRect->m_ptFrame = Box(x, y, 1.5, 1.0);
                pObject = std::move(pRect);
                break;
            }
            case 1: {
                auto pCircle = std::make_unique<CCircleObject>();
                pCircle->m_ptCenter = {x + 0.75, y + 0.75};
                pCircle->m_dRadius = 0.75;
                pCircle->m_ptFrame = Box(x, y, 1.5, 1.5);
                pObject = std::move(pCircle);
                break;
            }
            default: {
                auto pPolyline = std::make_unique<CPolylineObject>();
                pPolyline->m_vertices = {{x, y}, {x + 1.5, y}, {x + 0.75, y + 1.5, 0.3}};
                pPolyline->m_nFlags = 1;
                pPolyline->RecalcFrame();
                pObject = std::move(pPolyline);
            }
            }
            pObject->m_crPen = std::array<uint32_t, 4>{0x000000, 0x0000FF, 0xFF0000, 0x00FF00}[i % 4];
            pObject->m_nGroupId = i % 10 == 0 ? static_cast<int32_t>(i / 10) : -1;
            pObject->RecalcBounds();
            page.m_objects.push_back(std::move(pObject));
        }
        CJobSettings settings;
        const std::string strFile = dir.File("many.zvt");
        if (SaveDocument(strFile, layers, page, settings) != DocSaveResult::saved)
            return std::string();
        return strFile;
    }();
    return strPath;
}

std::unique_ptr<CBenchDesign> PendingDesign() {
    auto pDesign = std::make_unique<CBenchDesign>();
    pDesign->m_doc.m_jobSettings.m_grid.m_bSnapToGrid = 0;
    pDesign->m_view.SetPendingTemplatePath(TemplateFile());
    pDesign->m_view.PlaceTemplateFile(false);
    return pDesign;
}

void BM_PressPutsTheTemplateDown(benchmark::State& state) {
    MeasurePress(state, PendingDesign, kObjects, "the template was not put down");
}

void BM_PasteAndCommit(benchmark::State& state) {
    MeasurePasteAndCommit(state, PendingDesign, kObjects);
}

} // namespace

BENCHMARK(BM_PressPutsTheTemplateDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteAndCommit)->Unit(benchmark::kMillisecond);

VOLTARI_WIDGET_BENCHMARK_MAIN()
