#pragma once
// The launcher of work without a window of its own: the process's progress sink keeps the interface
// alive during the wait, and its cancel (Escape) ends the program, which then counts as aborted.

#include "platform/ProgramLauncher.h"

class CPumpingLauncher : public CProgramLauncher {
public:
    CProcessExit Run(const std::filesystem::path& program, const std::vector<std::string>& args) override;
};
