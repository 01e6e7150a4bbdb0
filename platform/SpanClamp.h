#pragma once
// Keeping a window's span on the screens' area in one direction.

#include <algorithm>

// Moved in from the low side keeping its length, then in from the high side but not past the low
// side (a span wholly beyond the high side comes back whole), then cut at the high side. Spans
// read from settings may lie far off: a 64-bit type keeps any 32-bit span from overflowing.
template <typename T> void ClampSpan(T& nLow, T& nHigh, T nAreaLow, T nAreaHigh) {
    if (nLow < nAreaLow) {
        nHigh += nAreaLow - nLow;
        nLow = nAreaLow;
    }
    if (nHigh > nAreaHigh) {
        const T nShift = std::min(nHigh - nAreaHigh, nLow - nAreaLow);
        nLow -= nShift;
        nHigh -= nShift;
    }
    nHigh = std::min(nHigh, nAreaHigh);
}
