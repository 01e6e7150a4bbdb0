#pragma once

#include <array>
#include <span>
#include <vector>

// The p + 1 basis functions of degree p that do not vanish in knot span j (knot[j] .. knot[j+1])
// at t, with their first and second derivatives: ders[d][r] is the d-th derivative of basis
// function j - p + r. A zero knot distance counts as a zero term, as the recursion defines it.
// The knots must reach from index j - p to j + p + 1.
std::array<std::vector<double>, 3> BSplineBasis(std::span<const double> knots, int p, int j, double t);

// The span that the interpolation rows use for t: the first j from p to n - 1 with knot[j] <= t <=
// knot[j + 1]; a t before the first span takes the first, any other t outside them the last.
int FindBasisSpan(std::span<const double> knots, int n, int p, double t);
