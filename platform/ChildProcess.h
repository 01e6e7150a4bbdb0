#pragma once
// A program started with an argument vector (never through a shell), and the look at its end.

#include "platform/ProcessExit.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

class CChildProcess {
public:
    CChildProcess() = default;
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    // A program still running is ended, so that none outlives the one who started it unseen.
    ~CChildProcess();

    // Starts the program at that path; args follow the program name. False when it could not start.
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& args);

    // True once the program has ended (or never started); Exit() then tells how.
    bool HasEnded();
    // Waits at most timeoutMs for the end; true once the program has ended.
    bool WaitForEnd(int timeoutMs);
    // Ends the program at once; its end is reported as aborted.
    void Kill();

    const CProcessExit& Exit() const { return m_exit; }
    // The process id while the program runs; -1 before its start and after its end.
    pid_t Id() const { return m_pid; }

private:
    void Reaped(int status);
    void Forget();

    pid_t m_pid = -1;
    int m_pidFd = -1; // readable once the program has ended; -1 where the kernel has none
    CProcessExit m_exit;
};
