/*
 * Checks the geometry of weld segments directly, without opening the module: where two segments
 * cut each other, which points and boxes count as touching, how directions are measured, and how
 * cut points are ordered and thinned. Most tests walk a table of inputs with their expected
 * answers. The division test instead compares its subject with a plain division. The two tests
 * that draw random numbers seed their generator with a constant, so a failing run can be repeated.
 */
#include "welding/SegmentTests.h"

#include "welding/KindDispatch.h"
#include "welding/SegmentSplit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

WeldSegment Line(double x0, double y0, double x1, double y1) {
    return WeldSegment::Line({x0, y0}, {x1, y1});
}

// The contacts are the points at which b cuts a, so swapping the two segments can change the
// answer. With a from 0 to 10 and b from 4 to 14 on the same axis, a is cut at 4; with the roles
// reversed the cut is at 10.
struct ContactCase {
    const char* name;
    WeldSegment a;
    WeldSegment b;
    std::vector<WeldPoint> contactsOfA;
};

TEST(SegmentTests, ContactsOfTwoSegments) {
    const ContactCase cases[] = {
        {"crossing at right angles", Line(0, 0, 10, 0), Line(5, -5, 5, 5), {{5, 0}}},
        {"collinear overlap gives the inner ends", Line(0, 0, 10, 0), Line(4, 0, 14, 0), {{4, 0}}},
        {"collinear overlap seen from the other", Line(4, 0, 14, 0), Line(0, 0, 10, 0), {{10, 0}}},
        {"a segment lying on another cuts it at its ends",
         Line(0, 0, 10, 0),
         Line(2, 0, 6, 0),
         {{2, 0}, {6, 0}}},
        {"the segment lying on another gets its own ends",
         Line(2, 0, 6, 0),
         Line(0, 0, 10, 0),
         {{2, 0}, {6, 0}}},
        {"end to end", Line(0, 0, 10, 0), Line(10, 0, 20, 0), {{10, 0}}},
        {"stopping 0.005 short cuts the side it nearly meets",
         Line(0, 0, 10, 0),
         Line(5, 5, 5, 0.005),
         {{5, 0}}},
        {"the short line itself is not cut", Line(5, 5, 5, 0.005), Line(0, 0, 10, 0), {}},
        {"stopping 0.02 short meets nothing", Line(0, 0, 10, 0), Line(5, 5, 5, 0.02), {}},
        {"parallel apart", Line(0, 0, 10, 0), Line(0, 1, 10, 1), {}},
        {"crossing of the carriers outside both", Line(0, 0, 10, 0), Line(20, -5, 20, 5), {}},
        {"a zero-length segment on a line cuts it", Line(0, 0, 10, 0), Line(3, 0, 3, 0), {{3, 0}, {3, 0}}},
    };
    for (const ContactCase& c : cases) {
        const CSegmentContacts contacts = IntersectSegments(c.a, c.b);
        // The loop below indexes the expected list by the number of contacts found, so a different
        // size has to end the test here.
        ASSERT_EQ(contacts.size(), c.contactsOfA.size()) << c.name;
        // Contacts are compared position by position, so their order is part of what is expected,
        // as is a doubled contact from a zero-length segment.
        for (size_t k = 0; k < contacts.size(); ++k) {
            EXPECT_NEAR(contacts[k].x, c.contactsOfA[k].x, 1e-9) << c.name;
            EXPECT_NEAR(contacts[k].y, c.contactsOfA[k].y, 1e-9) << c.name;
        }
    }
}

TEST(SegmentTests, PointToleranceBoundsDifferBetweenSamePointAndThinning) {
    const WeldPoint origin{0, 0};
    const WeldPoint justInside{0.0000099, 0};
    // A distance of exactly one tolerance is where the two comparisons part: SamePoint excludes
    // it, while SamePointWhenThinning includes it. Exchanging one for the other changes which
    // points survive at that distance.
    const WeldPoint exactlyOneTolerance{kWeldTolerance, 0};
    EXPECT_TRUE(SamePoint(origin, justInside));
    EXPECT_FALSE(SamePoint(origin, exactlyOneTolerance));
    EXPECT_TRUE(SamePointWhenThinning(origin, exactlyOneTolerance));
    EXPECT_FALSE(SamePointWhenThinning(origin, {0.000011, 0}));
}

TEST(SegmentTests, BoxesOverlapWithTheToleranceAsMargin) {
    // The boxes are 0.000009 apart in x, which is less than the tolerance and counts as overlap.
    // The gap of 0.00002 in the next line is more than the tolerance and does not.
    EXPECT_TRUE(BoxesOverlap(Line(0, 0, 1, 1), Line(1.000009, 0, 2, 1)));
    EXPECT_FALSE(BoxesOverlap(Line(0, 0, 1, 1), Line(1.00002, 0, 2, 1)));
    WeldSegment arc = Line(0, 0, 1, 1);
    arc.kind = kWeldKindArc;
    // The arc has the same coordinates as the line beside it, so its kind alone makes the answer
    // false.
    EXPECT_FALSE(BoxesOverlap(arc, Line(0, 0, 1, 1)));
}

