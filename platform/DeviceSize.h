#pragma once

#include <cstdint>

// An extent in device units.
struct CDeviceSize {
    int32_t cx = 0;
    int32_t cy = 0;

    bool operator==(const CDeviceSize&) const = default;
};
