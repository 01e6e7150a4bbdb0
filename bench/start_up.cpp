// Start-up against a bare Qt program: VOLTARI started offscreen with no file until its main window
// has painted once, against a program that shows a main window with a menu bar; and VOLTARI
// started with a saved design of 100,000 polylines until its page is painted, against reading the
// file into memory and drawing the page's polylines straight with QPainter. Each run is a process
// of its own; PaintWatch, preloaded into it, prints "painted" and ends it.
#include "bench/PolylinePage.h"
#include "bench/PolylinePeer.h"
#include "document/DocumentFile.h"
#include "model/LayerList.h"
#include "output/JobSettings.h"
#include "platform/tests/TempDir.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kSide = 2000;
constexpr double kScale = kSide / 297000.0;

// A home, settings and runtime folder of the benchmark's own, so that no running instance or
// stored setting of the user's takes part.
const CTempDir& Home() {
    static const CTempDir dir;
    return dir;
}

const std::string& DesignPath() {
    static const std::string strPath = [] {
        const std::string strFile = Home().File("polylines.zvd");
        CLayerList layers;
        CDrawPage page;
        CJobSettings jobSettings;
        FillPolylinePage(page);
        if (SaveDocument(strFile, layers, page, jobSettings) != DocSaveResult::saved)
            throw std::runtime_error("the design could not be saved");
        return strFile;
    }();
    return strPath;
}

std::vector<std::string> Environment(const char* pszWatch) {
    const std::filesystem::path home = Home().Path();
    const std::filesystem::path runtime = home / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p) {
        const std::string_view entry(*p);
        if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_") &&
            !entry.starts_with("QT_QPA_PLATFORM=") && !entry.starts_with("LD_PRELOAD=") &&
            !entry.starts_with("DISPLAY="))
            env.emplace_back(entry);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back(std::string("LD_PRELOAD=") + PAINT_WATCH_LIBRARY);
    env.push_back(std::string("PAINT_WATCH=") + pszWatch);
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program and waits for its "painted"; the program ends itself then.
void RunUntilPainted(std::vector<std::string> args, const char* pszWatch) {
    std::vector<std::string> env = Environment(pszWatch);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    pid_t pid = 0;
    const int nError =
        ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, Pointers(args).data(), Pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string output;
    if (nError == 0) {
        char buf[256];
        ssize_t n = 0;
        while (output.find("painted\n") == std::string::npos &&
               ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0)
                output.append(buf, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int nStatus = 0;
    if (nError == 0)
        ::waitpid(pid, &nStatus, 0);
    if (nError != 0 || output.find("painted\n") == std::string::npos)
        throw std::runtime_error(args[0] + " ended without painting: " + output);
}

void BM_StartToFirstPaint(benchmark::State& state) {
    for (auto _ : state)
        RunUntilPainted({VOLTARI_PROGRAM}, "window");
}

void BM_StartToFirstPaintPeer(benchmark::State& state) {
    for (auto _ : state)
        RunUntilPainted({BARE_WINDOW_PROGRAM}, "window");
}

void BM_OpenDesign(benchmark::State& state) {
    const std::string& strPath = DesignPath();
    for (auto _ : state)
        RunUntilPainted({VOLTARI_PROGRAM, strPath}, "view");
}

void BM_OpenDesignPeer(benchmark::State& state) {
    const std::string& strPath = DesignPath();
    CDrawPage page;
    FillPolylinePage(page);
    const CPolylinePeer peer = CPolylinePeer::OfPage(page, kScale);
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state) {
        std::ifstream file(strPath, std::ios::binary);
        std::vector<char> bytes(std::filesystem::file_size(strPath));
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
        image.fill(Qt::white);
        QPainter painter(&image);
        peer.Draw(painter);
    }
}

} // namespace

BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_StartToFirstPaintPeer)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpenDesign)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenDesignPeer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_MAIN();
