#include "platform/PumpingLauncher.h"

#include "platform/ChildProcess.h"
#include "platform/ProcessWait.h"
#include "platform/ProgressSink.h"

CProcessExit CPumpingLauncher::Run(const std::filesystem::path& program,
                                   const std::vector<std::string>& args) {
    CChildProcess process;
    if (!process.Start(program, args))
        return {};
    CProgressSink& sink = CurrentProgressSink();
    return WaitPumping(
        process, [&sink] { sink.Pump(); }, [&sink] { return sink.IsCancelled(); });
}
