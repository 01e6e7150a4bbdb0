#pragma once
// The number form of the plot stream. A value given in thousandths is truncated toward zero and
// written as a whole number when it is one ("3"), else with up to three decimals and no trailing
// zeros ("12.5"). The sign belongs to the whole number: -250 thousandths is "-0.25". NaN counts as
// 0; a value beyond the 64-bit range is held at its end.

#include <cstddef>
#include <string>

// Room that WriteThousandths may use, a little more than the longest number.
inline constexpr size_t kThousandthsRoom = 32;

// Writes the number at p, which has kThousandthsRoom bytes of room, and returns its end.
char* WriteThousandths(char* p, double dThousandths);
// Writes x "," y at p, which has twice that room, and returns the end.
char* WriteThousandthsPair(char* p, double dX, double dY);
void AppendThousandths(std::string& text, double dThousandths);
// Replaces text with the number.
void FormatThousandths(double dThousandths, std::string& text);
