#pragma once
// The number form of the plot stream. A value given in thousandths is truncated toward zero and
// written as a whole number when it is one ("3"), else with up to three decimals and no trailing
// zeros ("12.5"). The sign belongs to the whole number: -250 thousandths is "-0.25".

#include <string>

// Replaces text with the number. NaN counts as 0; a value beyond the 64-bit range is held at its end.
void FormatThousandths(double dThousandths, std::string& text);
