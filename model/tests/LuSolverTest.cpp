#include "model/LuSolver.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(LuSolver, SolvesSeveralRightHandSidesWithOneFactorisation) {
    // A zero first pivot forces an exchange; rows of very different size test the scaling.
    const std::vector<double> a{0,   2,   1, //
                                1e6, 1e6, 0, //
                                2,   1,   3};
    CLuSolver lu;
    ASSERT_TRUE(lu.LuDecompose(a, 3));
    const std::vector<std::vector<double>> solutions{{1, 2, 3}, {-4, 0.5, 7}};
    for (const auto& x : solutions) {
        std::vector<double> b(3, 0.0);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                b[r] += a[r * 3 + c] * x[c];
        lu.LuSolve(b);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(b[i], x[i], 1e-9) << i;
    }
}

TEST(LuSolver, SingularMatricesAreReported) {
    CLuSolver lu;
    EXPECT_FALSE(lu.LuDecompose({1, 2, 0, 0}, 2));                // a zero row
    EXPECT_FALSE(lu.LuDecompose({0, 1, 0, 2}, 2));                // a zero column
    EXPECT_FALSE(lu.LuDecompose({1, 2, 3, 2, 4, 6, 1, 0, 1}, 3)); // dependent rows: a zero last pivot
}

} // namespace
