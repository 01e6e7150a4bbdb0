/*
 * Checks that ObliquePoint moves x by the distance from the line y0 times the tangent of the angle
 * and keeps y, while a right angle drops the point onto the line.
 */
#include "model/ObliquePoint.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

TEST(ObliquePoint, SlantsByTheDistanceFromTheReferenceLine) {
    struct Case {
        CPointD pt;
        double dAngle;
        double y0;
        CPointD expected;
    };
    const double t30 = std::tan(std::numbers::pi / 6);
    // For (1, 3) at 45 degrees and y0 = -2 the distance is 5, so x becomes 6.
    const Case cases[] = {
        {{1, 3}, 0, -2, {1, 3}},
        {{1, 3}, 45, -2, {6, 3}},
        {{1, -4}, 45, -2, {3, -4}}, // below the line it leans the same way
        {{1, -2}, 45, -2, {1, -2}},
        {{1, 3}, 30, 0, {1 + 3 * t30, 3}},
        {{1, 3}, -30, 0, {1 - 3 * t30, 3}},
        {{1, 3}, 90, -2, {1, -2}},
        {{1, 3}, -90, -2, {1, -2}},
        {{1, 3}, 270, -2, {1, -2}},
        {{1, 3}, -270, -2, {1, -2}},
    };
    for (const Case& c : cases) {
        const CPointD pt = ObliquePoint(c.pt, c.dAngle, c.y0);
        EXPECT_NEAR(pt.x, c.expected.x, 1e-12) << c.dAngle << " at " << c.pt.y;
        EXPECT_DOUBLE_EQ(pt.y, c.expected.y) << c.dAngle << " at " << c.pt.y;
    }
}
