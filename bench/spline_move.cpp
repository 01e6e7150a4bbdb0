// One Move step of the Spline tool on a spline of 200 fit points: the curve made again through
// them (Interpolate) and its frame walked (RecalcFrame), against scipy's make_interp_spline and
// BSpline at as many samples on the same points, timed in the same run; and the tool's whole step
// in the view, its feedback drawing included.
#include "bench/BenchDesign.h"
#include "bench/WidgetBenchmarkMain.h"
#include "model/SplineObject.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kFitPoints = 200;

// A wavy run across the sheet, in millimetres.
std::vector<CPointD> FitPoints() {
    std::vector<CPointD> points;
    for (int i = 0; i < kFitPoints; ++i)
        points.push_back({20.0 + i * 0.8, 100.0 + 30.0 * std::sin(i * 0.3) + (i % 7) * 0.15});
    return points;
}

// The seconds scipy takes for one round, and the samples it evaluates.
struct CPeerRound {
    CPeerRound() {
        const CTempDir dir;
        const std::string strPath = dir.File("points.txt");
        std::ofstream out(strPath);
        out << std::setprecision(17);
        for (const CPointD& pt : FitPoints())
            out << pt.x << ' ' << pt.y << '\n';
        out.close();
        const CToolRun run = RunTool({"/usr/bin/python3", VOLTARI_BENCH_DIR "/spline_move_peer.py", strPath});
        std::istringstream answer(run.m_strOutput);
        if (run.m_nExitCode != 0 || !(answer >> m_dSeconds >> m_nSamples))
            throw std::runtime_error("the scipy peer failed (python3-scipy installed?)");
    }
    double m_dSeconds = 0.0;
    int m_nSamples = 0;
};

const CPeerRound& PeerRound() {
    static const CPeerRound round;
    return round;
}

void FillSpline(CSplineObject& spline) {
    spline.m_nDegree = 3;
    spline.m_fitPoints.clear();
    for (const CPointD& pt : FitPoints()) {
        CSplineNode node;
        node = pt;
        spline.m_fitPoints.push_back(node);
    }
    spline.Interpolate(false);
    spline.RecalcFrame();
}

void BM_SplineInterpolateAndFrame(benchmark::State& state) {
    CSplineObject spline;
    FillSpline(spline);
    const CPointD ptLast = spline.m_fitPoints.back().Point();
    int nStep = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++nStep;
        spline.m_fitPoints.back() = CPointD{ptLast.x + (nStep % 2) * 5.0, ptLast.y};
        spline.Interpolate(false);
        spline.RecalcFrame();
        benchmark::DoNotOptimize(spline.m_ptFrame.data());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["vs_scipy"] =
        elapsed.count() / static_cast<double>(state.iterations()) / PeerRound().m_dSeconds;
    state.counters["samples"] = PeerRound().m_nSamples;
}

void BM_ScipyInterpAndSample(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(PeerRound().m_dSeconds);
}

void BM_SplineToolMoveStep(benchmark::State& state) {
    CBenchDesign design;
    CKELMORNDoc& doc = design.m_doc;
    CKELMORNView& view = design.m_view;
    doc.m_nToolMode = tmSpline;
    view.BeginCreation(20000, 20000);
    auto& spline = static_cast<CSplineObject&>(*doc.m_selection.m_objects.at(0));
    FillSpline(spline);
    view.ClearFeedback();
    int nStep = 0;
    for (auto _ : state) {
        ++nStep;
        view.DispatchToolEvent(0, 180000 + (nStep % 2) * 5000, 100000, teMove);
    }
}

} // namespace

BENCHMARK(BM_SplineInterpolateAndFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScipyInterpAndSample)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_SplineToolMoveStep)->Unit(benchmark::kMicrosecond);

VOLTARI_WIDGET_BENCHMARK_MAIN()
