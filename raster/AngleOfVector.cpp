/*
 * Measures a vector's slant from the nearest axis by discarding whole quarter turns.
 */
#include "raster/AngleOfVector.h"

#include <cmath>

double AngleOfVector(double dx, double dy) {
    constexpr double kQuarter = 1.570796;
    constexpr double kEighth = 0.785398;
    constexpr double kDegreesPerRadian = 57.29579143313326;
    if (std::fabs(dy) > std::fabs(dx)) {
        const double dOld = dx;
        dx = dy;
        dy = -dOld;
    }
    double theta = std::atan2(-dy, dx);
    if (theta > 0) {
        // For (-10, -1) theta starts near 3.042; two quarter turns less leave about -0.0997,
        // returned as about 5.71 degrees.
        if (theta > kQuarter)
            theta -= kQuarter;
        if (theta > kEighth)
            theta -= kQuarter;
    } else {
        if (theta < -kQuarter)
            theta += kQuarter;
        if (theta < -kEighth)
            theta += kQuarter;
    }
    return -theta * kDegreesPerRadian;
}