TEST(SegmentTests, CcwAngleTable) {
    // The angle runs counterclockwise from a to b and is not negative: (1, 0) to (0, -1) is 270,
    // not -90. A zero vector has no direction and gives 0.
    const struct {
        WeldPoint a, b;
        double degrees;
    } cases[] = {
        {{1, 0}, {0, 1}, 90},   {{1, 0}, {0, -1}, 270}, {{1, 0}, {-1, 0}, 180}, {{0, 0}, {1, 0}, 0},
        {{1, 0}, {1, 0}, 0},    {{1, 0}, {1, 1}, 45},   {{1, 0}, {-1, 1}, 135}, {{1, 0}, {-1, -1}, 225},
        {{1, 0}, {1, -1}, 315}, {{0, 1}, {-1, 0}, 90},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CcwAngle(c.a, c.b), c.degrees, 1e-9)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
}

TEST(SegmentTests, StartValueFollowsTheDirectionLeavingThePoint) {
    // The values match the counterclockwise angle from the direction leaving the point to (-1, 0).
    // North, (0, 1), needs a quarter turn to get there and gives 90; south needs three and gives
    // 270. The arrival is the end away from the given point, so it follows from how the segment is
    // stored, while the value does not.
    const struct {
        WeldSegment s;
        double value;
        SegmentEnd arrival;
    } cases[] = {
        {Line(0, 0, 10, 0), 180, SegmentEnd::End},   // east
        {Line(10, 0, 0, 0), 180, SegmentEnd::Start}, // east, stored the other way round
        {Line(0, 0, 0, 10), 90, SegmentEnd::End},    // north
        {Line(0, 0, 0, -10), 270, SegmentEnd::End},  // south
        {Line(0, 0, -10, 0), 0, SegmentEnd::End},    // back along (-1, 0)
    };
    for (const auto& c : cases) {
        const EndMeasure m = StartValueByKind({0, 0}, c.s);
        EXPECT_NEAR(m.value, c.value, 1e-9);
        EXPECT_EQ(m.end, c.arrival);
    }
}

TEST(SegmentTests, TurnValueAtPrefersTheSharpestRightTurn) {
    // Arriving at (10, 0) heading east; the three ways on, stored in either direction.
    const WeldSegment arriving = Line(0, 0, 10, 0);
    // The angle is taken counterclockwise from the way on to the way back, here (-1, 0), so a turn
    // further right gives a larger value. In the last case the way on rises 0.0000001 over 5,
    // which is 2e-8 radians or about 0.0000011 degrees; it must not come out as nearly 360.
    const struct {
        WeldSegment next;
        double value;
        SegmentEnd arrival;
    } cases[] = {
        {Line(10, 0, 10, 10), 90, SegmentEnd::End},              // left
        {Line(20, 0, 10, 0), 180, SegmentEnd::Start},            // straight on
        {Line(10, 0, 10, -10), 270, SegmentEnd::End},            // right
        {Line(10, 0, 5, 0.0000001), 0.0000011, SegmentEnd::End}, // nearly back: an angle of about 0 stays 0
    };
    for (const auto& c : cases) {
        const EndMeasure m = TurnValueAtByKind(arriving, SegmentEnd::End, c.next);
        EXPECT_NEAR(m.value, c.value, 1e-6);
        EXPECT_EQ(m.end, c.arrival);
    }
}

