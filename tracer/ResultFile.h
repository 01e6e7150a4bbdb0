#pragma once
// The result file that hands the traced outline to the design program (ZAZUDUDU.TXT): three
// comment lines, the resolution, the binary image's size and the loops, each with its point count
// and its entries, pixels of the binary image from its bottom-left corner with one decimal; lines
// end in CR LF and numbers never follow the locale.

#include "tracer/Dib.h"
#include "tracer/OtlObj.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ResultFile {

inline constexpr std::string_view kName = "ZAZUDUDU.TXT";

// Dots per inch of a resolution in pixels per metre, kept to 72 .. 4800; the base resolution
// when there is none.
int32_t Dpi(int32_t nPelsPerMeter, int32_t nBaseDpi);
// The file's text for the outline on its canvas (the binary image grown by the margin on every
// side). An empty binary image (a data file without one) has the canvas's size less the margins.
std::string Format(const COtlObj& outline, int32_t nMargin, const CDIB& binary, int32_t nBaseDpi);

} // namespace ResultFile
