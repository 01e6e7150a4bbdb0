// Opening the Text Settings dialog with its face and script lists and its sample, against listing
// the TrueType families with fontconfig's own command.
#include "bench/WidgetBenchmarkMain.h"
#include "dialogs/TextDlg.h"
#include "platform/ScriptedPrompter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

// One benchmark builds, fills, shows and rejects a new dialog in each timed iteration, while the
// other spawns a child process and waits for its exit. Both therefore time a complete run, with
// nothing kept from one iteration to the next by the loop itself.
extern char** environ;

namespace {

void BM_TextDialogOpen(benchmark::State& state) {
    CScriptedPrompter prompter;
    for (auto _ : state) {
        CTextDlg dialog(nullptr, prompter);
        dialog.m_strFaceName = "DejaVu Sans";
        dialog.m_bShowText = true;
        dialog.m_strText = "Sample";
        dialog.show();
        // constBits reads the pixels without the deep copy that bits() may make of a shared
        // QImage.
        benchmark::DoNotOptimize(dialog.PreviewImage().constBits());
        dialog.reject();
    }
}
BENCHMARK(BM_TextDialogOpen)->Unit(benchmark::kMillisecond);

void BM_FcListTrueTypeFamilies(benchmark::State& state) {
    char program[] = "fc-list";
    char pattern[] = ":fontformat=TrueType";
    char element[] = "family";
    char* argv[] = {program, pattern, element, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 goes to /dev/null, so the family list stays out of the benchmark's own report.
    // The same actions serve each spawn and are destroyed after the loop.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = -1;
        int status = 0;
        // Waiting makes the time cover the child's whole run and reaps it; a start error, a signal
        // or a non-zero exit code throws.
        if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("fc-list did not run");
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_FcListTrueTypeFamilies)->Unit(benchmark::kMillisecond);

} // namespace

VOLTARI_WIDGET_BENCHMARK_MAIN()
