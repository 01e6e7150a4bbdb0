/*
 * Checks welding from line segments to closed outer outlines, and two of the steps on the way:
 * cutting segments where they touch, and dropping repeated pieces. The outline tests turn
 * polylines into segments, weld them and compare corners in walking order, so the starting corner
 * and the direction count as well as the shape. The later tests call the cutting, splitting and
 * thinning functions directly, one of them against a slow reading on random chains.
 */
#include "welding/OutlineWeld.h"

#include "welding/RepeatedPieces.h"
#include "welding/SegmentSplit.h"
#include "welding/SegmentTests.h"
#include "welding/tests/RandomChains.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using Points = std::vector<WeldPoint>;

// Adds one segment per pair of neighbouring points and does not close the shape, so a closed
// polyline has to repeat its first point.
void AddPolyline(std::vector<WeldSegment>& segments, const Points& points) {
    for (size_t k = 1; k < points.size(); ++k) {
        segments.push_back(WeldSegment::Line(points[k - 1], points[k]));
    }
}
Points Square(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// The start point of every segment of an outline, in walking order.
Points Corners(const WeldLoop& outline) {
    Points corners;
    for (const WeldSegment& s : outline.Segments()) {
        corners.push_back(s.Start());
    }
    return corners;
}

// Corners must come in the same order from the same start, and expected must not be empty. A
// failed size check leaves only this helper; the calling loop goes on to the next case.
void ExpectCorners(const WeldLoop& outline, const Points& expected, const char* name) {
    const Points corners = Corners(outline);
    ASSERT_EQ(corners.size(), expected.size()) << name;
    for (size_t k = 0; k < corners.size(); ++k) {
        EXPECT_NEAR(corners[k].x, expected[k].x, kWeldTolerance) << name << " corner " << k;
        EXPECT_NEAR(corners[k].y, expected[k].y, kWeldTolerance) << name << " corner " << k;
    }
    // The corners are start points only, so the way back to the first one is checked separately.
    const WeldSegment& last = outline.Segments().back();
    EXPECT_NEAR(last.End().x, expected.front().x, kWeldTolerance) << name;
    EXPECT_NEAR(last.End().y, expected.front().y, kWeldTolerance) << name;
}

// The expected outlines stand in the order the weld returns them, without a repeated closing
// point. An empty list means the weld succeeds and yields nothing.
struct WeldCase {
    const char* name;
    std::vector<Points> polylines;
    std::vector<Points> outlines;
};

// Needs at least one point, as it drops the last one unseen.
Points CornersOf(const Points& closedPolyline) {
    return Points(closedPolyline.begin(), closedPolyline.end() - 1);
}

// Hands back the context on failure too, so that callers can look at its status.
WeldContext Weld(const std::vector<Points>& polylines, bool& bWelded) {
    std::vector<WeldSegment> segments;
    for (const Points& polyline : polylines) {
        AddPolyline(segments, polyline);
    }
    WeldContext context;
    bWelded = WeldSegments(CopiedSegments(segments), context);
    return context;
}

TEST(OutlineWeld, WeldsEachGroupIntoItsOuterOutline) {
    const Points large = Square(0, 0, 30, 30);
    const Points small = Square(10, 10, 20, 20);
    // Nested squares both come back here, in input order; dropping the inner one is seen only in
    // the offset tests. The points where a line or a shared edge meets a side, such as (10,5), do
    // not remain as corners.
    const WeldCase cases[] = {
        {"one square", {Square(0, 0, 10, 10)}, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {"a square given clockwise runs counter-clockwise from the corner its left side ends at",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}},
         {{{0, 10}, {0, 0}, {10, 0}, {10, 10}}}},
        {"corner overlap gives eight corners",
         {Square(0, 0, 10, 10), Square(5, 5, 15, 15)},
         {{{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}}}},
        {"a shared edge merges the long sides",
         {Square(0, 0, 10, 10), Square(10, 0, 20, 10)},
         {{{0, 0}, {20, 0}, {20, 10}, {0, 10}}}},
        {"a line sticking out is pruned",
         {Square(0, 0, 10, 10), {{10, 5}, {15, 5}}},
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {"a line across leaves the square",
         {Square(0, 0, 10, 10), {{0, 5}, {10, 5}}},
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {"a corner touch passes the point twice",
         {Square(0, 0, 10, 10), Square(10, 10, 20, 20)},
         {{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}}}},
        {"nested squares, large first", {large, small}, {CornersOf(large), CornersOf(small)}},
        {"nested squares, small first", {small, large}, {CornersOf(small), CornersOf(large)}},
        {"the least x starts the outline",
         {{{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}}},
         {{{0, 5}, {5, 0}, {10, 5}, {5, 10}}}},
        {"an open polyline is all loose", {{{0, 0}, {10, 0}, {10, 10}}}, {}},
        {"a triangle closing within 0.000005",
         {{{0, 0}, {10, 0}}, {{10.000005, 0}, {5, 8}}, {{5, 8.000005}, {0.000005, 0}}},
         {{{0, 0}, {10.000005, 0}, {5, 8.000005}}}},
        {"a triangle with gaps of 0.05",
         {{{0, 0}, {10, 0}}, {{10.05, 0}, {5, 8}}, {{5, 8.05}, {0.05, 0}}},
         {}},
    };
    for (const WeldCase& c : cases) {
        // Starts as the opposite of what is expected, so that only the call can make the check
        // pass. Loose pieces alone also count as welded, with no outlines.
        bool bWelded = false;
        const WeldContext context = Weld(c.polylines, bWelded);
        EXPECT_TRUE(bWelded) << c.name;
        ASSERT_EQ(context.outlines.size(), c.outlines.size()) << c.name;
        for (size_t k = 0; k < c.outlines.size(); ++k) {
            ExpectCorners(context.outlines[k], c.outlines[k], c.name);
        }
    }
}

TEST(OutlineWeld, AGroupThatCannotBeWalkedRoundFailsTheWholeWeld) {
    // The joining line touches a square at both ends, so it has no free end to be pruned by and
    // stays in the group. One such group also costs the separate square at x = -50 its outline.
    const struct {
        const char* name;
        std::vector<Points> polylines;
    } cases[] = {
        {"two squares joined by a line", {Square(0, 0, 10, 10), {{10, 5}, {20, 5}}, Square(20, 0, 30, 10)}},
        {"after a group that welds",
         {Square(-50, 0, -40, 10), Square(0, 0, 10, 10), {{10, 5}, {20, 5}}, Square(20, 0, 30, 10)}},
        {"only zero-length pieces", {{{1, 1}, {1, 1.000005}, {1.000005, 1}}}},
    };
    for (const auto& c : cases) {
        bool bWelded = true;
        const WeldContext context = Weld(c.polylines, bWelded);
        EXPECT_FALSE(bWelded) << c.name;
        EXPECT_EQ(context.status, kWeldStatusNothing) << c.name;
    }
}

TEST(OutlineWeld, ContactsBeyondTheCapCrowdOutTheSegmentsOwnEnds) {
    // A long horizontal segment crossed by many short vertical ones at x = 1, 2, ...
    const struct {
        // The list holds 100 points, and the contacts go in ahead of the segment's own start and
        // end. With 98 crossings both ends fit: 98 + 2 = 100. With 99 only the start does, so the
        // last point is 99 instead of 1000. From 100 on neither does, and the points run from 1 to
        // 100.
        int nCrossings;
        double firstX;
        double lastX;
        size_t pointCount;
    } cases[] = {
        {98, 0, 1000, 100},
        {99, 0, 99, 100},
        {100, 1, 100, 100},
        {120, 1, 100, 100},
    };
    for (const auto& c : cases) {
        std::vector<WeldSegment> segments{WeldSegment::Line({0, 0}, {1000, 0})};
        std::vector<int32_t> others;
        for (int k = 1; k <= c.nCrossings; ++k) {
            segments.push_back(WeldSegment::Line({double(k), -1}, {double(k), 1}));
            // The long segment has index 0, so the crossing at x = k is segment k.
            others.push_back(k);
        }
        Points points;
        CutPointsOfLine(segments, 0, others, nullptr, points);
        ASSERT_EQ(points.size(), c.pointCount) << c.nCrossings;
        EXPECT_DOUBLE_EQ(points.front().x, c.firstX) << c.nCrossings;
        EXPECT_DOUBLE_EQ(points.back().x, c.lastX) << c.nCrossings;
        // The split uses the same cut points, so the pieces of segment 0 come first.
        const std::vector<WeldSegment> pieces = SplitSegments(CopiedSegments(segments)).pieces;
        EXPECT_DOUBLE_EQ(pieces.front().Start().x, c.firstX) << c.nCrossings;
        // N cut points bound N - 1 pieces, so the last piece of segment 0 has index N - 2. Beyond
        // the cap, the stretch from there to x = 1000 is in none of its pieces.
        EXPECT_DOUBLE_EQ(pieces[c.pointCount - 2].End().x, c.lastX) << c.nCrossings;
    }
}

TEST(OutlineWeld, DuplicatePiecesAreKeptOnceWhicheverWayTheyRun) {
    // The overlapping halves are cut at 5 and 10 into 0-5, 5-10, 5-10 and 10-15, and the repeated
    // middle leaves 3.
    const struct {
        const char* name;
        std::vector<WeldSegment> segments;
        size_t pieceCount;
    } cases[] = {
        {"the same line twice", {WeldSegment::Line({0, 0}, {5, 0}), WeldSegment::Line({0, 0}, {5, 0})}, 1},
        {"reversed", {WeldSegment::Line({0, 0}, {5, 0}), WeldSegment::Line({5, 0}, {0, 0.000005})}, 1},
        {"overlapping halves", {WeldSegment::Line({0, 0}, {10, 0}), WeldSegment::Line({5, 0}, {15, 0})}, 3},
        {"apart by a tolerance",
         {WeldSegment::Line({0, 0}, {5, 0}), WeldSegment::Line({0, 0.00002}, {5, 0.00002})},
         2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitSegments(CopiedSegments(c.segments)).pieces.size(), c.pieceCount) << c.name;
    }
}

TEST(OutlineWeld, APieceIsDroppedExactlyWhenAPieceKeptBeforeItIsEqual) {
    // Chains on a small lattice run over the same pieces again and again, either way round, moved within the
    // tolerance, through zeros of either sign and through ends that are not finite.
    std::mt19937 random(1912);
    for (int round = 0; round < 40; ++round) {
        const std::vector<WeldSegment> pieces = RandomChains(random, 1 + random() % 200);
        std::vector<WeldSegment> expected;
        for (const WeldSegment& piece : pieces) {
            // Compares with the kept pieces only, not with dropped ones. Equality within a
            // tolerance does not carry over: a piece may equal a dropped one and still differ from
            // the one that was kept.
            if (std::none_of(expected.begin(), expected.end(),
                             [&](const WeldSegment& kept) { return SegmentsEqual(kept, piece); })) {
                expected.push_back(piece);
            }
        }
        const std::vector<WeldSegment> kept = DropRepeatedPieces(pieces);
        ASSERT_EQ(kept.size(), expected.size()) << "round " << round;
        for (size_t k = 0; k < kept.size(); ++k) {
            // Bits are compared because == takes -0.0 for 0.0 and finds a NaN unequal to itself.
            // This also shows that the first of several equal pieces survives, not a slightly
            // moved later one.
            ASSERT_TRUE(kept[k].kind == expected[k].kind && SameBits(kept[k].Start(), expected[k].Start()) &&
                        SameBits(kept[k].End(), expected[k].End()))
                << "round " << round << " piece " << k;
        }
    }
}

} // namespace
