#include "app/HeadlessBatch.h"

#include "app/AppCommandLine.h"

#include <cstdlib>

// The last argument 0 keeps a QT_QPA_PLATFORM that is already set.
void SelectPlatformForBatch(const std::vector<std::string>& args) {
    if (CAppCommandLine::Parse(args).IsBatch() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}
