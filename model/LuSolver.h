#pragma once

#include <vector>

// Dense LU factorisation with scaled partial pivoting, kept so that several right-hand sides can be
// solved with the same factors.
class CLuSolver {
public:
    // Takes the n x n matrix in rows; false when it is singular (a zero row, a zero pivot column or
    // a zero last pivot), and the solver is then not to be used.
    bool LuDecompose(std::vector<double> matrix, int n);
    // Solves in place for one right-hand side of n values.
    void LuSolve(std::vector<double>& b) const;

private:
    std::vector<double> m_lu; // the factors in rows: L below the diagonal (unit diagonal), U above
    std::vector<int> m_index; // row exchanged with row k at step k
    int m_n = 0;
};
