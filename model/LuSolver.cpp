/*
 * Solves square linear systems by LU factorisation with row exchanges. LuDecompose keeps both
 * triangles in one row-major matrix and the exchanges in m_index; LuSolve then turns a right-hand
 * side into the solution in place and can be called again for others. It needs a LuDecompose that
 * returned true, because false leaves the matrix unfinished.
 */
#include "model/LuSolver.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool CLuSolver::LuDecompose(std::vector<double> matrix, int n) {
    m_lu = std::move(matrix);
    m_n = n;
    m_index.assign(n, 0);
    auto at = [&](int r, int c) -> double& { return m_lu[static_cast<size_t>(r) * n + c]; };

    // Implicit scaling: each row's largest entry counts as 1 in the choice of the pivots.
    std::vector<double> scale(n);
    for (int r = 0; r < n; ++r) {
        double dBig = 0.0;
        for (int c = 0; c < n; ++c)
            dBig = std::max(dBig, std::fabs(at(r, c)));
        // A row of zeros makes the matrix singular and would also cause a division by zero below.
        if (dBig == 0.0)
            return false;
        scale[r] = 1.0 / dBig;
    }
    for (int k = 0; k < n; ++k) {
        int nPivot = k;
        double dBig = 0.0;
        for (int r = k; r < n; ++r) {
            // For rows (1, 1000) and (1, 1) the scaled values are 0.001 and 1, so the second row
            // becomes the pivot.
            const double d = scale[r] * std::fabs(at(r, k));
            if (d > dBig) {
                dBig = d;
                nPivot = r;
            }
        }
        if (dBig == 0.0)
            return false;
        if (nPivot != k) {
            // Whole rows are exchanged, including the factors already stored left of column k, so
            // LuSolve can apply all exchanges before it starts substituting.
            for (int c = 0; c < n; ++c)
                std::swap(at(k, c), at(nPivot, c));
            std::swap(scale[k], scale[nPivot]);
        }
        m_index[k] = nPivot;
        // Zeros change nothing: banded systems (splines) factor in a time linear in their rows.
        int nLast = n - 1;
        while (nLast > k && at(k, nLast) == 0.0)
            --nLast;
        for (int r = k + 1; r < n; ++r) {
            if (at(r, k) == 0.0)
                continue;
            // The factor takes the place of the entry it eliminates, which builds the lower
            // triangle.
            const double dFactor = at(r, k) /= at(k, k);
            for (int c = k + 1; c <= nLast; ++c)
                at(r, c) -= dFactor * at(k, c);
        }
    }
    return true;
}

void CLuSolver::LuSolve(std::vector<double>& b) const {
    const int n = m_n;
    auto at = [&](int r, int c) { return m_lu[static_cast<size_t>(r) * n + c]; };
    for (int k = 0; k < n; ++k)
        std::swap(b[k], b[m_index[k]]);
    // The lower triangle has an implied diagonal of ones, so this pass needs no division.
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < r; ++c)
            b[r] -= at(r, c) * b[c];
    for (int r = n - 1; r >= 0; --r) {
        for (int c = r + 1; c < n; ++c)
            b[r] -= at(r, c) * b[c];
        b[r] /= at(r, r);
    }
}
