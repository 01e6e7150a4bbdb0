/*
 * Checks how quadratic glyph curves become points: fixed-point numbers are converted, single
 * Bezier segments are evaluated and flattened, and a whole record is walked segment by segment.
 * The later tests use the evaluation and flattening functions as their reference, so a fault in
 * those shows up there as well.
 */
#include "model/QSpline.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

CGlyphOutline::PointFx Fx(double x, double y) {
    // The result of FromDouble is dereferenced unchecked, so the values passed in must be
    // convertible.
    return {*CGlyphOutline::Fixed::FromDouble(x), *CGlyphOutline::Fixed::FromDouble(y)};
}

void ExpectNear(const CPointD& a, const CPointD& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

} // namespace

TEST(QSpline, FixedPointsKeepTheirFraction) {
    ExpectNear(FixedPointToDouble(Fx(-3.25, 12.5)), {-3.25, 12.5});
    // The fraction comes first, in 65536ths, and is added upwards even to a negative whole part:
    // -2 + 0.5 = -1.5.
    const CGlyphOutline::PointFx raw{{0x8000, -2}, {0x4000, 7}};
    ExpectNear(FixedPointToDouble(raw), {-1.5, 7.25});
}

TEST(QSpline, TheBezierRunsFromItsFirstToItsLastPoint) {
    const CPointD p0{0, 0}, p1{50, 100}, p2{100, 0};
    ExpectNear(EvalQuadraticBezier(p0, p1, p2, 0.0), p0);
    ExpectNear(EvalQuadraticBezier(p0, p1, p2, 1.0), p2);
    ExpectNear(EvalQuadraticBezier(p0, p1, p2, 0.5), {50, 50});
    // The weights at 0.25 are 0.5625, 0.375 and 0.0625, so y = 0.375 * 100 = 37.5.
    ExpectNear(EvalQuadraticBezier(p0, p1, p2, 0.25), {25, 37.5});
}

TEST(QSpline, SegmentStepsFollowLengthToleranceAndFlatness) {
    struct Case {
        CPointD p0, p1, p2;
        int32_t nTolerance;
        size_t nPoints;
    };
    const Case cases[] = {
        // Arc length about 141 units: capped at 20 steps.
        {{0, 0}, {50, 100}, {100, 0}, 1, 21},
        {{0, 0}, {50, 100}, {100, 0}, 10, 15},
        // Nearly straight: the flatness factor 0.1925 cuts 10 steps down to 2.
        {{0, 0}, {50, 1}, {100, 0}, 10, 3},
        // Straight: one step, the two ends.
        {{0, 0}, {50, 0}, {100, 0}, 1, 2},
        {{0, 0}, {10, 10}, {20, 20}, 1, 2},
        // Short but round: at least 2 steps.
        {{0, 0}, {0.5, 1}, {1, 0}, 10, 3},
    };
    for (const Case& c : cases) {
        // The planted point must stay in front, which is why the counts and indexes below are
        // shifted by one.
        std::vector<CPointD> points{{-1, -1}};
        FlattenQuadSegment(c.p0, c.p1, c.p2, c.nTolerance, points);
        ASSERT_EQ(points.size(), c.nPoints + 1) << c.p1.x << "," << c.p1.y << " tol " << c.nTolerance;
        ExpectNear(points[1], c.p0);
        ExpectNear(points.back(), c.p2);
        const double steps = static_cast<double>(c.nPoints - 1);
        // The inner points lie at equal steps of the curve parameter, not at equal distances.
        for (size_t j = 1; j + 1 < c.nPoints; ++j) {
            ExpectNear(points[j + 1], EvalQuadraticBezier(c.p0, c.p1, c.p2, j / steps));
        }
    }
}

TEST(QSpline, ARecordIsWalkedThroughTheImpliedMidpoints) {
    // Off-curve (0,100) and (100,100), then on-curve (100,0): two segments meeting at (50,100).
    const std::vector<CGlyphOutline::PointFx> record{Fx(0, 100), Fx(100, 100), Fx(100, 0)};
    std::vector<CPointD> points;
    QSplineToPoints({0, 0}, record, 10, points);

    std::vector<CPointD> first, second;
    FlattenQuadSegment({0, 0}, {0, 100}, {50, 100}, 10, first);
    FlattenQuadSegment({50, 100}, {100, 100}, {100, 0}, 10, second);
    // The joint at (50, 100) ends one segment and starts the next but may appear once, hence the
    // minus one and the second loop starting at 1.
    ASSERT_EQ(points.size(), first.size() + second.size() - 1);
    for (size_t i = 0; i < first.size(); ++i) {
        ExpectNear(points[i], first[i]);
    }
    for (size_t i = 1; i < second.size(); ++i) {
        ExpectNear(points[first.size() + i - 1], second[i]);
    }
}

TEST(QSpline, ARecordWithoutAControlPointGivesNothing) {
    std::vector<CPointD> points;
    // A lone point is just an end, with no control point to bend towards.
    QSplineToPoints({0, 0}, {Fx(10, 0)}, 1, points);
    QSplineToPoints({0, 0}, {}, 1, points);
    EXPECT_TRUE(points.empty());
}
