#pragma once
// The size boxes of the Text Settings dialog: their presets and shown texts, and the sizes they
// read, lengths in millimetres or inches and font sizes in points.

#include <optional>
#include <string>
#include <string_view>

class QComboBox;

enum class SizeUnit { mm, inch, point };

// The unit a length box shows in: 0 millimetres, 1 inches.
SizeUnit LengthUnit(int nUnit);

// A size as its box shows it, with the user's separator: millimetres with one decimal, inches
// (from millimetres) rounded to hundredths, points with one decimal.
std::string SizeText(double dValue, SizeUnit unit);

// Empties the box and lists the unit's presets, each with its size in hundredths of a millimetre;
// the value's own text is put in its place among them when no preset shows it, and selected
// unless bSelect is false (an undetermined size shows empty). dValue is in millimetres for the
// lengths, in points for the font size.
void FillSizeBox(QComboBox& box, double dValue, SizeUnit unit, bool bSelect);

// The millimetres a length text means in the unit, cut to a hundredth of an inch or a tenth of a
// millimetre; none unless it is a number from 0.4 to 1270.0 mm.
std::optional<double> ReadLengthText(std::string_view text, SizeUnit unit);
// The points a font size text means, cut to a tenth; none unless it is a number from 1 to 3600.
std::optional<double> ReadPointText(std::string_view text);

inline constexpr double kMinLengthMm = 0.4;
inline constexpr double kMaxLengthMm = 1270.0;
inline constexpr double kMinPoints = 1.0;
inline constexpr double kMaxPoints = 3600.0;
inline constexpr double kMmPerPoint = 25.4 / 72.0;
