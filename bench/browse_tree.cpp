// The browser's folder tree expanding a folder of 10,000 subfolders (made when the benchmark starts):
// listing, sorting without regard to case and showing them, against `find DIR -mindepth 1
// -maxdepth 1 -type d | sort -f` listing and sorting the same folder in the same run.
#include "bench/WidgetBenchmarkMain.h"
#include "platform/tests/TempDir.h"
#include "view/BrowseTreeItem.h"
#include "view/BrowseTreeView.h"

#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr int kFolders = 10000;

// Names of mixed case and length in no order, so that the sort has work to do.
class CFolder {
public:
    CFolder() {
        std::mt19937 random(58);
        const std::string strLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (int i = 0; i < kFolders; ++i) {
            std::string strName;
            for (int n = 4 + static_cast<int>(random() % 12); n > 0; --n)
                strName += strLetters[random() % strLetters.size()];
            std::filesystem::create_directory(Path() / (strName + std::to_string(i)));
        }
    }
    std::filesystem::path Path() const { return m_dir.Path(); }

private:
    CTempDir m_dir;
};

const CFolder& Folder() {
    static const CFolder folder;
    return folder;
}

double ExpandSeconds(const std::filesystem::path& folder) {
    CBrowseTreeView tree;
    tree.m_fnPlaces = [&folder] { return std::vector<CBrowsePlace>{{QStringLiteral("Folder"), folder, {}}}; };
    tree.resize(300, 600);
    tree.show();
    tree.FillTree();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    tree.topLevelItem(0)->setExpanded(true);
    // Until the expanded tree has been painted.
    tree.viewport()->repaint();
    const double dSeconds = timer.nsecsElapsed() / 1e9;
    if (tree.topLevelItem(0)->childCount() != kFolders)
        throw std::runtime_error("the tree listed " + std::to_string(tree.topLevelItem(0)->childCount()));
    return dSeconds;
}

double FindSortSeconds(const std::filesystem::path& folder) {
    QProcess find;
    QProcess sort;
    find.setStandardOutputProcess(&sort);
    QElapsedTimer timer;
    timer.start();
    find.start("find",
               {QString::fromStdString(folder.string()), "-mindepth", "1", "-maxdepth", "1", "-type", "d"});
    sort.start("sort", {"-f"});
    if (!find.waitForFinished(-1) || !sort.waitForFinished(-1) || find.exitCode() != 0 ||
        sort.exitCode() != 0)
        throw std::runtime_error("find | sort failed");
    const qsizetype nLines = sort.readAllStandardOutput().count('\n');
    const double dSeconds = timer.nsecsElapsed() / 1e9;
    if (nLines != kFolders)
        throw std::runtime_error("find | sort listed " + std::to_string(nLines));
    return dSeconds;
}

void BM_ExpandAgainstFindSort(benchmark::State& state) {
    const std::filesystem::path folder = Folder().Path();
    double dFindTotal = 0;
    double dExpandTotal = 0;
    for (auto _ : state) {
        const double dFind = FindSortSeconds(folder);
        const double dExpand = ExpandSeconds(folder);
        state.SetIterationTime(dExpand);
        dFindTotal += dFind;
        dExpandTotal += dExpand;
    }
    const double dRuns = static_cast<double>(state.iterations());
    state.counters["find_sort_s"] = dFindTotal / dRuns;
    state.counters["expand_s"] = dExpandTotal / dRuns;
    state.counters["expand_per_find_sort"] = dExpandTotal / dFindTotal;
}
BENCHMARK(BM_ExpandAgainstFindSort)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

VOLTARI_WIDGET_BENCHMARK_MAIN()
