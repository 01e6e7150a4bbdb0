#pragma once
// Which output pixels a small-angle turn about the centre (counter-clockwise as shown) fills from
// inside the source.

#include <cmath>
#include <cstdint>

// Where the source point of the output pixel lies at least the margin inside the source.
inline bool Covered(double angle, int32_t w, int32_t h, int32_t x, int32_t y, double dMargin) {
    const double t = angle * 3.14159265358979 / 180;
    const double sx = std::cos(t) * (x - w / 2.0) + std::sin(t) * (h / 2.0 - y) + w / 2.0;
    const double sy = std::sin(t) * (x - w / 2.0) - std::cos(t) * (h / 2.0 - y) + h / 2.0;
    return sx >= dMargin && sx <= w - 1 - dMargin && sy >= dMargin && sy <= h - 1 - dMargin;
}
