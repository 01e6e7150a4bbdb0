#include "model/EllipseFrame.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// The ellipse of a frame is C + cos t * d / 2 + sin t * e' / 2, with d the first edge and e' the
// second edge turned, where needed, to the left of the first.
CPointD Conjugate(const CPointD& c0, const CPointD& c1, const CPointD& c3, const CPointD& C, double t) {
    const CPointD d{c1.x - c0.x, c1.y - c0.y};
    CPointD e{c3.x - c0.x, c3.y - c0.y};
    if (d.x * e.y - d.y * e.x < 0)
        e = {-e.x, -e.y};
    return {C.x + std::cos(t * kDeg) * d.x / 2 + std::sin(t * kDeg) * e.x / 2,
            C.y + std::cos(t * kDeg) * d.y / 2 + std::sin(t * kDeg) * e.y / 2};
}

TEST(EllipseFrame, PointsLieOnTheConjugateDiametersOfAnyFrame) {
    struct Frame {
        CPointD c0, c1, c3;
    };
    const Frame frames[] = {
        {{0, 0}, {20, 0}, {0, 10}},  // upright
        {{20, 0}, {0, 0}, {20, 10}}, // mirrored: the second edge on the right of the first
        {{0, 0}, {10, 10}, {-5, 5}}, // turned by 45 degrees
        {{0, 0}, {20, 0}, {6, 10}},  // sheared
        {{3, 4}, {3, -16}, {13, 8}}, // turned, mirrored and sheared
        {{0, 0}, {5, 0}, {9, 0}},    // flat: a segment traced to and fro
    };
    for (const auto& f : frames) {
        const CPointD C{(f.c1.x + f.c3.x) / 2, (f.c1.y + f.c3.y) / 2};
        CEllipseFrame frame;
        ASSERT_TRUE(frame.Set(f.c0, f.c1, f.c3, C));
        for (double t = 0; t < 360; t += 37.5) {
            const CPointD p = frame.PointAt(t);
            const CPointD q = Conjugate(f.c0, f.c1, f.c3, C, t);
            EXPECT_NEAR(p.x, q.x, 1e-12) << t;
            EXPECT_NEAR(p.y, q.y, 1e-12) << t;
        }
    }
}

TEST(EllipseFrame, ShearIsTheOffsetOfTheSecondEdgePerUnitOfHeight) {
    CEllipseFrame frame;
    ASSERT_TRUE(frame.Set({0, 0}, {20, 0}, {5, 10}, {12.5, 5}));
    EXPECT_DOUBLE_EQ(frame.Shear(), 0.5);
    EXPECT_DOUBLE_EQ(frame.LongerHalfAxis(), 10.0);
}

TEST(EllipseFrame, AFrameWithoutAnEdgeIsRefused) {
    CEllipseFrame frame;
    EXPECT_FALSE(frame.Set({1, 1}, {1, 1}, {1, 5}, {0, 0})); // no first edge
    EXPECT_FALSE(frame.Set({1, 1}, {5, 1}, {1, 1}, {0, 0})); // fourth corner on the first
    EXPECT_FALSE(frame.Set({0, 0}, {std::nan(""), 0}, {0, 1}, {0, 0}));
}

TEST(EllipseFrame, ArcBoxOfAQuarterCoversOnlyThatQuarter) {
    CEllipseFrame frame;
    ASSERT_TRUE(frame.Set({-10, -5}, {10, -5}, {-10, 5}, {0, 0}));
    const auto box = frame.ArcBox({0, 90});
    const std::array<CPointD, 4> want{{{0, 0}, {10, 0}, {10, 5}, {0, 5}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(box[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(box[i].y, want[i].y, 1e-12) << i;
    }
}

TEST(EllipseFrame, PointsAreOrderedByTheNearestCorner) {
    const std::array<CPointD, 4> corners{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    std::array<CPointD, 4> points{{{9, 9}, {1, 9}, {1, 1}, {9, 1}}};
    OrderPointsByCorners(corners, points);
    EXPECT_DOUBLE_EQ(points[0].x, 1);
    EXPECT_DOUBLE_EQ(points[0].y, 1);
    EXPECT_DOUBLE_EQ(points[1].x, 9);
    EXPECT_DOUBLE_EQ(points[1].y, 1);
    EXPECT_DOUBLE_EQ(points[2].x, 9);
    EXPECT_DOUBLE_EQ(points[2].y, 9);
    EXPECT_DOUBLE_EQ(points[3].x, 1);
    EXPECT_DOUBLE_EQ(points[3].y, 9);

    // A small box near one corner: the same point serves two corners, the first of equals wins.
    std::array<CPointD, 4> small{{{4, 1}, {6, 1}, {6, 2}, {4, 2}}};
    OrderPointsByCorners(corners, small);
    EXPECT_DOUBLE_EQ(small[2].x, 6);
    EXPECT_DOUBLE_EQ(small[2].y, 2);
    EXPECT_DOUBLE_EQ(small[3].x, 4);
    EXPECT_DOUBLE_EQ(small[3].y, 2);
}

} // namespace
