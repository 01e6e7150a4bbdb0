// Scanning SANE's test device at its largest area (200 x 200 mm) in colour at 300 dpi through the
// scan command, into a raster image, against scanimage writing the same picture into a file.
#include "exchange/ScanCommand.h"
#include "platform/ScriptedPrompter.h"
#include "platform/scanner/SaneBackend.h"
#include "platform/scanner/ScriptedScanUi.h"
#include "platform/scanner/testing/SaneTestDevice.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kPicture = "Color pattern";

// The test device's folder, made for the run and removed after it.
struct CSaneFolder {
    CSaneFolder() : m_bReady(WriteSaneTestConfig(kPicture)) {}
    ~CSaneFolder() { std::filesystem::remove_all(SaneConfigFolder()); }
    bool m_bReady;
};

bool SaneReady() {
    static const CSaneFolder folder;
    return folder.m_bReady;
}

CScanSettings LargestColourScan() {
    CScanSettings settings;
    settings.m_strMode = "Color";
    settings.m_nDepth = 8;
    settings.m_nResolution = 300;
    settings.m_bSetArea = true;
    settings.m_dArea[2] = settings.m_dArea[3] = 200.0;
    return settings;
}

void BM_ScanThroughTheCommand(benchmark::State& state) {
    if (!SaneReady())
        state.SkipWithError("SANE's test device is missing");
    CScanner scanner(std::make_unique<CSaneBackend>());
    CScriptedPrompter prompter;
    for (auto _ : state) {
        auto pUi = std::make_unique<CScriptedScanUi>();
        pUi->m_steps.push_back({CScanner::Event::scan, LargestColourScan(), 0});
        CScanCommand command(scanner, std::move(pUi), prompter);
        if (command.Acquire() != 1 || !command.m_pResultImage || command.m_pResultImage->Width() != 2362)
            state.SkipWithError("the scan failed");
        benchmark::DoNotOptimize(command.m_pResultImage.get());
    }
}

// scanimage run as a child writing into the file. SANE's test device now and then keeps scanimage
// from exiting after the last byte is written, so a run counts as done when the file is whole and
// a child that is still there a second later is stopped.
class CScanimageRun {
public:
    explicit CScanimageRun(const std::filesystem::path& output) : m_output(output) {
        const std::string strPicture = kPicture;
        std::vector<std::string> args = {
            "scanimage", "-d",           "test:0", "--mode", "Color", "--depth",
            "8",         "--resolution", "300",    "-l",     "0",     "-t",
            "0",         "-x",           "200",    "-y",     "200",   "--test-picture",
            strPicture,  "--format=pnm"};
        std::vector<char*> argv;
        for (std::string& strArg : args)
            argv.push_back(strArg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawnp(&m_pid, "scanimage", &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    CScanimageRun(const CScanimageRun&) = delete;
    CScanimageRun& operator=(const CScanimageRun&) = delete;
    ~CScanimageRun() { Reap(std::chrono::seconds(1)); }

    bool Started() const { return m_pid > 0; }
    // Until the child has gone or the file holds nWholeSize bytes.
    void WaitForFile(uintmax_t nWholeSize) {
        std::error_code error;
        while (!Exited() && !(nWholeSize > 0 && std::filesystem::file_size(m_output, error) >= nWholeSize))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // The child's exit, waited for up to the limit; a child still there then is stopped.
    void Reap(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!Exited() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!Exited()) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_bExited = true;
        }
    }

private:
    bool Exited() {
        if (!m_bExited && m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            m_bExited = true;
        return m_bExited || m_pid <= 0;
    }

    std::filesystem::path m_output;
    pid_t m_pid = -1;
    bool m_bExited = false;
};

void BM_ScanimageIntoAFile(benchmark::State& state) {
    if (!SaneReady())
        state.SkipWithError("SANE's test device is missing");
    const std::filesystem::path output = SaneConfigFolder() / "scan.pnm";
    {
        CScanimageRun first(output); // untimed: the size of a whole file
        first.Reap(std::chrono::seconds(5));
    }
    std::error_code error;
    const uintmax_t nWholeSize = std::filesystem::file_size(output, error);
    if (error || nWholeSize < 2362u * 2362u * 3u)
        state.SkipWithError("scanimage wrote no whole picture");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CScanimageRun run(output);
        if (!run.Started())
            state.SkipWithError("scanimage cannot be started");
        run.WaitForFile(nWholeSize);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

BENCHMARK(BM_ScanThroughTheCommand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanimageIntoAFile)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_MAIN();
