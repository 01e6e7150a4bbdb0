#pragma once
// The dashed line's segment and spacing as the Cutline Settings of the small cutters show and read
// them: millimetres with one decimal or inches with two, with the user's separator.

#include <optional>
#include <string>

std::string FormatDashLength(double dMm, int nUnit);
// The length in millimetres as stored (cut to 0.1 mm, or to 0.001 mm from inches); nothing for a
// text that is no number or lies outside 0.1 to 100 mm (0.01 to 3.94 inch).
std::optional<double> ParseDashLength(const std::string& strText, int nUnit);
// The limits as the range message names them, in the unit.
std::string FormatDashLimit(bool bMaximum, int nUnit);
