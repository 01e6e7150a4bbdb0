#include "tracer/window/ThicknessUnit.h"

#include <cstdio>
#include <cstdlib>

namespace mark {

int32_t ThicknessMaximum(bool bInch) {
    return bInch ? 200 : 508;
}

std::string ThicknessText(int32_t nValue, bool bInch) {
    // Whole numbers only, so that the user's locale cannot turn the point into a comma.
    const int32_t nScale = bInch ? 100 : 10;
    const std::div_t parts = std::div(nValue, nScale);
    const std::string strWhole = (nValue < 0 ? "-" : "") + std::to_string(std::abs(parts.quot));
    char szFraction[4];
    std::snprintf(szFraction, sizeof szFraction, bInch ? "%02d" : "%d", std::abs(parts.rem));
    std::string strNumber = strWhole + '.' + szFraction;
    if (strNumber.size() < 4)
        strNumber.insert(0, 4 - strNumber.size(), ' ');
    return strNumber + (bInch ? "inch " : "mm   ");
}

int32_t ConvertThickness(int32_t nValue, bool bToInch) {
    return bToInch ? nValue * 100 / 254 : nValue * 254 / 100;
}

} // namespace mark
