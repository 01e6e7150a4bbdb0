/*
 * Formats a number with fixed decimals, then replaces each point with the user's separator for
 * display.
 */
#include "dialogs/SeparatorText.h"

#include "common/DecimalSeparator.h"
#include "common/NumberText.h"

#include <algorithm>

std::string FormatWithUserSeparator(double dValue, int nDecimals) {
    std::string text = FormatNumberText(dValue, nDecimals);
    std::replace(text.begin(), text.end(), '.', GetDecimalSeparator());
    return text;
}
