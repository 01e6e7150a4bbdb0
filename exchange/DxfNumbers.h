#pragma once
// Numbers of drawing-exchange value texts, as the usual decimal conversion reads them: leading
// blanks skipped, a sign, then as many characters as make a number; a text without one gives 0.
// The reading does not depend on the process's locale.

#include <cstdint>
#include <optional>

// Saturates at the ends of the int32 range.
int32_t ParseDxfInt(const char* pszText);
// Nothing for a value that is not finite (nan, inf, or beyond the double range).
std::optional<double> ParseDxfDouble(const char* pszText);
