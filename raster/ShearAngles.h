#pragma once
// The shear geometry of a small-angle turn, in the engine's own constants.

#include <cstdint>

// The shift in pixels across n pixels that the angle (degrees) shears by, rounded by adding a half
// and dropping the fraction towards zero.
int32_t ShearOffset(double degrees, int32_t n);
// A series for 1 - cos (atan (d / n)): how much a sheared row or column has to shrink.
double ArctanCosSeries(int32_t n, int32_t d);
