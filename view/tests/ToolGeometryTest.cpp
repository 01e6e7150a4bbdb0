/*
 * Checks the pure calculations that turn a pointer position into a model point: conversion from
 * document units, snapping to the grid, and the pull onto an axis or diagonal while Shift is held.
 * They need no view, so the tests call them directly with tables of values.
 */
#include "view/ConstrainPoint.h"
#include "view/GridSnap.h"
#include "view/PointerPosition.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(ConstrainPoint, ShiftPullsThePointOntoTheAxisOrDiagonalOfTheRule) {
    const CPointD anchor{10.0, 20.0};
    // Rule 0 allows axes and diagonals, 45 diagonals only, and 90 axes only. On a diagonal the
    // larger component sets the length and each keeps its sign: {-1, -4} becomes {-4, -4}.
    struct CCase {
        CPointD m_offset;
        int m_nRule;
        CPointD m_expected; // offset from the anchor
    };
    for (const CCase& row : {
             // Half the major component is not more than half: the axis.
             CCase{{2.0, 1.0}, 0, {2.0, 0.0}},
             CCase{{2.0, 1.01}, 0, {2.0, 2.0}},
             CCase{{-1.01, 2.0}, 0, {-2.0, 2.0}},
             CCase{{1.0, -3.0}, 0, {0.0, -3.0}},
             CCase{{3.0, -1.0}, 45, {3.0, -3.0}},
             CCase{{-1.0, -4.0}, 45, {-4.0, -4.0}},
             CCase{{1.0, 3.0}, 90, {0.0, 3.0}},
             CCase{{3.0, 2.9}, 90, {3.0, 0.0}},
             // A tie goes to the vertical.
             CCase{{2.0, 2.0}, 90, {0.0, 2.0}},
         }) {
        const CPointD pt{anchor.x + row.m_offset.x, anchor.y + row.m_offset.y};
        const CPointD result = ConstrainPoint(kKeyFlagShift, anchor, pt, row.m_nRule);
        EXPECT_DOUBLE_EQ(result.x - anchor.x, row.m_expected.x) << row.m_offset.x << "," << row.m_offset.y;
        EXPECT_DOUBLE_EQ(result.y - anchor.y, row.m_expected.y) << row.m_offset.x << "," << row.m_offset.y;
        // Without Shift nothing changes, whatever else is held.
        const CPointD free = ConstrainPoint(kKeyFlagLeftButton | kKeyFlagControl, anchor, pt, row.m_nRule);
        EXPECT_EQ(free.x, pt.x);
        EXPECT_EQ(free.y, pt.y);
    }
}

// With a spacing of 5, 2.5 is half a step and goes to 5, -2.5 goes to -5, and -7.6 is 1.52 steps
// and goes to -10.
TEST(GridSnap, RoundsToTheNearestMultipleWithHalvesAwayFromZero) {
    for (const auto& [dIn, dOut] : {std::pair{-2.5, -5.0}, std::pair{2.5, 5.0}, std::pair{7.4, 5.0},
                                    std::pair{-7.6, -10.0}, std::pair{0.0, 0.0}, std::pair{12.49, 10.0}}) {
        // The y value is the negated x, so each row tests both signs.
        CPointD pt{dIn, -dIn};
        ASSERT_TRUE(SnapPointToGrid(pt, 5.0));
        EXPECT_DOUBLE_EQ(pt.x, dOut) << dIn;
        EXPECT_DOUBLE_EQ(pt.y, -dOut) << dIn;
    }
}

TEST(GridSnap, ASpacingThatIsNoPositiveNumberLeavesThePoint) {
    // Infinity is listed because it would pass a plain test for being greater than 0.
    for (const double dSpacing :
         {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        CPointD pt{12.3, -4.56};
        EXPECT_FALSE(SnapPointToGrid(pt, dSpacing)) << dSpacing;
        EXPECT_EQ(pt.x, 12.3);
        EXPECT_EQ(pt.y, -4.56);
    }
}

TEST(PointerPosition, DocumentUnitsBecomeMillimetresUpwardsFromThePageBottom) {
    // A thousand units make a millimetre, and y is measured from the top: 297 - 7 = 290.
    const CPointD pt = DocUnitsToModel({12500, 7000}, 0.0, 297.0);
    EXPECT_DOUBLE_EQ(pt.x, 12.5);
    EXPECT_DOUBLE_EQ(pt.y, 290.0);
    // A page reaching left of 0 shifts x; one starting right of it does not.
    EXPECT_DOUBLE_EQ(DocUnitsToModel({12500, 0}, -10.0, 100.0).x, 2.5);
    EXPECT_DOUBLE_EQ(DocUnitsToModel({12500, 0}, 10.0, 100.0).x, 12.5);
}
