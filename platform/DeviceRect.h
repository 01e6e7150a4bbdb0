#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// A rectangle in device units. Drawing treats it as the pixels [left, right) x [top, bottom): the
// right and bottom edges lie outside.
struct CDeviceRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const CDeviceRect&) const = default;

    // The smallest pixel rectangle that holds the area between the two corners, held to the range of
    // device coordinates.
    static CDeviceRect Enclosing(double minX, double minY, double maxX, double maxY) {
        const auto toDevice = [](double v) {
            return static_cast<int32_t>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
        };
        return {toDevice(std::floor(minX)), toDevice(std::floor(minY)), toDevice(std::ceil(maxX)),
                toDevice(std::ceil(maxY))};
    }

    bool IsEmpty() const { return right <= left || bottom <= top; }
    CDeviceRect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    // The corners that the one-pixel outline of a box figure runs through: the right and bottom edge
    // pulled in by one, so that the figure stays inside the rectangle (an edge at the very end of the
    // range, where the box is empty, stays).
    CDeviceRect OutlineBox() const {
        const CDeviceRect r = Normalized();
        const auto pulledIn = [](int32_t v) { return v > INT32_MIN ? v - 1 : v; };
        return {r.left, r.top, pulledIn(r.right), pulledIn(r.bottom)};
    }
};
