/*
 * Evaluates B-spline basis functions with the Cox-de Boor recursion in a triangular table, then
 * derives the derivatives from the differences kept in the same table. FindBasisSpan supplies a
 * span index that BSplineBasis can take as j.
 */
#include "model/BSplineBasis.h"

#include <algorithm>

namespace {

// Repeated knots make the divisor zero; the term then drops out instead of becoming infinite.
double Quotient(double a, double b) {
    return b == 0.0 ? 0.0 : a / b;
}

} // namespace

std::array<std::vector<double>, 3> BSplineBasis(std::span<const double> knots, int p, int j, double t) {
    const auto n = static_cast<size_t>(p) + 1;
    // ndu holds the basis functions of every degree above the diagonal and the knot distances below.
    std::vector<std::vector<double>> ndu(n, std::vector<double>(n, 0.0));
    std::vector<double> left(n, 0.0);
    std::vector<double> right(n, 0.0);
    ndu[0][0] = 1.0;
    // For degree 1 with knots 2 and 4 around t = 2.5, left is 0.5 and right 1.5, which gives the
    // values 0.75 and 0.25.
    for (int d = 1; d <= p; ++d) {
        left[d] = t - knots[j + 1 - d];
        right[d] = knots[j + d] - t;
        double dSaved = 0.0;
        for (int r = 0; r < d; ++r) {
            ndu[d][r] = right[r + 1] + left[d - r];
            const double dTemp = Quotient(ndu[r][d - 1], ndu[d][r]);
            ndu[r][d] = dSaved + right[r + 1] * dTemp;
            dSaved = left[d - r] * dTemp;
        }
        ndu[d][d] = dSaved;
    }

    std::array<std::vector<double>, 3> ders;
    for (auto& row : ders)
        row.assign(n, 0.0);
    for (int r = 0; r <= p; ++r)
        ders[0][r] = ndu[r][p];

    // Degree 1 has no second derivative, so its row stays zero.
    const int nDerivs = std::min(2, p);
    std::array<std::vector<double>, 2> a{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    for (int r = 0; r <= p; ++r) {
        // The two rows of a take turns: s1 holds the coefficients of the previous order, s2 those
        // being computed.
        int s1 = 0;
        int s2 = 1;
        a[0][0] = 1.0;
        for (int k = 1; k <= nDerivs; ++k) {
            double d = 0.0;
            const int rk = r - k;
            const int pk = p - k;
            if (r >= k) {
                a[s2][0] = Quotient(a[s1][0], ndu[pk + 1][rk]);
                d = a[s2][0] * ndu[rk][pk];
            }
            // The limits keep rk + i inside the table: r = 0 and k = 2 give rk = -2, so i starts
            // at 2.
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int i = j1; i <= j2; ++i) {
                a[s2][i] = Quotient(a[s1][i] - a[s1][i - 1], ndu[pk + 1][rk + i]);
                d += a[s2][i] * ndu[rk + i][pk];
            }
            if (r <= pk) {
                a[s2][k] = Quotient(-a[s1][k - 1], ndu[pk + 1][r]);
                d += a[s2][k] * ndu[r][pk];
            }
            ders[k][r] = d;
            std::swap(s1, s2);
        }
    }
    // The factors are p, then p(p - 1): 3 and 6 for a cubic.
    double dFactor = p;
    for (int k = 1; k <= nDerivs; ++k) {
        for (double& v : ders[k])
            v *= dFactor;
        dFactor *= p - k;
    }
    return ders;
}

int FindBasisSpan(std::span<const double> knots, int n, int p, double t) {
    for (int j = p; j < n; ++j)
        if (knots[j] <= t && t <= knots[j + 1])
            return j;
    return t < knots[p] ? p : n - 1;
}
