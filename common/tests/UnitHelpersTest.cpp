/*
 * Pins the rounding, truncating and unit conversion helpers, above all for negative values, halves
 * and results beyond int. The inch conversions and TruncateToStep belong together: the first adds
 * half a step, the second cuts, and the pair rounds.
 */
#include "common/UnitHelpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct StepCase {
    double x;
    int step;
    double expected;
};

} // namespace

// The step is the number of parts per unit. -1.25 at 10 is -12.5 tenths; the half goes up to -12,
// giving -1.2, where rounding away from zero would give -1.3.
TEST(UnitHelpers, RoundToStepSendsHalvesTowardPlusInfinity) {
    const StepCase cases[] = {
        {1.25, 10, 1.3}, {-1.25, 10, -1.2}, {0.5, 1, 1.0},        {-0.5, 1, 0.0},
        {1.24, 10, 1.2}, {-1.26, 10, -1.3}, {2.345, 1000, 2.345}, {12.3456, 100, 12.35},
    };
    for (const StepCase& c : cases) {
        EXPECT_DOUBLE_EQ(RoundToStep(c.x, c.step), c.expected) << c.x << " step " << c.step;
    }
}

TEST(UnitHelpers, TruncateToStepCutsTowardZero) {
    const StepCase cases[] = {
        {1.239, 100, 1.23}, {-1.239, 100, -1.23}, {0.99, 10, 0.9}, {-0.99, 10, -0.9}, {5.0, 10, 5.0},
    };
    for (const StepCase& c : cases) {
        EXPECT_DOUBLE_EQ(TruncateToStep(c.x, c.step), c.expected) << c.x << " step " << c.step;
    }
}

// 25.4 mm is 1 inch, plus half of 1/100 gives 1.005. Zero counts as positive and becomes 0.05.
TEST(UnitHelpers, InchConversionsAddHalfAStepWithTheSign) {
    EXPECT_DOUBLE_EQ(MmToInch(25.4, 100), 1.005);
    EXPECT_DOUBLE_EQ(MmToInch(-25.4, 100), -1.005);
    EXPECT_DOUBLE_EQ(MmToInch(0.0, 10), 0.05);
    EXPECT_DOUBLE_EQ(InchToMm(1.0, 100), 25.405);
    EXPECT_DOUBLE_EQ(InchToMm(-2.0, 10), -50.85);
}

TEST(UnitHelpers, TruncatingAConvertedValueRoundsIt) {
    // One inch shows as 1.00, not 1.01: the half step only rounds.
    EXPECT_DOUBLE_EQ(TruncateToStep(MmToInch(25.4, 100), 100), 1.0);
    // 210 mm is 8.2677 inch: 8.27 at hundredths.
    EXPECT_DOUBLE_EQ(TruncateToStep(MmToInch(210.0, 100), 100), 8.27);
    // -8.2677 less 0.005 is -8.2727, cut to -8.27.
    EXPECT_DOUBLE_EQ(TruncateToStep(MmToInch(-210.0, 100), 100), -8.27);
}

TEST(UnitHelpers, MulToIntTruncatesTowardZero) {
    EXPECT_EQ(MulToInt(0.25, 10), 2);
    EXPECT_EQ(MulToInt(-0.25, 10), -2);
    EXPECT_EQ(MulToInt(12.999, 100), 1299);
    EXPECT_EQ(MulToInt(3.0, -4), -12);
}

// Converting a double outside the int range is undefined in C++, so the limits must apply before
// the cast; NaN gives 0.
TEST(UnitHelpers, MulToIntSaturatesOutsideTheIntRange) {
    EXPECT_EQ(MulToInt(1e12, 10), std::numeric_limits<int>::max());
    EXPECT_EQ(MulToInt(-1e12, 10), std::numeric_limits<int>::min());
    EXPECT_EQ(MulToInt(std::numeric_limits<double>::infinity(), 1), std::numeric_limits<int>::max());
    EXPECT_EQ(MulToInt(std::nan(""), 10), 0);
}

// Integer division would give 0 for 1 / 4.
TEST(UnitHelpers, IntRatioDividesInDouble) {
    EXPECT_DOUBLE_EQ(IntRatio(1, 4), 0.25);
    EXPECT_DOUBLE_EQ(IntRatio(-7, 2), -3.5);
}
