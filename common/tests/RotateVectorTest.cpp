/*
 * Pins which way RotateVector turns a point for a given sine and cosine, and that the opposite
 * sine undoes the turn.
 */
#include "common/RotateVector.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// cos(pi / 2) is about 6e-17 in double, not 0, so an exact comparison would fail.
constexpr double kTolerance = 1e-12;

CPointD Turned(CPointD pt, double a, double b) {
    RotateVector(pt, a, b);
    return pt;
}

} // namespace

TEST(RotateVector, SineOfAngleTurnsClockwise) {
    const double phi = std::numbers::pi / 2;
    // Sine 1 and cosine 0 take (2, 1) to (1, -2): x becomes the old y, y the negated old x.
    const CPointD pt = Turned({2.0, 1.0}, std::sin(phi), std::cos(phi));
    EXPECT_NEAR(pt.x, 1.0, kTolerance);
    EXPECT_NEAR(pt.y, -2.0, kTolerance);
}

TEST(RotateVector, NegatedSineTurnsCounterClockwise) {
    const double phi = std::numbers::pi / 2;
    const CPointD pt = Turned({2.0, 1.0}, -std::sin(phi), std::cos(phi));
    EXPECT_NEAR(pt.x, -1.0, kTolerance);
    EXPECT_NEAR(pt.y, 2.0, kTolerance);
}

TEST(RotateVector, TurnThereAndBackRestoresThePoint) {
    const double phi = std::numbers::pi / 6;
    const CPointD pt =
        Turned(Turned({3.5, -1.25}, std::sin(phi), std::cos(phi)), -std::sin(phi), std::cos(phi));
    EXPECT_NEAR(pt.x, 3.5, kTolerance);
    EXPECT_NEAR(pt.y, -1.25, kTolerance);
}
