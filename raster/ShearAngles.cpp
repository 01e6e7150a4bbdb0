/*
 * Computes shear offsets and shrink rates from plain formulas.
 */
#include "raster/ShearAngles.h"

#include <cmath>

// 1000 pixels at 1 degree give 17.46 + 0.5, so 17.
int32_t ShearOffset(double degrees, int32_t n) {
    constexpr double kRadiansPerDegree = 0.01745328888888889;
    return int32_t(std::trunc(n * std::tan(degrees * kRadiansPerDegree) + 0.5));
}

double ArctanCosSeries(int32_t n, int32_t d) {
    const double x = double(d) / n;
    const double a = x * (1 - x * x * (1.0 / 3 + 0.2 * x * x));
    return a * a / 2 * (1 - a * a / 12);
}
