#include "model/PlotNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The magnitude of the value truncated toward zero, and its sign.
uint64_t TruncatedMagnitude(double v, bool& bNegative) {
    bNegative = false;
    if (std::isnan(v))
        return 0;
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
    bNegative = v < 0.0;
    const double magnitude = std::trunc(std::fabs(v));
    if (magnitude == 0.0)
        bNegative = false;
    return magnitude >= kLimit ? kMax : static_cast<uint64_t>(magnitude);
}

} // namespace

void FormatThousandths(double dThousandths, std::string& text) {
    bool bNegative;
    const uint64_t n = TruncatedMagnitude(dThousandths, bNegative);
    char buf[32];
    char* p = buf;
    if (bNegative)
        *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, n / 1000).ptr;
    const unsigned frac = static_cast<unsigned>(n % 1000);
    if (frac != 0) {
        *p++ = '.';
        char digits[3] = {static_cast<char>('0' + frac / 100), static_cast<char>('0' + frac / 10 % 10),
                          static_cast<char>('0' + frac % 10)};
        int nDigits = 3;
        while (digits[nDigits - 1] == '0')
            --nDigits;
        for (int i = 0; i < nDigits; ++i)
            *p++ = digits[i];
    }
    text.assign(buf, p);
}
