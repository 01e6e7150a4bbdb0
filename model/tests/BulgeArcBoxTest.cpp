#include "model/BoxBuilder.h"
#include "model/BulgeArc.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

std::vector<CPointD> Samples(const CBulgeArc& arc, bool bBoxOnly) {
    std::vector<CPointD> points;
    const auto take = [&](const CPointD& pt) { points.push_back(pt); };
    if (bBoxOnly)
        arc.ForEachBoxSample(1.0, take);
    else
        arc.ForEachSample(1.0, take);
    return points;
}

CRectD BoxOf(const std::vector<CPointD>& points) {
    CBoxBuilder box;
    for (const CPointD& pt : points)
        box.Take(pt);
    return box.Sorted();
}

bool Same(const CPointD& a, const CPointD& b) {
    return a.x == b.x && a.y == b.y;
}

// The box points must be samples of the full walk, in its order, and grow the same box to the bit.
void ExpectSameBox(const CPointD& a, double dBulge, const CPointD& b) {
    const CBulgeArc arc(a, dBulge, b);
    const std::vector<CPointD> all = Samples(arc, false);
    const std::vector<CPointD> few = Samples(arc, true);
    size_t j = 0;
    for (size_t i = 0; i < all.size() && j < few.size(); ++i)
        if (Same(all[i], few[j]))
            ++j;
    EXPECT_EQ(j, few.size()) << "not a subsequence of the samples: bulge " << dBulge << " from (" << a.x
                             << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
    const CRectD want = BoxOf(all);
    const CRectD got = BoxOf(few);
    EXPECT_TRUE(want.minX == got.minX && want.minY == got.minY && want.maxX == got.maxX &&
                want.maxY == got.maxY)
        << "bulge " << dBulge << " from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
}

TEST(BulgeArcBox, EndsOnQuarterTurnsAndWholeTurns) {
    const double kQuarter = std::tan(std::atan(1.0) / 2.0); // a quarter circle's bulge, tan(22.5)
    const struct {
        CPointD a;
        double dBulge;
        CPointD b;
    } cases[] = {
        {{0, 0}, 1.0, {2, 0}},          // the lower half circle: starts and ends on a quarter
        {{0, 0}, -1.0, {2, 0}},         // the upper half, clockwise
        {{1, 0}, kQuarter, {0, 1}},     // exactly one quarter, both ends on quarters
        {{1, 0}, -kQuarter, {0, 1}},    // three quarters the other way round
        {{0, 1}, kQuarter, {-1, 0}},    // a quarter in the second quadrant
        {{5, 5}, 1e6, {5.000001, 5}},   // nearly a whole circle
        {{5, 5}, -1e6, {5.000001, 5}},  //
        {{0, 0}, 1e-9, {100, 0.5}},     // nearly straight: a sweep below a degree
        {{3, 4}, 0.25, {3, 4}},         // coinciding ends: nothing
        {{0, 0}, std::nan(""), {1, 1}}, // no number: nothing
    };
    for (const auto& c : cases)
        ExpectSameBox(c.a, c.dBulge, c.b);
    EXPECT_TRUE(Samples(CBulgeArc({3, 4}, 0.25, {3, 4}), true).empty());
}

TEST(BulgeArcBox, RandomArcsGrowTheBoxOfAllSamples) {
    std::mt19937_64 engine(20261219);
    const auto unit = [&] { return static_cast<double>(engine() >> 11) / 9007199254740992.0; };
    for (int i = 0; i < 5000; ++i) {
        const CPointD a{unit() * 400.0 - 200.0, unit() * 400.0 - 200.0};
        // Short chords and long ones, and now and then an end on the same axis as the other.
        const double dLength = i % 3 == 0 ? unit() * 0.01 : unit() * 50.0;
        const double dTurn = unit() * 6.283185307179586;
        CPointD b{a.x + dLength * std::cos(dTurn), a.y + dLength * std::sin(dTurn)};
        if (i % 7 == 0)
            b.y = a.y;
        // Bulges from nearly flat to nearly a whole circle, either way round.
        const double dMagnitude = std::pow(10.0, unit() * 8.0 - 4.0);
        ExpectSameBox(a, i % 2 == 0 ? dMagnitude : -dMagnitude, b);
    }
}

} // namespace
