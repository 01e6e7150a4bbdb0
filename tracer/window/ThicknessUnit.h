#pragma once
// The thickness slider's values: tenths of a millimetre or hundredths of an inch, their range,
// the label that shows them and the change of unit.

#include <cstdint>
#include <string>

namespace mark {

int32_t ThicknessMaximum(bool bInch);
// "%4.1fmm   " of a tenth of the value, or "%4.2finch " of a hundredth, always with a point.
std::string ThicknessText(int32_t nValue, bool bInch);
// The same thickness in the other unit, cut to whole steps.
int32_t ConvertThickness(int32_t nValue, bool bToInch);

} // namespace mark
