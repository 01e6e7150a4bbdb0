/*
 * Converts paper lengths between whole hundredths of a millimetre and the user's text, and looks
 * up the largest size per plotter model. Inches are cut rather than rounded, with small nudges
 * that keep a typed inch value stable when it is shown again.
 */
#include "dialogs/UserPaperText.h"

#include "common/NumberText.h"
#include "dialogs/SeparatorText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInchPerMm = 0.03937007874015748;

// The inch value cut to hundredths after a rounding nudge, as the lengths are shown.
double ShownInches(double dMm) {
    // Without the nudge a typed 8.26, stored as 20980, would be 8.2598 and show as 8.25.
    return std::trunc((dMm * kInchPerMm + 0.0005) * 100.0) / 100.0;
}

} // namespace

CUserPaperLimits UserPaperLimits(int nModel, bool bLetterType, bool bCarrier) {
    const int nNarrow = bLetterType ? 21590 : 21000;
    switch (nModel) {
    case 103:
    case 104:
    case 105:
    case 106:
        return {21590, bCarrier ? 30500 : 102500};
    case 101:
    case 102:
    case 202:
        return {nNarrow, bCarrier ? 29700 : 102500};
    case 204:
    case 205:
        return {nNarrow, bCarrier ? 30500 : 102500};
    case 201:
    case 203:
        return {nNarrow, 102500};
    case 501:
    case 502:
    case 503:
        return {121300, 1600000};
    default:
        return {152400, 1600000};
    }
}

std::string FormatPaperLength(int nHundredths, int nUnit) {
    const double dMm = nHundredths / 100.0;
    return FormatWithUserSeparator(nUnit == 1 ? ShownInches(dMm) : dMm, 2);
}

std::string FormatPaperLimit(int nHundredths, int nUnit, bool bMinimum) {
    const double dMm = nHundredths / 100.0;
    if (nUnit != 1)
        return FormatWithUserSeparator(dMm, 2);
    // A maximum is cut down so that typing it is accepted: 21000 is named as 8.26, which reads as
    // 20980, while 8.27 would read as 21006.
    return FormatWithUserSeparator(bMinimum ? dMm * kInchPerMm + 0.00005 : ShownInches(dMm), 2);
}

std::optional<int> ParsePaperLength(const std::string& strText, int nUnit) {
    bool bError = false;
    double dMm = ParseNumberText(strText, &bError);
    if (bError)
        return std::nullopt;
    if (nUnit == 1)
        dMm = dMm * 25.4 + std::copysign(0.005, dMm);
    // The nudge keeps a typed 210.01 from reading as 21000.9999...
    const double dHundredths = std::trunc(dMm * 100.0 + std::copysign(1e-7, dMm));
    // Checked before the cast, since converting a double that does not fit an int is undefined.
    if (!std::isfinite(dHundredths) || std::abs(dHundredths) > 1e9)
        return std::nullopt;
    return int(dHundredths);
}
