#pragma once

#include <cstdint>

// A point in device units (x to the right, y downwards).
struct CDevicePoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const CDevicePoint&) const = default;
};
