#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// A wide intermediate held to the 32-bit range, where plotter steps are stored.
inline int32_t SaturateToInt32(__int128 value) {
    return static_cast<int32_t>(std::clamp<__int128>(value, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}
