/*
 * Copies and compares one paper entry and converts it to and from its text form. Parse splits the
 * text at the first two commas, and what follows the second must be digits only, so a third comma
 * makes it fail. The id takes part in Differs but not in the text, and Parse leaves it unchanged.
 */
#include "output/PaperSize.h"

#include <limits>
#include <optional>

namespace {

// Decimal digits only, no sign or blank; empty text is 0. Nothing for other characters or a value
// beyond the 32-bit range.
std::optional<int32_t> ParseDigits(std::string_view text) {
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checked after every digit, so the value stays near ten times the limit at most and the
        // 64-bit arithmetic cannot overflow.
        if (value > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(value);
}

} // namespace

CPaperSize& CPaperSize::Assign(const CPaperSize& other) {
    if (&other != this) {
        *this = other;
    }
    return *this;
}

bool CPaperSize::Differs(const CPaperSize& other) const {
    if (&other == this) {
        return false;
    }
    return m_nId != other.m_nId || m_strName != other.m_strName || m_nWidth != other.m_nWidth ||
           m_nHeight != other.m_nHeight;
}

std::string CPaperSize::Format() const {
    return m_strName + ',' + std::to_string(m_nWidth) + ',' + std::to_string(m_nHeight);
}

bool CPaperSize::Parse(std::string_view text) {
    m_strName.clear();
    const size_t firstComma = text.find(',');
    if (firstComma == std::string_view::npos) {
        return false;
    }
    m_strName = text.substr(0, firstComma);

    const std::string_view rest = text.substr(firstComma + 1);
    const size_t secondComma = rest.find(',');
    if (secondComma == std::string_view::npos) {
        return false;
    }
    const std::optional<int32_t> width = ParseDigits(rest.substr(0, secondComma));
    if (!width) {
        return false;
    }
    m_nWidth = *width;
    // Also catches an empty width, which ParseDigits returns as 0. The text "A4,0,29700" fails
    // here with the name and the width 0 already stored.
    if (m_nWidth < 1) {
        return false;
    }

    const std::optional<int32_t> height = ParseDigits(rest.substr(secondComma + 1));
    if (!height) {
        return false;
    }
    m_nHeight = *height;
    return m_nHeight >= 1;
}
