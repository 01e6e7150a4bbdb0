// The drawing-exchange import of 100,000 entities on 20 layers (written by ezdxf when the
// benchmark starts) against ezdxf's own readfile of the same file, timed inside its interpreter.
// The import runs headless and with the window program's status-bar sink on an offscreen frame;
// the pass after reading is measured on its own as well.
#include "exchange/DxfFile.h"
#include "exchange/DxfPagePass.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "platform/ProgressSink.h"
#include "platform/qt/Application.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/StatusBarProgressSink.h"
#include "platform/tests/TempDir.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const CTempDir& Scratch() {
    static const CTempDir dir;
    return dir;
}

// The drawing, and the seconds ezdxf took to read it.
struct CDrawing {
    CDrawing() : m_strPath(Scratch().File("bench.dxf")) {
        const std::string strCommand =
            "/usr/bin/python3 '" VOLTARI_BENCH_DIR "/dxf_import_peer.py' '" + m_strPath + "'";
        FILE* pPipe = ::popen(strCommand.c_str(), "r");
        if (!pPipe || std::fscanf(pPipe, "%lf", &m_dPeerSeconds) != 1 || ::pclose(pPipe) != 0)
            throw std::runtime_error("the ezdxf peer failed (python3-ezdxf installed?)");
    }
    std::string m_strPath;
    double m_dPeerSeconds = 0.0;
};

const CDrawing& Drawing() {
    static const CDrawing drawing;
    return drawing;
}

void ImportOnce(benchmark::State& state) {
    CLayerList layers;
    CDrawPage page;
    if (CDxfFile().ImportDxf(Drawing().m_strPath, layers, page) != dxfLoaded)
        state.SkipWithError("import failed");
    benchmark::DoNotOptimize(page.m_objects.data());
}

void BM_ImportDxfHeadless(benchmark::State& state) {
    for (auto _ : state)
        ImportOnce(state);
}

// The share of the pass after reading: bounds, frames, layers and colours of every object, from
// frames as fresh as the reader leaves them.
void BM_SettleImportedObjects(benchmark::State& state) {
    CLayerList layers;
    CDrawPage page;
    if (CDxfFile().ImportDxf(Drawing().m_strPath, layers, page) != dxfLoaded)
        state.SkipWithError("import failed");
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& pObject : page.m_objects)
            pObject->m_ptFrame = {};
        state.ResumeTiming();
        SettleImportedObjects(layers, page);
    }
}

class CBenchApplication : public CApplication {
public:
    CBenchApplication() {
        SetMainFrame(std::make_unique<CMdiFrame>());
        GetMainFrame()->show();
    }
};

void BM_ImportDxfWindowSink(benchmark::State& state) {
    static CBenchApplication app;
    CStatusBarProgressSink sink;
    CProgressSink* pPrevious = InstallProgressSink(&sink);
    for (auto _ : state)
        ImportOnce(state);
    InstallProgressSink(pPrevious);
}

void BM_EzdxfReadfile(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(Drawing().m_dPeerSeconds);
}

} // namespace

BENCHMARK(BM_ImportDxfHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SettleImportedObjects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportDxfWindowSink)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EzdxfReadfile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    Drawing();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
