/*
 * Fills the length and font size boxes and reads them back. The presets and the value itself both
 * become text through SizeText, so FillSizeBox can tell from equal texts that a preset already
 * shows the value. Lengths are held in millimetres even for an inch box and are converted on
 * showing and reading. The readers cut the typed number to its step before they check its range.
 */
#include "dialogs/TextSizeBox.h"

#include "common/NumberText.h"
#include "common/UnitHelpers.h"
#include "dialogs/SeparatorText.h"

#include <QComboBox>
#include <cmath>
#include <span>
#include <vector>

namespace {

constexpr double kMmPresets[] = {5,   10,  20,  30,  40,  50,  60,  70,  80,  90,
                                 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
// In millimetres, as SizeText and FillSizeBox expect: 12.7 shows as 0.50 and 762 as 30.00.
constexpr double kInchPresetsMm[] = {1.27, 2.54, 5.08,  7.62, 10.16, 12.7,  15.24, 17.78, 20.32, 22.86, 25.4,
                                     50.8, 76.2, 101.6, 127,  152.4, 177.8, 203.2, 228.6, 254,   508,   762};
constexpr double kPointPresets[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 144};

std::span<const double> Presets(SizeUnit unit) {
    switch (unit) {
    case SizeUnit::mm:
        return kMmPresets;
    case SizeUnit::inch:
        return kInchPresetsMm;
    case SizeUnit::point:
        break;
    }
    return kPointPresets;
}

int HundredthsOfMm(double dValue, SizeUnit unit) {
    // 72 points are 25.4 mm and give 2540.
    return static_cast<int>(std::lround((unit == SizeUnit::point ? dValue * kMmPerPoint : dValue) * 100));
}

} // namespace

SizeUnit LengthUnit(int nUnit) {
    return nUnit == 1 ? SizeUnit::inch : SizeUnit::mm;
}

std::string SizeText(double dValue, SizeUnit unit) {
    return unit == SizeUnit::inch ? FormatWithUserSeparator(MmToInch(dValue, 1000), 2)
                                  : FormatWithUserSeparator(dValue, 1);
}

void FillSizeBox(QComboBox& box, double dValue, SizeUnit unit, bool bSelect) {
    box.clear();
    const QString valueText = QString::fromStdString(SizeText(dValue, unit));
    int nValueIndex = -1;
    int nInsertAt = -1;
    for (const double dPreset : Presets(unit)) {
        const QString text = QString::fromStdString(SizeText(dPreset, unit));
        if (box.count() > 0 && box.itemText(box.count() - 1) == text)
            continue;
        // Texts are compared, not numbers: 5.04 mm reads 5.0, so preset 5 is selected and its item
        // data stays 500.
        if (text == valueText)
            nValueIndex = box.count();
        else if (nInsertAt < 0 && dPreset > dValue)
            nInsertAt = box.count();
        box.addItem(text, HundredthsOfMm(dPreset, unit));
    }
    // 25 mm goes in before 30, at index 3; 2000 mm is above every preset and goes to the end.
    if (nValueIndex < 0) {
        nValueIndex = nInsertAt < 0 ? box.count() : nInsertAt;
        box.insertItem(nValueIndex, valueText, HundredthsOfMm(dValue, unit));
    }
    box.setCurrentIndex(bSelect ? nValueIndex : -1);
    if (!bSelect)
        box.setEditText({});
    box.setEnabled(true);
}

std::optional<double> ReadLengthText(std::string_view text, SizeUnit unit) {
    bool bError = false;
    double dValue = ParseNumberText(text, &bError);
    if (bError)
        return std::nullopt;
    // 1.239 inches is cut to 1.23, converted to 31.242 mm and cut to 31.24.
    dValue = unit == SizeUnit::inch ? TruncateToStep(InchToMm(TruncateToStep(dValue, 100), 1000), 100)
                                    : TruncateToStep(dValue, 10);
    // The negated form also turns away a NaN, for which both comparisons are false.
    if (!(dValue >= kMinLengthMm && dValue <= kMaxLengthMm))
        return std::nullopt;
    return dValue;
}

std::optional<double> ReadPointText(std::string_view text) {
    bool bError = false;
    const double dValue = TruncateToStep(ParseNumberText(text, &bError), 10);
    if (bError || !(dValue >= kMinPoints && dValue <= kMaxPoints))
        return std::nullopt;
    return dValue;
}
