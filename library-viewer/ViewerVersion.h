#pragma once
// The viewer's version: the full text set when it is built, and the short one of the status bar.

#include <string>

// "3.05.1.0" gives "3.05": up to the second dot. "0.0" for a text without a dot.
std::string ShortVersion(const std::string& strFullVersion);
