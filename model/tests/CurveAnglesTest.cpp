#include "model/CurveAngles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct RangeCase {
    double dStart, dEnd;
    double dWantStart, dWantEnd;
};

TEST(CurveAngles, NormalisedRangesRunCounterClockwiseFromTheStart) {
    const RangeCase cases[] = {
        {350, 10, 350, 370},    // through 0
        {-90, 90, 270, 450},    // the right half
        {0, 90, 0, 90},         //
        {30, 30, 30, 30},       // a zero sweep stays zero
        {-720, -630, 0, 90},    // several turns below 0
        {720, 30, 0, -330},     // a start above one turn keeps its sweep, whole turns taken off
        {370, 380, 10, 20},     //
        {10, 1000, 10, 370},    // more than a turn is cut to one
        {0, 1e300, 0, 360},     //
        {-1e300, 0, 0, 0},      // a huge negative start does not loop
        {1e17, 1e17 + 90, 0, 0} // stepping by a degree would never leave such a start
    };
    for (const auto& c : cases) {
        CAngleRange r;
        ASSERT_TRUE(NormaliseAngleRange(c.dStart, c.dEnd, r)) << c.dStart << " " << c.dEnd;
        if (c.dStart >= 1e17) {
            EXPECT_GE(r.dStart, 0.0);
            EXPECT_LT(r.dStart, 360.0);
            EXPECT_LE(r.Sweep(), 360.0);
            continue;
        }
        EXPECT_NEAR(r.dStart, c.dWantStart, 1e-9) << c.dStart << " " << c.dEnd;
        EXPECT_NEAR(r.dEnd, c.dWantEnd, 1e-9) << c.dStart << " " << c.dEnd;
    }
}

TEST(CurveAngles, AnAngleThatIsNotANumberHasNoRange) {
    CAngleRange r;
    EXPECT_FALSE(NormaliseAngleRange(std::nan(""), 0, r));
    EXPECT_FALSE(NormaliseAngleRange(0, std::numeric_limits<double>::infinity(), r));
}

TEST(CurveAngles, AnEmptySweepBecomesAFullTurnAndAnyOtherStays) {
    CAngleRange r{10, 10.004};
    WidenEmptySweep(r);
    EXPECT_DOUBLE_EQ(r.dEnd, 370.0);
    r = {10, 10.006};
    WidenEmptySweep(r);
    EXPECT_DOUBLE_EQ(r.dEnd, 10.006);
    r = {0, -330};
    WidenEmptySweep(r);
    EXPECT_DOUBLE_EQ(r.dEnd, 360.0);
}

TEST(CurveAngles, StepsFollowTheRadiusWithinTheirLimits) {
    EXPECT_DOUBLE_EQ(ScreenStepAngle(1.0, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(ScreenStepAngle(1.0, 1.0), 2.0);              // small: coarse
    EXPECT_DOUBLE_EQ(ScreenStepAngle(1.0, 5062.5), 2.25 / 2.25);   // sqrt(5.0625) = 2.25
    EXPECT_NEAR(ScreenStepAngle(1.0, 50625.0), 0.316227766, 1e-9); // large: fine, not held at 1
    EXPECT_DOUBLE_EQ(ScreenStepAngle(1.0, -5.0), 2.0);             // no NaN step
    EXPECT_DOUBLE_EQ(ScreenStepAngle(1.0, 1e15), 0.01);            // no endless walk
    EXPECT_DOUBLE_EQ(OutlineStepAngle(10.0), 2.0);
    EXPECT_DOUBLE_EQ(OutlineStepAngle(50625.0), 1.0);
    EXPECT_DOUBLE_EQ(OutlineStepAngle(0.0), 2.0);
    EXPECT_DOUBLE_EQ(OutlineStepAngle(-1.0), 2.0);
}

} // namespace
