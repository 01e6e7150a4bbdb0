#pragma once

#include "platform/DevMode.h"
#include "platform/DevNames.h"

#include <optional>
#include <string>

// A printer being chosen in a dialog, with copies of its settings blocks. The copies become the
// application's printer only when the choice is committed; otherwise they are dropped.
struct PrinterSelection {
    std::string strDevice;
    std::string strDriver;
    std::string strPort;
    std::optional<CDevMode> devMode;
    std::optional<CDevNames> devNames;
};
