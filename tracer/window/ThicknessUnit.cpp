#include "tracer/window/ThicknessUnit.h"

#include <cstdio>
#include <cstdlib>

namespace mark {

int32_t ThicknessMaximum(bool bInch) {
    return bInch ? 200 : 508;
}

std::string ThicknessText(int32_t nValue, bool bInch) {
    // Whole numbers only, so that the user's locale cannot turn the point into a comma.
    const std::div_t parts = std::div(nValue, bInch ? 100 : 10);
    char szNumber[24];
    std::snprintf(szNumber, sizeof szNumber, "%s%d.%0*d", nValue < 0 ? "-" : "", std::abs(parts.quot),
                  bInch ? 2 : 1, std::abs(parts.rem));
    char szText[40];
    std::snprintf(szText, sizeof szText, "%4s%s", szNumber, bInch ? "inch " : "mm   ");
    return szText;
}

int32_t ConvertThickness(int32_t nValue, bool bToInch) {
    return bToInch ? nValue * 100 / 254 : nValue * 254 / 100;
}

} // namespace mark
