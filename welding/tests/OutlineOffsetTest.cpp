/*
 * Moves axis-parallel squares through the module and checks the returned outline by result code,
 * point count and area, figures that can be worked out by hand. A helper builds the block and
 * makes the call, so each test gives only the shapes and settings it is about. The tests cover the
 * join styles at convex corners, inward moves, a collapse, and outlines that meet or lie inside
 * one another once moved.
 */
#include "WeldingModule.h"

#include <cmath>

namespace {

using Points = std::vector<WeldRecordPoint>;

// Module and block are built anew for each call, so nothing one test adds reaches the next.
CWeldingModule::Result Offset(const std::vector<Points>& polylines, double distance, int32_t joinMode,
                              double miterLimit = 5.0, double roundStep = 2.0) {
    const CWeldingModule module;
    CWeldRecordBlock block;
    for (const Points& polyline : polylines) {
        block.AddPolyline(polyline);
    }
    return module.Call(block, distance, joinMode, miterLimit, roundStep);
}

TEST(OutlineOffset, ASquareOffsetOutwardInEachStyle) {
    const Points square = SquarePoints(0, 0, 10, 10);
    // Moving the sides out by 1 gives 12 x 12 = 144, and the styles differ only at the corners. A
    // bevel cuts 0.5 off each, leaving 142. Steps of 30 degrees make 3 chords a corner: 12 chords,
    // 4 sides and the repeated first point are 17 points, with area 140 + 12 * 0.5 * sin 30 = 143;
    // 90 / 40 = 2.25 rounds up to the same 3. A tip lies 1.4142 from its corner, so a limit of 1.2
    // takes 0.2142 squared off each.
    const struct {
        const char* name;
        int32_t joinMode;
        double miterLimit;
        double roundStep;
        size_t pointCount;
        double area;
        double areaTolerance;
    } cases[] = {
        {"bevel", 1, 5, 2, 9, 142, 1e-9},
        {"round in 30 degree steps", 2, 5, 30, 17, 143.0, 1e-9},
        {"round in 40 degree steps makes 3 chords as well", 2, 5, 40, 17, 143.0, 1e-9},
        {"miter within the limit keeps the tips", 0, 1.5, 2, 5, 144, 1e-9},
        {"miter cut at the limit", 0, 1.2, 2, 9, 143.81645, 1e-5},
        {"miter below the bevel's own distance bevels", 0, 0.5, 2, 9, 142, 1e-9},
        {"a miter limit of about 0 bevels", 0, 0.000005, 2, 9, 142, 1e-9},
        {"a slightly negative miter limit bevels", 0, -0.000009, 2, 9, 142, 1e-9},
    };
    for (const auto& c : cases) {
        const auto result = Offset({square}, 1.0, c.joinMode, c.miterLimit, c.roundStep);
        ASSERT_EQ(result.code, 1) << c.name;
        ASSERT_EQ(result.count, 1) << c.name;
        const Points& outline = result.outlines.outlines[0];
        EXPECT_EQ(outline.size(), c.pointCount) << c.name;
        EXPECT_NEAR(ShoelaceArea(outline), c.area, c.areaTolerance) << c.name;
    }
}

TEST(OutlineOffset, TheBevelCutsEachCornerBetweenTheShiftedSides) {
    const auto result = Offset({SquarePoints(0, 0, 10, 10)}, 1.0, 1);
    ASSERT_EQ(result.code, 1);
    const Points& outline = result.outlines.outlines[0];
    const Points expected{{-1, 10}, {-1, 0},  {0, -1}, {10, -1}, {11, 0},
                          {11, 10}, {10, 11}, {0, 11}, {-1, 10}};
    // Stops here on a wrong size, because the loop below indexes the outline by the expected
    // count.
    ASSERT_EQ(outline.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(outline[k].x, expected[k].x, 1e-9) << k;
        EXPECT_NEAR(outline[k].y, expected[k].y, 1e-9) << k;
    }
}

TEST(OutlineOffset, AMiterLimitOfAboutZeroGivesExactlyTheBevel) {
    const auto bevel = Offset({SquarePoints(0, 0, 10, 10)}, 1.0, 1);
    ASSERT_EQ(bevel.code, 1);
    for (const double miterLimit : {0.000005, -0.000009}) {
        const auto miter = Offset({SquarePoints(0, 0, 10, 10)}, 1.0, 0, miterLimit);
        ASSERT_EQ(miter.code, 1) << miterLimit;
        ASSERT_EQ(miter.outlines.outlines[0].size(), bevel.outlines.outlines[0].size()) << miterLimit;
        for (size_t k = 0; k < bevel.outlines.outlines[0].size(); ++k) {
            // Compared exactly, without a tolerance: both join modes must arrive at the very same
            // coordinates.
            EXPECT_EQ(miter.outlines.outlines[0][k].x, bevel.outlines.outlines[0][k].x)
                << miterLimit << " " << k;
            EXPECT_EQ(miter.outlines.outlines[0][k].y, bevel.outlines.outlines[0][k].y)
                << miterLimit << " " << k;
        }
    }
}

TEST(OutlineOffset, InwardEveryCornerIsConcave) {
    for (const int32_t joinMode : {0, 1, 2}) {
        // The sides shorten until they cross, so there is no gap for a join to fill and all modes
        // give the same 8 x 8 square.
        const auto result = Offset({SquarePoints(0, 0, 10, 10)}, -1.0, joinMode, 2.0, 30.0);
        ASSERT_EQ(result.code, 1) << joinMode;
        ASSERT_EQ(result.count, 1);
        const Points& outline = result.outlines.outlines[0];
        EXPECT_EQ(outline.size(), 5u) << joinMode;
        EXPECT_NEAR(ShoelaceArea(outline), 64.0, 1e-9) << joinMode;
        EXPECT_NEAR(outline[0].x, 1.0, 1e-9);
        EXPECT_NEAR(outline[0].y, 1.0, 1e-9);
    }
}

TEST(OutlineOffset, AnOutlineThatCollapsesFailsTheCall) {
    // Each side would move 6 inward on a square only 10 wide, past its opposite.
    const auto result = Offset({SquarePoints(0, 0, 10, 10)}, -6.0, 1);
    EXPECT_EQ(result.code, -1);
    EXPECT_EQ(result.count, 0);
    EXPECT_FALSE(result.bPointerSet);
}

TEST(OutlineOffset, MovedOutlinesThatMeetAreWeldedAndNestedOnesDropped) {
    const auto joined = Offset({SquarePoints(0, 0, 10, 10), SquarePoints(12, 0, 22, 10)}, 1.5, 1);
    ASSERT_EQ(joined.code, 1);
    EXPECT_EQ(joined.count, 1);
    // Two 13 x 13 beveled squares overlapping in a 1 mm strip whose ends dip in a V of depth 0.5 between the
    // two bevels.
    const double beveled = 13.0 * 13.0 - 4 * 0.5 * 1.5 * 1.5;
    // The strip is 1 wide; at each end the missing part is 1.5 high at its edges and 1 in the
    // middle, 1.25 on average.
    const double strip = 1.0 * 13.0 - 2 * 1.25;
    EXPECT_NEAR(ShoelaceArea(joined.outlines.outlines[0]), 2 * beveled - strip, 1e-9);

    const auto nested = Offset({SquarePoints(0, 0, 30, 30), SquarePoints(10, 10, 20, 20)}, 1.0, 1);
    ASSERT_EQ(nested.code, 1);
    ASSERT_EQ(nested.count, 1);
    EXPECT_NEAR(ShoelaceArea(nested.outlines.outlines[0]), 32.0 * 32.0 - 2.0, 1e-9);
}

} // namespace
