#pragma once

// Conversions between millimetres and inches and rounding to a step, where step is the number of parts
// per unit (10 tenths, 100 hundredths, ...).

// a / b in double precision.
double IntRatio(int a, int b);

// n * x truncated toward zero; a product outside the int range saturates and NaN gives 0.
int MulToInt(double x, int n);

// mm in inches plus half a step taken with the value's sign, so that a caller who truncates the result
// to that step gets it rounded half away from zero.
double MmToInch(double mm, int step);

// inch in millimetres plus half a step taken with the value's sign (see MmToInch).
double InchToMm(double inch, int step);

// The multiple of 1 / step next to x toward zero.
double TruncateToStep(double x, int step);

// The nearest multiple of 1 / step; an exact half goes toward +infinity.
double RoundToStep(double x, int step);
