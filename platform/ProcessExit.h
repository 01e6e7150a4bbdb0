#pragma once
// How a started program ended, as the process waits report it.

enum class ProcessEnd { exited, crashed, aborted, notStarted };

struct CProcessExit {
    ProcessEnd m_end = ProcessEnd::notStarted;
    int m_nExitCode = -1; // the program's exit status; meaningful only when it exited

    bool Exited() const { return m_end == ProcessEnd::exited; }
};
