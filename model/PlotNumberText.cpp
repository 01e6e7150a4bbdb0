#include "model/PlotNumberText.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::array<CPlotNumberPiece, 1000> MakeFractions() {
    std::array<CPlotNumberPiece, 1000> fractions{};
    for (unsigned i = 1; i < 1000; ++i) {
        CPlotNumberPiece& f = fractions[i];
        f.text[0] = '.';
        f.text[1] = static_cast<char>('0' + i / 100);
        f.text[2] = static_cast<char>('0' + i / 10 % 10);
        f.text[3] = static_cast<char>('0' + i % 10);
        f.nLength = i % 100 == 0 ? 2 : i % 10 == 0 ? 3 : 4;
    }
    return fractions;
}

constexpr std::array<CPlotNumberPiece, 10000> MakeShortWholes() {
    std::array<CPlotNumberPiece, 10000> wholes{};
    for (unsigned i = 0; i < 10000; ++i) {
        CPlotNumberPiece& w = wholes[i];
        w.nLength = i >= 1000 ? 4 : i >= 100 ? 3 : i >= 10 ? 2 : 1;
        unsigned v = i;
        for (unsigned k = w.nLength; k-- > 0; v /= 10)
            w.text[k] = static_cast<char>('0' + v % 10);
    }
    return wholes;
}

} // namespace

constinit const std::array<CPlotNumberPiece, 1000> g_plotFractions = MakeFractions();
constinit const std::array<CPlotNumberPiece, 10000> g_plotShortWholes = MakeShortWholes();

namespace {

char* WritePiece(char* p, const CPlotNumberPiece& text) {
    std::memcpy(p, text.text, sizeof text.text);
    return p + text.nLength;
}

static_assert(std::endian::native == std::endian::little, "the digit words are stored lowest byte first");

// The eight decimal digits of n < 10^8 as the bytes 0..9 of one word, the first digit in the lowest
// byte, worked out in lanes: two halves of four digits, then four pairs, then eight digits.
uint64_t EightDigits(uint32_t n) {
    const uint64_t halves = n / 10000 | uint64_t{n % 10000} << 32;
    const uint64_t hundreds = (halves * 10486) >> 20 & 0x0000007F0000007F; // x / 100 below 10^4
    const uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
    const uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000F; // x / 10 below 100
    return tens | (pairs - tens * 10) << 8;
}

// A whole number below 10^8: looked up below 10^4, else its digits built in a register, the
// leading zeros shifted out, and stored at once.
char* WriteSmallWhole(char* p, uint32_t n) {
    if (n < g_plotShortWholes.size())
        return WritePiece(p, g_plotShortWholes[n]);
    const uint64_t digits = EightDigits(n);
    // The leading zero digits are the low zero bytes; the last digit is always written.
    const int nZeros = std::countr_zero(digits | uint64_t{1} << 56) / 8;
    const uint64_t text = (digits + 0x3030303030303030) >> (8 * nZeros);
    std::memcpy(p, &text, sizeof text);
    return p + (8 - nZeros);
}

char* WriteLargeWhole(char* p, uint64_t n) {
    char digits[20];
    char* const pEnd = digits + sizeof digits;
    char* q = pEnd;
    do {
        *--q = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    const size_t nDigits = static_cast<size_t>(pEnd - q);
    std::memcpy(p, q, nDigits);
    return p + nDigits;
}

} // namespace

char* WriteLongThousandths(char* p, double dThousandths) {
    const double magnitude = std::fabs(dThousandths);
    const uint64_t n = std::isnan(magnitude)                ? 0
                       : magnitude >= 9223372036854775808.0 ? std::numeric_limits<int64_t>::max()
                                                            : static_cast<uint64_t>(magnitude);
    if (n != 0 && dThousandths < 0.0)
        *p++ = '-';
    const uint64_t whole = n / 1000;
    p = whole < 100000000 ? WriteSmallWhole(p, static_cast<uint32_t>(whole)) : WriteLargeWhole(p, whole);
    return WritePiece(p, g_plotFractions[n % 1000]);
}

void AppendThousandths(std::string& text, double dThousandths) {
    char buf[kThousandthsRoom];
    text.append(buf, WriteThousandths(buf, dThousandths));
}

void FormatThousandths(double dThousandths, std::string& text) {
    text.clear();
    AppendThousandths(text, dThousandths);
}
