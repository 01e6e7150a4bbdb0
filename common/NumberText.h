#pragma once

#include <string>
#include <string_view>

// Fixed-point text of value with exactly `decimals` decimals, rounded to nearest (an exact binary half
// to the even digit), and '.' as the point. The point is always there ("7." for no decimals), so that a
// caller can put the user's separator at length - decimals - 1. Negative decimals count as 0.
std::string FormatNumberText(double value, int decimals);

// The value of a typed number: blanks at both ends ignored, an optional leading sign, then digits with
// at most one user decimal separator (GetDecimalSeparator) and at least one digit. Anything else gives
// 0.0 with *pbError set; on success *pbError is cleared. pbError may be null.
double ParseNumberText(std::string_view text, bool* pbError = nullptr);
