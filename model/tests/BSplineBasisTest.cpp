/*
 * Checks the B-spline basis by properties that need no table of expected values: the functions sum
 * to one, their first derivatives sum to zero, and first and second derivatives agree with
 * differences of the order below. A second test pins which span is chosen at knots, between them
 * and outside the range.
 */
#include "model/BSplineBasis.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

// The basis functions of one span, summed with weights, as a curve in one coordinate.
double Curve(const std::vector<double>& knots, int n, int p, const std::vector<double>& c, double t, int d) {
    const int j = FindBasisSpan(knots, n, p, t);
    const auto ders = BSplineBasis(knots, p, j, t);
    double v = 0;
    // Span j involves just p + 1 functions, so r maps to coefficient j - p + r: with p = 3 and j =
    // 4, coefficients 1 to 4.
    for (int r = 0; r <= p; ++r)
        v += ders[d][r] * c[j - p + r];
    return v;
}

TEST(BSplineBasis, ValuesSumToOneAndDerivativesMatchDifferences) {
    const std::vector<double> knots{0, 0, 0, 0, 0.2, 0.5, 0.7, 1, 1, 1, 1};
    const int p = 3;
    const int n = static_cast<int>(knots.size()) - p - 1;
    const std::vector<double> c{1, 3, -2, 4, 0, 5, 2};
    const double h = 1e-6;
    for (double t : {0.0, 0.1, 0.2, 0.33, 0.5, 0.69, 0.9, 1.0}) {
        const int j = FindBasisSpan(knots, n, p, t);
        const auto ders = BSplineBasis(knots, p, j, t);
        EXPECT_NEAR(std::accumulate(ders[0].begin(), ders[0].end(), 0.0), 1.0, 1e-14) << t;
        EXPECT_NEAR(std::accumulate(ders[1].begin(), ders[1].end(), 0.0), 0.0, 1e-12) << t;
        // At 0 and 1 the outer step is dropped, leaving a one-sided difference, hence the division
        // by hi - lo.
        const double lo = t - h < 0 ? t : t - h;
        const double hi = t + h > 1 ? t : t + h;
        // Inside one span the differences of the values give the first derivative and those of the
        // first derivatives the second.
        if (FindBasisSpan(knots, n, p, lo) == j && FindBasisSpan(knots, n, p, hi) == j) {
            EXPECT_NEAR(Curve(knots, n, p, c, t, 1),
                        (Curve(knots, n, p, c, hi, 0) - Curve(knots, n, p, c, lo, 0)) / (hi - lo), 1e-3)
                << t;
            EXPECT_NEAR(Curve(knots, n, p, c, t, 2),
                        (Curve(knots, n, p, c, hi, 1) - Curve(knots, n, p, c, lo, 1)) / (hi - lo), 1e-2)
                << t;
        }
    }
}

TEST(BSplineBasis, SpansAreTheFirstThatHoldTheParameterAndClampOutside) {
    const std::vector<double> knots{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    const int p = 3;
    const int n = 5;
    EXPECT_EQ(FindBasisSpan(knots, n, p, 0.0), 3);
    // An inner knot counts to the span it ends: 0.5 is knots[4], yet the span is 3.
    EXPECT_EQ(FindBasisSpan(knots, n, p, 0.5), 3);
    EXPECT_EQ(FindBasisSpan(knots, n, p, 0.75), 4);
    EXPECT_EQ(FindBasisSpan(knots, n, p, 1.0), 4);
    EXPECT_EQ(FindBasisSpan(knots, n, p, -0.1), 3);
    EXPECT_EQ(FindBasisSpan(knots, n, p, 1.5), 4);
}

} // namespace
