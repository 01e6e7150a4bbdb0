#pragma once
// The plotter controller's command line as an argument vector: each switch one argument, without
// the blank that led it on a command line, and a quoted value without its quotes (as the
// controller would see it after a command line's parsing).

#include <cstdint>
#include <string>
#include <vector>

class CJobSettings;

// What the program tells every controller it starts.
struct CControllerOptions {
    bool bDemo = false;        // the program runs in its demonstration mode
    uint64_t nOwnerWindow = 0; // the main window, 0 when there is none
};

// "/demo", "/OWNER<n>" and, for a model with a short name, "/MODEL,<name>".
std::vector<std::string> BasicControllerSwitches(const CControllerOptions& options, int nModel);

// The switches of an output after the basic ones: driver or carrier sheet, the mark and cut mode,
// the orientation and the registration marks. Numbers have six decimals in every locale.
void AppendOutputSwitches(std::vector<std::string>& args, const CJobSettings& job, int nModel, bool bTiling);
