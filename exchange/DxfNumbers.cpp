/*
 * Converts value texts to int32 or double, clamping the integers and refusing doubles that are not
 * finite.
 */
#include "exchange/DxfNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

} // namespace

int32_t ParseDxfInt(const char* pszText) {
    const char* p = SkipBlanks(pszText);
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // One past the int32 maximum, so "-2147483648" keeps its value while "2147483648" becomes
    // 2147483647. Clamping at each digit also keeps n * 10 inside int64 however long the text is.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        n = std::min(kLimit, n * 10 + (*p - '0'));
    if (bNegative)
        return static_cast<int32_t>(-n);
    return static_cast<int32_t>(std::min<int64_t>(n, kLimit - 1));
}

std::optional<double> ParseDxfDouble(const char* pszText) {
    const char* p = SkipBlanks(pszText);
    // std::from_chars does not accept a leading plus sign.
    if (*p == '+')
        ++p;
    double d = 0.0;
    const auto [pEnd, ec] = std::from_chars(p, p + std::strlen(p), d);
    if (ec == std::errc::invalid_argument)
        return 0.0;
    // from_chars leaves d untouched here, so strtod tells the cases apart: "1e400" gives infinity
    // and then nothing, "1e-400" gives 0.
    if (ec == std::errc::result_out_of_range) {
        // Too small is 0 (or nearly), too large is not finite.
        d = std::strtod(p, nullptr);
    }
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}
