#include "model/PlotNumberText.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// A number text of up to four characters, stored in four bytes whatever its length.
struct CShortText {
    char text[4];
    uint8_t nLength;
};

// The text of each fraction 0..999 thousandths: ".5", ".25", ".125"; none for 0. A whole plot
// stream is millions of these numbers, so they are looked up rather than worked out.
constexpr std::array<CShortText, 1000> MakeFractions() {
    std::array<CShortText, 1000> fractions{};
    for (unsigned i = 1; i < 1000; ++i) {
        CShortText& f = fractions[i];
        f.text[0] = '.';
        f.text[1] = static_cast<char>('0' + i / 100);
        f.text[2] = static_cast<char>('0' + i / 10 % 10);
        f.text[3] = static_cast<char>('0' + i % 10);
        f.nLength = i % 100 == 0 ? 2 : i % 10 == 0 ? 3 : 4;
    }
    return fractions;
}

// The text of each whole number below 10^4, looked up for the same reason: the plot numbers of a
// sheet of up to 10^4 steps (half a metre at 20 steps a millimetre) have no more digits.
constexpr std::array<CShortText, 10000> MakeShortWholes() {
    std::array<CShortText, 10000> wholes{};
    for (unsigned i = 0; i < 10000; ++i) {
        CShortText& w = wholes[i];
        w.nLength = i >= 1000 ? 4 : i >= 100 ? 3 : i >= 10 ? 2 : 1;
        unsigned v = i;
        for (unsigned k = w.nLength; k-- > 0; v /= 10)
            w.text[k] = static_cast<char>('0' + v % 10);
    }
    return wholes;
}

constexpr std::array<CShortText, 1000> kFractions = MakeFractions();
constexpr std::array<CShortText, 10000> kShortWholes = MakeShortWholes();

char* WriteShortText(char* p, const CShortText& text) {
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
    if (n < kShortWholes.size())
        return WriteShortText(p, kShortWholes[n]);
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

// A number of 2^32 thousandths or more, NaN or infinite: NaN counts as 0, and beyond the 64-bit
// range the value is held at its end.
char* WriteWideNumber(char* p, double dThousandths) {
    const double magnitude = std::fabs(dThousandths);
    const uint64_t n = std::isnan(magnitude)                ? 0
                       : magnitude >= 9223372036854775808.0 ? std::numeric_limits<int64_t>::max()
                                                            : static_cast<uint64_t>(magnitude);
    if (n != 0 && dThousandths < 0.0)
        *p++ = '-';
    const uint64_t whole = n / 1000;
    p = whole < 100000000 ? WriteSmallWhole(p, static_cast<uint32_t>(whole)) : WriteLargeWhole(p, whole);
    return WriteShortText(p, kFractions[n % 1000]);
}

// Every plot coordinate of a real sheet is below 2^32 thousandths of a step and takes the 32-bit
// way, inline in both writers so that a point's two numbers cost one call. The conversion
// truncates toward zero.
inline char* WriteNumber(char* p, double dThousandths) {
    const double magnitude = std::fabs(dThousandths);
    if (!(magnitude < 4294967296.0))
        return WriteWideNumber(p, dThousandths);
    const auto n = static_cast<uint32_t>(magnitude);
    *p = '-';
    p += n != 0 && dThousandths < 0.0;
    return WriteShortText(WriteSmallWhole(p, n / 1000), kFractions[n % 1000]);
}

} // namespace

char* WriteThousandths(char* p, double dThousandths) {
    return WriteNumber(p, dThousandths);
}

char* WriteThousandthsPair(char* p, double dX, double dY) {
    p = WriteNumber(p, dX);
    *p++ = ',';
    return WriteNumber(p, dY);
}

void AppendThousandths(std::string& text, double dThousandths) {
    char buf[kThousandthsRoom];
    text.append(buf, WriteThousandths(buf, dThousandths));
}

void FormatThousandths(double dThousandths, std::string& text) {
    text.clear();
    AppendThousandths(text, dThousandths);
}
