/*
 * Checks the text of one registration mark field and, if it passes, writes the value to the record
 * in millimetres; a refusal leaves the record as it was and returns a message id with its limits.
 * CheckRegMarkField picks the rule: size and line width have fixed ranges, while origins and
 * distances get limits from the document's extents, the model group and the orientation. The
 * origin check reads the stored mark size and the distance check reads the stored origin, so a
 * change to an earlier value can make a later one invalid until it is checked again.
 */
#include "dialogs/RegMarkFields.h"

#include "common/NumberText.h"
#include "common/UnitHelpers.h"
#include "dialogs/DialogStringIds.h"
#include "dialogs/SeparatorText.h"
#include "output/RegMarkLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kOutsideDocumentId = 1605;
constexpr uint32_t kHigherMmId = 1613;
constexpr uint32_t kHigherInchId = 1614;
constexpr uint32_t kDocumentTooSmallId = 1682;
// In millimetres. Distances typed in inches are converted before they meet this limit.
constexpr double kMinDistance = 40.0;
// Lets a distance that lands exactly on its margin pass in spite of its binary form.
constexpr double kDistanceSlack = 0.00001;

std::string LimitText(double dMm, int nUnit) {
    return nUnit == 1 ? FormatWithUserSeparator(dMm / 25.4, 2) : FormatWithUserSeparator(dMm, 1);
}

// The inch limit as the field shows it: converted at 0.01 inch and cut there.
double InchLimit(double dMm) {
    return TruncateToStep(MmToInch(dMm, 100), 100);
}

CRegMarkFieldCheck Refused(uint32_t nId, std::vector<std::string> args = {}) {
    return {false, nId, std::move(args)};
}

// Both ends are allowed. The comparison runs in the field's own unit against limits cut to what
// the message shows, so a user who types a displayed inch limit is not refused over hidden
// decimals. dStored is written only on success.
CRegMarkFieldCheck CheckRange(const std::string& strText, double& dStored, double dMin, double dMax,
                              int nUnit) {
    bool bError = false;
    const double dValue = ParseNumberText(strText, &bError);
    const double dLow = nUnit == 1 ? InchLimit(dMin) : dMin;
    const double dHigh = nUnit == 1 ? InchLimit(dMax) : dMax;
    if (bError || dValue < dLow || dValue > dHigh) {
        const int nDecimals = nUnit == 1 ? 2 : 1;
        return Refused(nUnit == 1 ? kRangeInchId : kRangeMmId,
                       {FormatWithUserSeparator(dLow, nDecimals), FormatWithUserSeparator(dHigh, nDecimals)});
    }
    dStored = nUnit == 1 ? InchToMm(dValue, 1000) : dValue;
    return {};
}

// An origin or distance in millimetres, cut toward zero (0.1 mm, or 0.01 mm from inches); a text
// that is no number reads as 0.
double ReadLength(const std::string& strText, int nUnit, bool bRoundInches) {
    bool bError = false;
    double dValue = ParseNumberText(strText, &bError);
    // The 0 needs no message of its own: each origin minimum is at least 1 mm and each distance at
    // least 40 mm, so the caller's limit check refuses it.
    if (bError)
        dValue = 0.0;
    if (nUnit != 1)
        return TruncateToStep(dValue, 10);
    // Distances settle on whole hundredths of an inch first: 1.578 becomes 1.58 and is stored as
    // 40.13 mm, where the unrounded value would give 40.08.
    if (bRoundInches)
        dValue = RoundToStep(dValue, 100);
    return TruncateToStep(InchToMm(dValue, 100), 100);
}

// The far margin a distance must leave, along x (or along y).
double FarMargin(const CRegMarkFieldContext& context, bool bAlongX) {
    const bool bS1 = IsRegMarkGroupS1(context.m_nModel);
    if (!bS1 && !IsRegMarkGroupS2(context.m_nModel))
        return 1.0;
    // Without a carrier the 25 mm margin lies along y in portrait and along x in landscape. The
    // other direction, and both directions with a carrier, use the group's margin.
    if (!context.m_bCarrier && context.m_bLandscape == bAlongX)
        return 25.0;
    return bS1 ? 12.7 : 10.0;
}

// Group S1 in portrait needs 12.7 mm along x and 5 mm along y; landscape swaps the two. The
// carrier plays no part here, unlike in FarMargin.
double OriginMinimum(const CRegMarkFieldContext& context, bool bAlongX) {
    const bool bS1 = IsRegMarkGroupS1(context.m_nModel);
    if (!bS1 && !IsRegMarkGroupS2(context.m_nModel))
        return 1.0;
    // Along x the portrait minimum is the group's; along y the landscape one.
    return context.m_bLandscape == bAlongX ? 5.0 : (bS1 ? 12.7 : 10.0);
}

} // namespace

CRegMarkFieldCheck CheckRegMarkField(RegMarkField field, const std::string& strText, CRegMarkSettings& marks,
                                     const CRegMarkFieldContext& context) {
    if (strText.empty())
        return Refused(kInvalidValueId);
    const int nUnit = context.m_nUnit;
    switch (field) {
    case RegMarkField::size:
        return CheckRange(strText, marks.m_dMarkSize, 5.0, 20.0, nUnit);
    case RegMarkField::width:
        return CheckRange(strText, marks.m_dLineWidth, 0.3, 1.0, nUnit);
    case RegMarkField::originX:
    case RegMarkField::originY: {
        const bool bAlongX = field == RegMarkField::originX;
        const double dValue = ReadLength(strText, nUnit, false);
        const double dMinimum = OriginMinimum(context, bAlongX);
        if (dValue < dMinimum)
            return Refused(nUnit == 1 ? kHigherInchId : kHigherMmId, {LimitText(dMinimum, nUnit)});
        // The mark extends from its origin by its size and may end exactly on the edge: with an
        // extent of 210 and a mark of 20, an origin of 190 passes and 190.1 does not.
        if (dValue + marks.m_dMarkSize > (bAlongX ? context.m_dXExtent : context.m_dYExtent))
            return Refused(kOutsideDocumentId);
        (bAlongX ? marks.m_dOriginX : marks.m_dOriginY) = dValue;
        return {};
    }
    case RegMarkField::distance12:
    case RegMarkField::distance13: {
        const bool bAlongX = field == RegMarkField::distance12;
        const double dValue = ReadLength(strText, nUnit, true);
        const double dExtent = bAlongX ? context.m_dXExtent : context.m_dYExtent;
        const double dOrigin = bAlongX ? marks.m_dOriginX : marks.m_dOriginY;
        const double dMargin = FarMargin(context, bAlongX);
        if (dValue >= kMinDistance && dExtent - dValue - dOrigin + kDistanceSlack >= dMargin) {
            (bAlongX ? marks.m_dDistance12 : marks.m_dDistance13) = dValue;
            return {};
        }
        const double dMaximum = dExtent - dOrigin - dMargin;
        // No distance could pass here, so a range would make no sense. An extent of 60 with origin
        // and margin of 12.7 each leaves 34.6, below the minimum of 40.
        if (dMaximum < kMinDistance)
            return Refused(kDocumentTooSmallId);
        return Refused(nUnit == 1 ? kRangeInchId : kRangeMmId,
                       {LimitText(kMinDistance, nUnit), LimitText(dMaximum, nUnit)});
    }
    }
    return {};
}
