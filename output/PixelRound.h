#pragma once
// Device pixels from computed doubles, as the printing code takes them: truncated toward zero, or
// rounded by adding a half first. Values beyond the 32-bit range are held to it and NaN gives 0,
// so that a damaged record cannot make a conversion undefined.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t TruncPixels(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

inline int32_t RoundPixels(double v) {
    return TruncPixels(v + 0.5);
}
