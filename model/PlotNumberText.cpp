#include "model/PlotNumberText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The text of each fraction 0..999 thousandths: ".5", ".25", ".125"; none for 0. A whole plot
// stream is millions of these numbers, so they are looked up rather than worked out.
struct CFraction {
    char text[4];
    uint8_t nLength;
};

constexpr std::array<CFraction, 1000> MakeFractions() {
    std::array<CFraction, 1000> fractions{};
    for (unsigned i = 1; i < 1000; ++i) {
        CFraction& f = fractions[i];
        f.text[0] = '.';
        f.text[1] = static_cast<char>('0' + i / 100);
        f.text[2] = static_cast<char>('0' + i / 10 % 10);
        f.text[3] = static_cast<char>('0' + i % 10);
        f.nLength = i % 100 == 0 ? 2 : i % 10 == 0 ? 3 : 4;
    }
    return fractions;
}

constexpr std::array<CFraction, 1000> kFractions = MakeFractions();

constexpr std::array<char, 200> MakeDigitPairs() {
    std::array<char, 200> pairs{};
    for (unsigned i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}

constexpr std::array<char, 200> kDigitPairs = MakeDigitPairs();

uint16_t DigitPair(uint32_t n) {
    uint16_t pair;
    std::memcpy(&pair, &kDigitPairs[n * 2], 2);
    return pair;
}

// A whole number below 10^8: its eight digits built in a register, the leading zeros shifted out,
// and stored at once.
char* WriteSmallWhole(char* p, uint32_t n) {
    const uint32_t hi = n / 10000;
    const uint32_t lo = n % 10000;
    uint64_t digits = uint64_t{DigitPair(hi / 100)} | uint64_t{DigitPair(hi % 100)} << 16 |
                      uint64_t{DigitPair(lo / 100)} << 32 | uint64_t{DigitPair(lo % 100)} << 48;
    const int nDigits = 1 + (n >= 10) + (n >= 100) + (n >= 1000) + (n >= 10000) + (n >= 100000) +
                        (n >= 1000000) + (n >= 10000000);
    digits >>= 8 * (8 - nDigits);
    std::memcpy(p, &digits, sizeof digits);
    return p + nDigits;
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

char* WriteThousandths(char* p, double dThousandths) {
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    const double magnitude = std::fabs(dThousandths);
    // The conversion truncates toward zero; NaN fails both tests and counts as 0.
    uint64_t n = 0;
    if (magnitude >= kLimit)
        n = std::numeric_limits<int64_t>::max();
    else if (magnitude >= 1.0)
        n = static_cast<uint64_t>(static_cast<int64_t>(magnitude));
    if (n != 0 && dThousandths < 0.0)
        *p++ = '-';
    const uint64_t whole = n / 1000;
    p = whole < 100000000 ? WriteSmallWhole(p, static_cast<uint32_t>(whole)) : WriteLargeWhole(p, whole);
    const CFraction& fraction = kFractions[n % 1000];
    std::memcpy(p, fraction.text, sizeof fraction.text);
    return p + fraction.nLength;
}

void AppendThousandths(std::string& text, double dThousandths) {
    char buf[kThousandthsRoom];
    text.append(buf, WriteThousandths(buf, dThousandths));
}

void FormatThousandths(double dThousandths, std::string& text) {
    text.clear();
    AppendThousandths(text, dThousandths);
}
