#include "model/BoxBuilder.h"
#include "model/EllipseFrame.h"
#include "model/EllipseObject.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr double kDegPerRad = 57.29577951308232;

bool SameBox(const CRectD& a, const CRectD& b) {
    // Bit for bit, the sign of a zero included.
    return std::signbit(a.minX) == std::signbit(b.minX) && std::signbit(a.minY) == std::signbit(b.minY) &&
           std::signbit(a.maxX) == std::signbit(b.maxX) && std::signbit(a.maxY) == std::signbit(b.maxY) &&
           a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

std::string Describe(const CRectD& r) {
    std::ostringstream out;
    out.precision(17);
    out << "(" << r.minX << ", " << r.minY << ")-(" << r.maxX << ", " << r.maxY << ")";
    return out.str();
}

template <class Point> CRectD EveryDegreeBox(const CAngleRange& range, Point point) {
    CBoxBuilder box;
    ForEachDegreeAndEnd(range, [&](double t) { box.Take(point(t)); });
    return box.Sorted();
}

// The box of a full ellipse of stored parameters as every whole degree of its eccentric angle
// gives it, with the axes turned by phi.
CRectD EveryWholeDegreeBox(const CEllipseObject& e, double phi) {
    const double r1 = std::hypot(e.m_ptAxis.x, e.m_ptAxis.y);
    const double r2 = r1 * e.m_dRatio;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    CBoxBuilder box;
    for (int i = 0; i <= 360; ++i) {
        const double t = i / kDegPerRad;
        box.Take(CPointD{r1 * c * std::cos(t) - r2 * s * std::sin(t) + e.m_ptCenter.x,
                         r1 * s * std::cos(t) + r2 * c * std::sin(t) + e.m_ptCenter.y});
    }
    return box.Sorted();
}

class CRandom {
public:
    double Unit() { return static_cast<double>(m_engine() >> 11) / 9007199254740992.0; }
    double Between(double a, double b) { return a + (b - a) * Unit(); }
    uint64_t Next() { return m_engine(); }

private:
    std::mt19937_64 m_engine{20261219};
};

// Angles that land on whole degrees, on quarter turns and a hair beside them as well as anywhere.
double PickAngle(CRandom& random) {
    switch (random.Next() % 4) {
    case 0:
        return static_cast<double>(random.Next() % 360);
    case 1:
        return 90.0 * static_cast<double>(random.Next() % 4) + random.Between(-1e-9, 1e-9);
    default:
        return random.Between(0.0, 360.0);
    }
}

CAngleRange PickRange(CRandom& random) {
    const double dStart = PickAngle(random);
    double dSweep = 0.0;
    switch (random.Next() % 5) {
    case 0:
        dSweep = 360.0;
        break;
    case 1:
        dSweep = random.Between(0.0, 2.0); // less than a degree or two
        break;
    case 2:
        dSweep = static_cast<double>(random.Next() % 361); // whole degrees: the end on a sample
        break;
    default:
        dSweep = random.Between(0.0, 360.0);
    }
    return {dStart, dStart + dSweep};
}

// Frames upright, turned, mirrored, sheared and flat, near the origin and far from it, from a hair
// to a few metres across; now and then one far too small for its place, which rounding rules.
bool PickFrame(CRandom& random, CEllipseFrame& frame) {
    const double dSize = std::pow(10.0, random.Between(-3.0, 3.5));
    const double dFar = random.Next() % 4 == 0 ? 1e6 : 500.0;
    const CPointD c0{random.Between(-dFar, dFar), random.Between(-dFar, dFar)};
    const double dTurn = random.Next() % 3 == 0 ? 90.0 * static_cast<double>(random.Next() % 4) / kDegPerRad
                                                : random.Between(0.0, 6.283185307179586);
    const CPointD d{dSize * std::cos(dTurn), dSize * std::sin(dTurn)};
    const double dHeight = random.Next() % 9 == 0 ? 0.0 : dSize * random.Between(-1.5, 1.5);
    const double dLean = random.Next() % 2 == 0 ? 0.0 : dSize * random.Between(-1.0, 1.0);
    const CPointD e{-d.y / dSize * dHeight + d.x / dSize * dLean,
                    d.x / dSize * dHeight + d.y / dSize * dLean};
    const CPointD c1{c0.x + d.x, c0.y + d.y};
    const CPointD c3{c0.x + e.x, c0.y + e.y};
    const double dTiny = random.Next() % 10 == 0 ? 1e-12 : 1.0;
    const CPointD centre{c0.x + (d.x + e.x) / 2.0 * dTiny, c0.y + (d.y + e.y) / 2.0 * dTiny};
    return frame.Set(c0, c1, c3, centre);
}

TEST(EllipseBoxSamples, RandomArcsGiveTheBoxesOfEveryDegree) {
    CRandom random;
    int nChecked = 0;
    for (int i = 0; i < 20000; ++i) {
        CEllipseFrame frame;
        if (!PickFrame(random, frame))
            continue;
        const CAngleRange range = PickRange(random);
        ++nChecked;
        const CRectD want = EveryDegreeBox(range, [&](double t) { return frame.PointAt(t); });
        const CRectD got = frame.Bounds(range);
        ASSERT_TRUE(SameBox(want, got))
            << "case " << i << ": " << Describe(want) << " against " << Describe(got);
        const CRectD wantLocal = EveryDegreeBox(range, [&](double t) { return frame.LocalAt(t); });
        const auto corners = frame.ArcBox(range);
        const std::array<CPointD, 4> wantCorners{{frame.ToDrawing({wantLocal.minX, wantLocal.minY}),
                                                  frame.ToDrawing({wantLocal.maxX, wantLocal.minY}),
                                                  frame.ToDrawing({wantLocal.maxX, wantLocal.maxY}),
                                                  frame.ToDrawing({wantLocal.minX, wantLocal.maxY})}};
        for (size_t k = 0; k < corners.size(); ++k)
            ASSERT_TRUE(corners[k].x == wantCorners[k].x && corners[k].y == wantCorners[k].y)
                << "case " << i << ", corner " << k;
    }
    EXPECT_GT(nChecked, 18000);
}

TEST(EllipseBoxSamples, StoredParametersGiveTheBoxOfEveryWholeDegree) {
    CRandom random;
    for (int i = 0; i < 20000; ++i) {
        CEllipseObject e;
        const double dFar = random.Next() % 4 == 0 ? 1e6 : 500.0;
        e.m_ptCenter = {random.Between(-dFar, dFar), random.Between(-dFar, dFar)};
        const double dSize = std::pow(10.0, random.Between(-12.0, 3.5));
        const double dTilt = random.Next() % 3 == 0
                                 ? 90.0 * static_cast<double>(random.Next() % 4) / kDegPerRad
                                 : random.Between(-3.2, 3.2);
        e.m_ptAxis = {dSize * std::cos(dTilt), dSize * std::sin(dTilt)};
        e.m_dRatio = random.Next() % 8 == 0 ? 0.0 : random.Between(0.0, 1.0);
        for (const bool bAligned : {false, true}) {
            e.RecalcFrame(bAligned);
            const CRectD want =
                EveryWholeDegreeBox(e, bAligned ? 0.0 : std::atan2(e.m_ptAxis.y, e.m_ptAxis.x));
            ASSERT_TRUE(SameBox(want, e.m_rcBounds))
                << "case " << i << (bAligned ? " aligned: " : ": ") << Describe(want) << " against "
                << Describe(e.m_rcBounds);
        }
    }
}

// The samples that are taken come in the full walk's order, and the first, the last whole step and
// the end are always among them.
TEST(EllipseBoxSamples, SamplesAreTakenInTheWalksOrderWithBothEnds) {
    const struct {
        CAngleRange range;
        CCoordinateWave x, y;
    } cases[] = {
        {{10.5, 370.5}, {3, 4, 7}, {-2, 1, 3}},      // a full turn from off a whole degree
        {{0, 0.3}, {1, 0, 1}, {0, 1, 1}},            // less than a degree: start, end
        {{45, 135}, {1, 0, 1}, {0, 1, 1}},           // a turn of y inside the range
        {{359.999, 360.001}, {1, 0, 1}, {0, 1, 1}},  // across a whole turn
        {{12.25, 200.125}, {1e-20, 0, 1}, {0, 1, 1}} // too flat for its magnitude: every degree
    };
    for (const auto& c : cases) {
        std::vector<double> all;
        ForEachDegreeAndEnd(c.range, [&](double t) { all.push_back(t); });
        std::vector<double> few;
        ForEachDegreeBoxSample(c.range, c.x, c.y, [&](double t) { few.push_back(t); });
        ASSERT_GE(few.size(), 2u);
        EXPECT_EQ(few.front(), all.front());
        EXPECT_EQ(few.back(), all.back());
        if (all.size() > 2) {
            EXPECT_EQ(few[few.size() - 2], all[all.size() - 2]) << c.range.dStart;
        }
        size_t j = 0;
        for (size_t i = 0; i < all.size() && j < few.size(); ++i)
            if (all[i] == few[j])
                ++j;
        EXPECT_EQ(j, few.size()) << "not in the walk's order from " << c.range.dStart;
        if (c.x.p == 1e-20) {
            EXPECT_EQ(few, all);
        } else {
            EXPECT_LT(few.size(), all.size() / 4 + 3);
        }
    }
}

} // namespace
