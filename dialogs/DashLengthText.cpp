/*
 * Converts dash lengths between stored millimetres and the text shown in the user's unit, where
 * unit 1 is inches and any other value millimetres.
 */
#include "dialogs/DashLengthText.h"

#include "common/NumberText.h"
#include "common/UnitHelpers.h"
#include "dialogs/SeparatorText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinMm = 0.1;
constexpr double kMaxMm = 100.0;
constexpr double kMinInch = 0.01;
constexpr double kMaxInch = 3.94;

} // namespace

std::string FormatDashLength(double dMm, int nUnit) {
    if (nUnit != 1)
        return FormatWithUserSeparator(dMm, 1);
    // A length that rounds to zero is shown as the minimum: 0.1 mm is 0.0039 inch, rounds to 0 and
    // shows as 0.01.
    return FormatWithUserSeparator(std::max(kMinInch, std::round(dMm / 25.4 * 100.0) / 100.0), 2);
}

std::optional<double> ParseDashLength(const std::string& strText, int nUnit) {
    bool bError = false;
    const double dValue = ParseNumberText(strText, &bError);
    // A hair of slack, so that a typed limit such as 3.94 is not lost to its binary form.
    constexpr double kSlack = 1e-9;
    const double dMin = nUnit == 1 ? kMinInch : kMinMm;
    const double dMax = nUnit == 1 ? kMaxInch : kMaxMm;
    if (bError || dValue < dMin - kSlack || dValue > dMax + kSlack)
        return std::nullopt;
    // The slack keeps a product just under a step from losing a whole step when cut; 0.33 inch
    // gives 8.382 mm.
    return nUnit == 1 ? TruncateToStep(dValue * 25.4 + kSlack, 1000) : TruncateToStep(dValue + kSlack, 10);
}

std::string FormatDashLimit(bool bMaximum, int nUnit) {
    if (nUnit == 1)
        return FormatWithUserSeparator(bMaximum ? kMaxInch : kMinInch, 2);
    return FormatWithUserSeparator(bMaximum ? kMaxMm : kMinMm, 1);
}
