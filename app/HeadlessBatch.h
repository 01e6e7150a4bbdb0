#pragma once
// The batch conversion needs no display: without one, it runs on the offscreen platform.

#include <string>
#include <vector>

// Call before the Qt application exists, with the arguments after the program name. A platform
// the user chose is kept.
void SelectPlatformForBatch(const std::vector<std::string>& args);
