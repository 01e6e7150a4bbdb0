#include "common/NumberText.h"

#include "common/DecimalSeparator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace {

// Room for the longest fixed-point text of a finite double before its decimals: sign, 309 digits,
// point. With it the conversion cannot run out of buffer.
constexpr std::size_t kMaxIntegerText = 311;

constexpr std::string_view kBlanks = " \t\r\n\f\v";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

double Fail(bool* pbError) {
    if (pbError != nullptr) {
        *pbError = true;
    }
    return 0.0;
}

} // namespace

std::string FormatNumberText(double value, int decimals) {
    decimals = std::max(decimals, 0);
    // NaN and infinity have no digits; they show as zero so that the text keeps its layout.
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    std::string text(kMaxIntegerText + static_cast<std::size_t>(decimals), '\0');
    const std::to_chars_result result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    if (decimals == 0) {
        text += '.';
    }
    // -0.0 and negatives that round to zero read as plain zero.
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

double ParseNumberText(std::string_view text, bool* pbError) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return Fail(pbError);
    }
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);

    bool bNegative = false;
    if (text.front() == '-' || text.front() == '+') {
        bNegative = text.front() == '-';
        text.remove_prefix(1);
    }

    const char cSeparator = GetDecimalSeparator();
    std::string number;
    number.reserve(text.size());
    bool bSeparatorSeen = false;
    bool bDigitSeen = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            bDigitSeen = true;
            number += c;
        } else if (c == cSeparator && !bSeparatorSeen) {
            bSeparatorSeen = true;
            number += '.';
        } else {
            return Fail(pbError);
        }
    }
    // A lone sign or separator is no number.
    if (!bDigitSeen) {
        return Fail(pbError);
    }

    double value = 0.0;
    const char* const pEnd = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(number.data(), pEnd, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != pEnd) {
        return Fail(pbError);
    }
    if (pbError != nullptr) {
        *pbError = false;
    }
    return bNegative ? -value : value;
}
