#pragma once
// The launcher of the plotter controller: starts the program and waits for it while the interface
// stays alive. By default the process's progress sink pumps the interface during the wait and its
// cancel (Escape) ends the program, which then counts as aborted; the window program gives the wait
// of its own dialog instead, which is shown while the program runs.

#include "platform/ChildProcess.h"
#include "platform/ProgramLauncher.h"

#include <functional>

class CPumpingLauncher : public CProgramLauncher {
public:
    // Waits for the started program to end and tells how it ended.
    using WaitFunction = std::function<CProcessExit(CChildProcess&)>;

    CPumpingLauncher();
    explicit CPumpingLauncher(WaitFunction wait) : m_wait(std::move(wait)) {}

    CProcessExit Run(const std::filesystem::path& program, const std::vector<std::string>& args) override;

private:
    WaitFunction m_wait;
};
