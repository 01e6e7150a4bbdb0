/*
 * Converts line widths between stored tenths of a millimetre and displayed text, and builds the
 * list of widths to choose from. Presets are kept in micrometres, since inch steps do not fall on
 * whole tenths. Choices are compared by their formatted text, so two widths that look alike count
 * as the same.
 */
#include "dialogs/LineWidthText.h"

#include "common/NumberText.h"
#include "common/UnitHelpers.h"
#include "dialogs/SeparatorText.h"

#include <algorithm>

namespace {

std::string FormatMillimetres(double dMm, int nUnit) {
    return nUnit == 1 ? FormatWithUserSeparator(MmToInch(dMm, 10000), 2) : FormatWithUserSeparator(dMm, 1);
}

std::vector<int> PresetWidths(int nUnit) {
    std::vector<int> presets;
    if (nUnit == 1) {
        // Hundredths of an inch: 254 micrometres are 0.01 inch, so this runs from 0.01 to 0.10.
        for (int n = 1; n <= 10; ++n)
            presets.push_back(254 * n);
        // The loop above already ended on 2540; BuildWidthChoices drops the repeat because its
        // text equals the previous entry's.
        presets.insert(presets.end(), {2540, 5080});
        for (int n = 6350; n <= 25400; n += 1270)
            presets.push_back(n);
    } else {
        for (int n = 100; n <= 1000; n += 100)
            presets.push_back(n);
        for (int n = 1500; n <= 10000; n += 500)
            presets.push_back(n);
    }
    return presets;
}

} // namespace

std::string FormatLineWidth(int nTenths, int nUnit) {
    return FormatMillimetres(nTenths / 10.0, nUnit);
}

std::string FormatPresetWidth(int nMicrometres, int nUnit) {
    return FormatMillimetres(nMicrometres / 1000.0, nUnit);
}

std::optional<int> ParseLineWidth(const std::string& strText, int nUnit) {
    bool bError = false;
    double dValue = ParseNumberText(strText, &bError);
    if (bError)
        return std::nullopt;
    if (nUnit == 1)
        dValue = InchToMm(dValue, 100);
    // The limits are checked in tenths after any inch conversion, so they are the same physical
    // widths in both units: 60 mm becomes 600 and is refused.
    const int nWidth = MulToInt(dValue, 10);
    if (nWidth < kMinLineWidth || nWidth > kMaxLineWidth)
        return std::nullopt;
    return nWidth;
}

CWidthChoices BuildWidthChoices(int nTenths, int nUnit) {
    CWidthChoices choices;
    const std::string strCurrent = FormatLineWidth(nTenths, nUnit);
    for (const int nPreset : PresetWidths(nUnit)) {
        std::string strText = FormatPresetWidth(nPreset, nUnit);
        if (!choices.m_items.empty() && choices.m_items.back().m_strText == strText)
            continue;
        if (strText == strCurrent)
            choices.m_nSelected = int(choices.m_items.size());
        choices.m_items.push_back({std::move(strText), nPreset});
    }
    if (choices.m_nSelected >= 0)
        return choices;
    // A width too small for the unit's decimals would read as zero, such as 0.1 mm in inches
    // (about 0.004), so the smallest preset is selected instead.
    if (strCurrent == FormatWithUserSeparator(0.0, nUnit == 1 ? 2 : 1)) {
        choices.m_nSelected = 0;
        return choices;
    }
    const auto it =
        std::find_if(choices.m_items.begin(), choices.m_items.end(),
                     [nTenths](const CWidthChoice& item) { return item.m_nMicrometres > nTenths * 100; });
    // The index is taken before the insert, which invalidates the iterator. For 12 tenths in
    // millimetres the first larger preset is 1500 at index 10, so "1.2" goes in there; 500 tenths
    // exceeds them all and is appended.
    choices.m_nSelected = int(it - choices.m_items.begin());
    choices.m_items.insert(it, {strCurrent, nTenths * 100});
    return choices;
}
