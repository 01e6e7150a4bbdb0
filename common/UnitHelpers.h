#pragma once

#include <cmath>
#include <limits>

// Conversions between millimetres and inches and rounding to a step, where step is the number of parts
// per unit (10 tenths, 100 hundredths, ...).

// a / b in double precision.
double IntRatio(int a, int b);

// n * x truncated toward zero; a product outside the int range saturates and NaN gives 0. Inline:
// every point drawn goes through it.
inline int MulToInt(double x, int n) {
    const double product = std::trunc(x * n);
    if (std::isnan(product)) {
        return 0;
    }
    // Converting an out-of-range double to int is undefined; typed-in values can get there.
    if (product >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (product <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(product);
}

// mm in inches plus half a step taken with the value's sign, so that a caller who truncates the result
// to that step gets it rounded half away from zero.
double MmToInch(double mm, int step);

// inch in millimetres plus half a step taken with the value's sign (see MmToInch).
double InchToMm(double inch, int step);

// The multiple of 1 / step next to x toward zero.
double TruncateToStep(double x, int step);

// The nearest multiple of 1 / step; an exact half goes toward +infinity.
double RoundToStep(double x, int step);
