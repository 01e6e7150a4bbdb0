/*
 * Converts between millimetres and inches and snaps values to multiples of 1 / step. The step
 * divides in each function that takes one, so it must not be 0.
 */
#include "common/UnitHelpers.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInchPerMm = 0.03937007874015748;
constexpr double kMmPerInch = 25.4;

double AddSignedHalfStep(double converted, double source, int step) {
    const double half = 0.5 / step;
    return source < 0.0 ? converted - half : converted + half;
}

} // namespace

double IntRatio(int a, int b) {
    return static_cast<double>(a) / static_cast<double>(b);
}

double MmToInch(double mm, int step) {
    return AddSignedHalfStep(mm * kInchPerMm, mm, step);
}

double InchToMm(double inch, int step) {
    return AddSignedHalfStep(inch * kMmPerInch, inch, step);
}

double TruncateToStep(double x, int step) {
    return std::trunc(x * step) / step;
}

double RoundToStep(double x, int step) {
    // Adding half a step before floor sends halves upwards: -2.5 with step 1 gives floor(-2.0) =
    // -2.
    return std::floor((x + 0.5 / step) * step) / step;
}
