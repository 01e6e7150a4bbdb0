#pragma once
// The number form of the plot stream. A value given in thousandths is truncated toward zero and
// written as a whole number when it is one ("3"), else with up to three decimals and no trailing
// zeros ("12.5"). The sign belongs to the whole number: -250 thousandths is "-0.25". NaN counts as
// 0; a value beyond the 64-bit range is held at its end.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Room that WriteThousandths may use, a little more than the longest number.
inline constexpr size_t kThousandthsRoom = 32;

// A piece of a number text of up to four characters, stored in four bytes whatever its length.
struct CPlotNumberPiece {
    char text[4];
    uint8_t nLength;
};
// The texts of the whole numbers below 10^4 and of the fractions 0..999 thousandths (".5", ".25",
// ".125"; none for 0). A plot stream is millions of numbers, so they are looked up, not worked out.
extern const std::array<CPlotNumberPiece, 10000> g_plotShortWholes;
extern const std::array<CPlotNumberPiece, 1000> g_plotFractions;

// The numbers of 10^7 thousandths or more, NaN and infinities.
char* WriteLongThousandths(char* p, double dThousandths);

// Writes the number at p, which has kThousandthsRoom bytes of room, and returns its end. Inline:
// the numbers of a sheet of up to 10^4 steps (half a metre at 20 steps a millimetre) are two
// lookups.
inline char* WriteThousandths(char* p, double dThousandths) {
    const double magnitude = std::fabs(dThousandths);
    if (!(magnitude < 1e7))
        return WriteLongThousandths(p, dThousandths);
    const auto n = static_cast<uint32_t>(magnitude); // truncates toward zero
    *p = '-';
    p += n != 0 && dThousandths < 0.0;
    const CPlotNumberPiece& whole = g_plotShortWholes[n / 1000];
    std::memcpy(p, whole.text, sizeof whole.text);
    p += whole.nLength;
    const CPlotNumberPiece& fraction = g_plotFractions[n % 1000];
    std::memcpy(p, fraction.text, sizeof fraction.text);
    return p + fraction.nLength;
}

void AppendThousandths(std::string& text, double dThousandths);
// Replaces text with the number.
void FormatThousandths(double dThousandths, std::string& text);
