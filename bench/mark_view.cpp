// mark's window on the many-shapes drawing: the conversion command from its dispatch until the view
// has painted, against the outside tracer's whole run on the same file in the same run; and the
// view repainted while it scrolls, against QPainter::drawImage showing the same pixels from one
// picture of the whole page.
#include "bench/ManyShapesDrawing.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/QtPainterDC.h"
#include "tracer/tests/OutlineArea.h"
#include "tracer/tests/PeerTracer.h"
#include "tracer/window/MainFrame.h"
#include "tracer/window/MarkApp.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace mark;

// mark started once for the run, its settings in the scratch folder, the drawing loaded at 100 %.
struct CMarkBench {
    CMarkBench() {
        const std::filesystem::path home = BenchScratch().Path() / "home";
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        m_pApp = StartMark({{}, BenchScratch().Path() / "bin", m_prompter});
        if (!m_pApp)
            throw std::runtime_error("mark did not start");
        m_pApp->MainFrame().resize(1280, 900);
        QApplication::processEvents();
        CMarkView& view = m_pApp->View();
        if (view.LoadImageFile(ManyShapesDrawing()) != 1)
            throw std::runtime_error("load failed");
        view.SetMode(true, true);
        view.SetZoom(ID_ZOOM_FIRST + 3);
        QApplication::processEvents();
    }
    CMarkView& View() const { return m_pApp->View(); }
    bool Dispatch(uint32_t nID) const { return m_pApp->MainFrame().DispatchCommand(nID); }

    CScriptedPrompter m_prompter;
    std::unique_ptr<CMarkApp> m_pApp;
};

// Made on first use and ended by main, since its windows must not outlive the application.
std::unique_ptr<CMarkBench>& BenchHolder() {
    static std::unique_ptr<CMarkBench> pBench;
    return pBench;
}
CMarkBench& Bench() {
    if (!BenchHolder())
        BenchHolder() = std::make_unique<CMarkBench>();
    return *BenchHolder();
}

void BM_ConvertUntilPainted(benchmark::State& state) {
    CMarkBench& bench = Bench();
    for (auto _ : state) {
        state.PauseTiming();
        bench.Dispatch(IDC_EDIT_IMAGE);
        bench.View().viewport()->repaint();
        state.ResumeTiming();
        if (!bench.Dispatch(IDC_CONVERT) || bench.View().GetMode() != CMarkView::modeOutline)
            throw std::runtime_error("conversion failed");
        bench.View().viewport()->repaint();
    }
    state.counters["segments"] = OutlineSegments(*bench.View().Conversion().m_pOutline);
}

void BM_OutsideTracer(benchmark::State& state) {
    ManyShapesDrawing(); // made before the timing
    for (auto _ : state)
        TraceDrawingOutside();
    state.counters["segments"] = PeerSegments(TraceDrawingOutside());
}

// The positions of a sweep over the page: down by three wheel lines at a time, then over by half a
// window and down again.
std::vector<QPoint> SweepPositions(const CMarkView& view) {
    const QScrollBar* pH = view.horizontalScrollBar();
    const QScrollBar* pV = view.verticalScrollBar();
    std::vector<QPoint> positions;
    for (int x = 0; x <= pH->maximum(); x += std::max(1, view.viewport()->width() / 2))
        for (int y = 0; y <= pV->maximum(); y += 3 * pV->singleStep())
            positions.push_back({x, y});
    return positions;
}

// A scrolling window of the view's size and bars that shows its part of one picture of the whole
// page by QPainter::drawImage.
class CPictureArea : public QAbstractScrollArea {
public:
    CPictureArea(const QImage& page, const CMarkView& view) : m_page(page) {
        resize(view.size());
        horizontalScrollBar()->setRange(0, view.horizontalScrollBar()->maximum());
        verticalScrollBar()->setRange(0, view.verticalScrollBar()->maximum());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        painter.drawImage(
            QPoint(0, 0), m_page,
            QRect(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size()));
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }

private:
    const QImage& m_page;
};

void EnterMode(CMarkBench& bench, int nMode) {
    if (bench.View().GetMode() != nMode)
        bench.Dispatch(nMode == CMarkView::modeOutline ? IDC_CONVERT : IDC_EDIT_IMAGE);
}

// One sweep a round; with bFresh the page starts without painted tiles, as after a change.
void ScrollView(benchmark::State& state, int nMode, bool bFresh) {
    CMarkBench& bench = Bench();
    EnterMode(bench, nMode);
    CMarkView& view = bench.View();
    const std::vector<QPoint> positions = SweepPositions(view);
    for (auto _ : state) {
        if (bFresh)
            view.SetZoom(ID_ZOOM_FIRST + 3); // the page painted anew
        for (const QPoint& at : positions) {
            view.horizontalScrollBar()->setValue(at.x());
            view.verticalScrollBar()->setValue(at.y());
            view.viewport()->repaint();
        }
    }
    state.counters["repaints"] = double(positions.size());
}

void ScrollPicture(benchmark::State& state, int nMode) {
    CMarkBench& bench = Bench();
    EnterMode(bench, nMode);
    CMarkView& view = bench.View();
    const std::vector<QPoint> positions = SweepPositions(view);
    const CDeviceSize doc = view.GetDocSize();
    QImage page(doc.cx, doc.cy, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        CQtPainterDC dc(page);
        view.OnDraw(dc, {0, 0, doc.cx, doc.cy});
    }
    CPictureArea area(page, view);
    area.show();
    QApplication::processEvents();
    for (auto _ : state)
        for (const QPoint& at : positions) {
            area.horizontalScrollBar()->setValue(at.x());
            area.verticalScrollBar()->setValue(at.y());
            area.viewport()->repaint();
        }
    state.counters["repaints"] = double(positions.size());
}

void BM_ScrollImageView(benchmark::State& state) {
    ScrollView(state, CMarkView::modeImage, false);
}
void BM_ScrollImageViewFresh(benchmark::State& state) {
    ScrollView(state, CMarkView::modeImage, true);
}
void BM_ScrollImagePicture(benchmark::State& state) {
    ScrollPicture(state, CMarkView::modeImage);
}
void BM_ScrollOutlineView(benchmark::State& state) {
    ScrollView(state, CMarkView::modeOutline, false);
}
void BM_ScrollOutlineViewFresh(benchmark::State& state) {
    ScrollView(state, CMarkView::modeOutline, true);
}
void BM_ScrollOutlinePicture(benchmark::State& state) {
    ScrollPicture(state, CMarkView::modeOutline);
}

} // namespace

BENCHMARK(BM_OutsideTracer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertUntilPainted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollImagePicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollImageView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollImageViewFresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollOutlinePicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollOutlineView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollOutlineViewFresh)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchHolder().reset();
    return 0;
}
