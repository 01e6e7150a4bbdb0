#pragma once
// Runs a program to its end while the interface stays alive: the start and wait of the plotter
// controller.

#include "platform/ProcessExit.h"

#include <filesystem>
#include <string>
#include <vector>

class CProgramLauncher {
public:
    virtual ~CProgramLauncher() = default;

    // Starts the program with the arguments (never through a shell) and waits for its end;
    // ProcessEnd::notStarted when it could not be started.
    virtual CProcessExit Run(const std::filesystem::path& program, const std::vector<std::string>& args) = 0;
};
