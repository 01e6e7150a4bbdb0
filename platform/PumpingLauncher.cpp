/*
 * Starts a child process and hands it to a wait function, either the default one built here or the
 * caller's.
 */
#include "platform/PumpingLauncher.h"

#include "platform/ProcessWait.h"
#include "platform/ProgressSink.h"

CPumpingLauncher::CPumpingLauncher()
    : m_wait([](CChildProcess& process) {
          // Looked up at each wait, because the sink belongs to the thread that waits.
          CProgressSink& sink = CurrentProgressSink();
          return WaitPumping(
              process, [&sink] { sink.Pump(); }, [&sink] { return sink.IsCancelled(); });
      }) {}

CProcessExit CPumpingLauncher::Run(const std::filesystem::path& program,
                                   const std::vector<std::string>& args) {
    CChildProcess process;
    if (!process.Start(program, args))
        return {};
    return m_wait(process);
}