TEST(SegmentTests, PointsOrderAlongTheDominantAxisAndThin) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // The axis with the larger extent supplies the key. In the third case y spans 8 and x only
    // 0.5, so the points are ordered by y. Points with equal keys stay in the order given, which
    // is why (5, 0.000005) survives in the first case and the later (5, 0), within tolerance of
    // it, is dropped.
    const struct {
        std::vector<WeldPoint> points;
        std::vector<WeldPoint> kept;
        // Whether each key belongs to one point value, so that any order of the points gives the same.
        bool bOneOrder;
    } cases[] = {
        {{{0, 0}, {5, 0.000005}, {5, 0}}, {{0, 0}, {5, 0.000005}}, false},
        {{{10, 0}, {0, 0}, {4, 0}, {4.00001, 0}}, {{0, 0}, {4, 0}, {10, 0}}, true},
        {{{0, 9}, {0.5, 1}, {0, 5}}, {{0.5, 1}, {0, 5}, {0, 9}}, true},
        // Repeats of the same points, as neighbouring segments report them.
        {{{7, 0}, {3, 0}, {0, 0}, {3, 0}, {7, 0}, {0, 0}, {10, 0}}, {{0, 0}, {3, 0}, {7, 0}, {10, 0}}, true},
        // Different points on one key: a repeat apart from the last one kept stays.
        {{{5, 0}, {0, 0}, {5, 1}, {5, 0}}, {{0, 0}, {5, 0}, {5, 1}, {5, 0}}, false},
        // 0 and -0 are one key but two values.
        {{{0, 0}, {-0.0, 1}, {9, 0}}, {{0, 0}, {-0.0, 1}, {9, 0}}, false},
        // An infinite point is never the same as itself, so its repeats stay.
        {{{kInfinity, 0}, {0, 0}, {kInfinity, 0}}, {{0, 0}, {kInfinity, 0}, {kInfinity, 0}}, false},
    };
    // Comparing bits rather than values tells 0 from -0 and also shows which of two nearly equal
    // points was kept. The size assertion leaves just this lambda, which is enough to keep the
    // loop from indexing past the expected points.
    const auto expectKept = [](const std::vector<WeldPoint>& kept, const std::vector<WeldPoint>& expected) {
        ASSERT_EQ(kept.size(), expected.size());
        for (size_t k = 0; k < kept.size(); ++k) {
            EXPECT_TRUE(SameBits(kept[k], expected[k])) << "point " << k;
        }
    };
    std::mt19937 random(1220);
    for (const auto& c : cases) {
        std::vector<WeldPoint> kept = c.points;
        // The points are reordered in place and the number kept is returned; what lies behind that
        // number is cut off before comparing.
        kept.resize(OrderAndThin(kept));
        expectKept(kept, c.kept);
        for (int shuffle = 0; shuffle < 8; ++shuffle) {
            std::vector<WeldPoint> points = c.points;
            std::shuffle(points.begin(), points.end(), random);
            // Taken after the shuffle, because a refusal must leave the points exactly as they
            // were handed over, including their order.
            const std::vector<WeldPoint> given = points;
            const std::optional<size_t> count = OrderAndThinWhateverTheOrder(points);
            // A missing count means that the result would depend on the order of the points. That
            // must depend on the set of points alone, so the answer is the same for each shuffle.
            ASSERT_EQ(count.has_value(), c.bOneOrder);
            if (count) {
                points.resize(*count);
                expectKept(points, c.kept);
            } else {
                expectKept(points, given);
            }
        }
    }
}

TEST(SegmentTests, QuotientBoundsAreDecidedAsTheRoundedDivisionDecidesThem) {
    const double low = -kWeldTolerance, high = 1.0 + kWeldTolerance;
    // The reference is the rounded quotient itself. A NaN quotient, as from 0 / 0, fails both
    // comparisons and therefore counts as outside.
    const auto divided = [&](double a, double b) {
        const double t = a / b;
        return t >= low && t <= high;
    };
    std::mt19937 random(1221);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::pair<double, double>> cases{
        {0.0, 1.0},      {-0.0, 1.0}, {NAN, 1.0}, {1.0, NAN},       {INFINITY, 1.0}, {-INFINITY, 1.0},
        {1.0, INFINITY}, {1.0, 0.0},  {0.0, 0.0}, {1e-310, 1e-309}, {1e300, 1e300}};
    for (int k = 0; k < 20000; ++k) {
        // The divisor is positive and lies between about 2^-601 and 2^600, so multiplying it by a
        // bound near 0 or 1 neither overflows nor reaches the subnormal range.
        const double b = std::ldexp(0.5 + unit(random), static_cast<int>(random() % 1200) - 600);
        // Numerators at, and a few units in the last place around, each bound times b, and anywhere between.
        const double bound = k % 3 == 0 ? low : high;
        // Of every three cases, one starts at the low bound, one at the high bound, and one
        // anywhere from -0.1 to 1.1 times b.
        double a = k % 3 == 2 ? (unit(random) * 1.2 - 0.1) * b : bound * b;
        // The step runs from -4 to 4 and moves towards 0, shifting the numerator by one
        // representable value each time. With -2 it goes down twice; with 0 it stays on the
        // rounded product.
        for (int step = static_cast<int>(random() % 9) - 4; step != 0; step += step > 0 ? -1 : 1) {
            a = std::nextafter(a, step > 0 ? INFINITY : -INFINITY);
        }
        cases.emplace_back(a, b);
    }
    for (const auto& [a, b] : cases) {
        ASSERT_EQ(QuotientWithin(a, b, low, high), divided(a, b)) << a << " / " << b;
    }
}

TEST(SegmentTests, ArcEntriesDoNothing) {
    WeldSegment arc = Line(0, 0, 10, 0);
    arc.kind = kWeldKindArc;
    const WeldSegment line = Line(0, 0, 0, 10);
    EXPECT_EQ(RelateByKind(arc, line), 0u);
    EXPECT_EQ(RelateByKind(line, arc), 0u);
    // A line related to itself gives something other than 0, so the zeros above come from the arc
    // and not from a function that never finds a relation.
    EXPECT_NE(RelateByKind(line, line), 0u);
    EXPECT_EQ(LeftmostByKind(arc).value, 0.0);
    EXPECT_EQ(StartValueByKind({0, 0}, arc).value, 0.0);
    EXPECT_EQ(TurnValueAtByKind(line, SegmentEnd::Start, arc).value, 0.0);
    std::vector<WeldPoint> points;
    // The arc's stored ends and the line meet at (0, 0), so it is the kind and not the distance
    // that leaves the list empty.
    SplitByKind({arc, line}, 0, {1}, points);
    EXPECT_TRUE(points.empty());
}

} // namespace
