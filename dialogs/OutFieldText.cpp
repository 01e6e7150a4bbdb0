/*
 * Converts between the output settings and the text of their fields, in millimetres or, with unit
 * 1, in inches. Lengths are held as integer hundredths of a millimetre, the overlap as whole
 * millimetres. Each Read function writes its output argument only when the text is accepted;
 * otherwise it returns a check with a message id and arguments, which ShowFieldMessage can
 * display.
 */
#include "dialogs/OutFieldText.h"

#include "common/NumberText.h"
#include "common/UnitHelpers.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/SeparatorText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr uint32_t kOverlapTooWideId = 1604;
constexpr uint32_t kIntRangeId = 1608;
constexpr int32_t kMinScale = 25;
constexpr int32_t kMaxScale = 400;
constexpr double kMaxOverlapMm = 100.0;
// A typed 0.29 is 28.999... hundredths in binary; the cut to whole hundredths must not lose one.
constexpr double kTruncationSlack = 1e-7;

COutFieldCheck Refused(uint32_t nId, std::vector<std::string> args = {}) {
    return {false, nId, std::move(args)};
}

// The slack takes the sign of the value, so both signs are pushed away from zero:
// 28.999999999999996 becomes 29, and its negative becomes -29. A clear fraction such as 28.5 still
// gives 28.
double TruncateWithSlack(double dValue) {
    return std::trunc(dValue + std::copysign(kTruncationSlack, dValue));
}

// The bound as the range message shows it in the unit.
std::string BoundText(int32_t nHundredths, int nUnit, bool bTileMinimum) {
    const double dMm = nHundredths / 100.0;
    if (nUnit != 1)
        return FormatWithUserSeparator(dMm, 2);
    if (bTileMinimum)
        return FormatWithUserSeparator(TruncateToStep(MmToInch(dMm, 1000), 1000), 2);
    return FormatWithUserSeparator(TruncateToStep(MmToInch(dMm, 10000), 100), 2);
}

} // namespace

std::string FormatOutLength(int32_t nHundredths, int nUnit, OutLength kind) {
    const double dMm = nHundredths / 100.0;
    if (nUnit != 1)
        return FormatWithUserSeparator(dMm, 2);
    if (kind == OutLength::tile)
        return FormatWithUserSeparator(TruncateToStep(MmToInch(dMm, 1000), 100), 2);
    return FormatWithUserSeparator(MmToInch(dMm, 10000), 2);
}

// nMin and nMax are inclusive and in hundredths of a millimetre, so 12.5 typed in millimetres is
// compared as 1250. Unreadable text and a value out of range get the same message, which names
// both bounds in the current unit.
COutFieldCheck ReadOutLength(const std::string& strText, int nUnit, int32_t nMin, int32_t nMax,
                             int32_t& nValue, OutLength kind) {
    bool bError = false;
    double dTyped = ParseNumberText(strText, &bError);
    double dMm = dTyped;
    if (nUnit == 1) {
        if (kind == OutLength::tile)
            dTyped = TruncateToStep(dTyped, 100);
        dMm = InchToMm(dTyped, kind == OutLength::tile ? 1000 : 100);
    }
    // The range is checked on the typed value, before it becomes an integer that it may not fit.
    const double dHundredths = TruncateWithSlack(dMm * 100.0);
    if (bError || dHundredths < nMin || dHundredths > nMax)
        return Refused(kRangeInchId,
                       {BoundText(nMin, nUnit, kind == OutLength::tile), BoundText(nMax, nUnit, false)});
    nValue = static_cast<int32_t>(dHundredths);
    return {};
}

COutFieldCheck ReadScale(const std::string& strText, int32_t& nScale) {
    // The empty test is needed because all_of is true for an empty string. Signs, blanks and
    // separators are refused, so "+50" and "50.5" do not pass.
    const bool bDigits = !strText.empty() && std::all_of(strText.begin(), strText.end(),
                                                         [](char c) { return c >= '0' && c <= '9'; });
    if (!bDigits)
        return Refused(kInvalidValueId);
    int64_t nValue = 0;
    const auto [pEnd, error] = std::from_chars(strText.data(), strText.data() + strText.size(), nValue);
    // A digit string too long for 64 bits sets error and gets the range message, as 24 or 401
    // would.
    if (error != std::errc() || nValue < kMinScale || nValue > kMaxScale)
        return Refused(kIntRangeId, {std::to_string(kMinScale), std::to_string(kMaxScale)});
    nScale = static_cast<int32_t>(nValue);
    return {};
}

COutFieldCheck ReadOverlap(const std::string& strText, int nUnit, int32_t nTileWidth, int32_t nTileHeight,
                           int32_t& nOverlap) {
    bool bError = false;
    double dMm = ParseNumberText(strText, &bError);
    if (bError)
        return Refused(kInvalidValueId);
    // The cut comes before the range test, which matters at the upper bound: 3.94 inches is
    // 100.076 mm, just over the 100 mm limit.
    if (nUnit == 1)
        dMm = TruncateToStep(InchToMm(dMm, 100), 10);
    if (dMm < 0.0 || dMm > kMaxOverlapMm) {
        if (nUnit == 1)
            return Refused(kRangeInchId, {FormatWithUserSeparator(0.0, 2), FormatWithUserSeparator(3.94, 2)});
        return Refused(kIntRangeId, {"0", "100"});
    }
    // Tile sizes are in hundredths of a millimetre. An overlap equal to the tile is refused too,
    // as it would leave no advance from one tile to the next: with a width of 5000, 50 mm fails
    // and 49.9 passes.
    if (dMm >= nTileWidth / 100.0 || dMm >= nTileHeight / 100.0)
        return Refused(kOverlapTooWideId);
    // Only whole millimetres are kept, so 49.9 is stored as 49.
    nOverlap = static_cast<int32_t>(std::trunc(dMm));
    return {};
}

std::string FormatOverlap(int32_t nOverlap, int nUnit) {
    return nUnit == 1 ? FormatWithUserSeparator(MmToInch(nOverlap, 10000), 2) : std::to_string(nOverlap);
}

void ShowFieldMessage(CPrompter& prompter, const COutFieldCheck& check) {
    // The refusals built above carry either two arguments or none, and this count selects the
    // message call.
    if (check.m_args.size() == 2)
        prompter.MessageBoxIdArgs(check.m_nMessageId, {check.m_args[0], check.m_args[1]}, PromptButtons::ok,
                                  PromptIcon::exclamation);
    else
        prompter.MessageBoxId(check.m_nMessageId, PromptButtons::ok, PromptIcon::exclamation);
}
