// Filling the two printer lists of Output Settings (the printers that print and the plotter
// destinations) from a private scheduler with many raw queues, against `lpstat -v` listing the
// same queues. Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "common/StringTable.h"
#include "dialogs/OutPagePrintDlg.h"
#include "dialogs/PageTabCtrl.h"
#include "output/AppPrinter.h"
#include "output/OutputSettings.h"
#include "output/PlotterModels.h"
#include "output/PrinterLists.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/QtPrinterService.h"
#include "platform/tests/PrivateCupsd.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

// Both benchmarks call Scheduler first, which starts the private scheduler and adds its queues on
// the first call only. One then fills two combo boxes from a single listing by the printer
// service, and the other runs lpstat and counts its lines. The counters show how many entries each
// found, so a run that listed too little can be noticed. The main function is written out because
// the widgets need a QApplication before any benchmark runs.
constexpr int kQueues = 200;

CPrivateCupsd& Scheduler() {
    static CPrivateCupsd cupsd;
    // The outcome is kept in a static, so the start is tried once; a failure ends the program
    // instead of timing empty lists.
    static const bool bStarted = [] {
        std::string strError;
        if (cupsd.Start(strError) != CPrivateCupsd::StartResult::running) {
            std::cerr << strError << "\n";
            return false;
        }
        const std::string strCutter = LoadString(static_cast<uint32_t>(GetModelDriverNameId(101)));
        // The loop stops at the first queue that reports an error.
        for (int i = 0; i < kQueues && !strError.size(); ++i) {
            // Every fourth queue is a cutter's.
            const std::string strInfo = i % 4 == 0 ? strCutter : "Office Printer " + std::to_string(i);
            cupsd.AddRawQueue("queue-" + std::to_string(i), "socket://127.0.0.1:" + std::to_string(9000 + i),
                              strInfo, strError);
        }
        if (!strError.empty())
            std::cerr << strError << "\n";
        return strError.empty();
    }();
    if (!bStarted)
        std::exit(1);
    return cupsd;
}

void BM_FillBothPrinterLists(benchmark::State& state) {
    Scheduler();
    QWidget holder;
    CPageTabCtrl tab(&holder);
    CScriptedPrompter prompter;
    COutputSettings settings;
    CQtPrinterService service;
    CAppPrinter printer(service);
    PrinterSelection choice;
    COutPagePrintDlg page(tab, prompter, settings, printer, choice);
    QComboBox printers;
    QComboBox plotters;
    for (auto _ : state) {
        // As the dialog does: one listing for both lists.
        const std::vector<CPrintQueueInfo> queues = service.EnumPrinters();
        page.FillPrinterList(printers, queues);
        // Cleared by hand, or the entries would add up from round to round.
        plotters.clear();
        for (const CPrinterListEntry& entry : ListPlotterPrinters(queues, 101))
            plotters.addItem(QString::fromStdString(entry.strLabel));
        benchmark::DoNotOptimize(plotters.count());
    }
    state.counters["printers"] = printers.count();
    state.counters["plotters"] = plotters.count();
}
BENCHMARK(BM_FillBothPrinterLists)->Unit(benchmark::kMillisecond);

void BM_LpstatListsTheQueues(benchmark::State& state) {
    Scheduler();
    size_t nLines = 0;
    for (auto _ : state) {
        // Starting the shell and lpstat is part of each round's time.
        FILE* pOutput = popen("lpstat -v", "r");
        if (!pOutput) {
            state.SkipWithError("lpstat cannot be run");
            return;
        }
        nLines = 0;
        char line[512];
        // fgets returns at most 511 characters, so a longer line would count more than once.
        while (fgets(line, sizeof line, pOutput))
            ++nLines;
        // Waits for lpstat to end, so its whole run falls within the round.
        pclose(pOutput);
    }
    state.counters["lines"] = double(nLines);
}
BENCHMARK(BM_LpstatListsTheQueues)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform the user has already set. This must come before QApplication,
    // which chooses its platform when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
