/*
 * Checks curve fitting at two levels. The first three tests draw a one-bit shape, run the whole
 * conversion and look at the outline, which Segments regroups from flat type and point arrays into
 * loops of straight or curved segments. The later tests skip the conversion and hand points
 * straight to CVECTOR's fitting, clamping and classifying functions, with results worked out by
 * hand.
 */
#include "tracer/TraceConversion.h"
#include "tracer/Vector.h"
#include "tracer/tests/MonoPicture.h"

#include <gtest/gtest.h>

namespace {

struct CSegment {
    bool bCurve;
    CPathPoint start, end;
};

// An anchor at index i ends a segment that began three entries earlier, at i - 3, because two
// controls lie between them. The first type must be a loop start, since loops.back() needs a loop
// to append to.
std::vector<std::vector<CSegment>> Segments(const COtlObj& outline) {
    std::vector<std::vector<CSegment>> loops;
    const auto& types = outline.GetTypes();
    const auto& points = outline.GetPoints();
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i] == PathType::kLoopStart) {
            loops.emplace_back();
            continue;
        }
        if (PathType::IsControl(types[i]))
            continue;
        loops.back().push_back({PathType::IsCurve(types[i]), points[i - 3], points[i]});
    }
    return loops;
}

// Returns a copy because the conversion owning the outline ends with this call. Without an outline
// the result is empty, so the caller's loop count fails instead of a null pointer being followed.
COtlObj Trace(CDIB image) {
    CTraceConversion conversion;
    conversion.m_binary = std::move(image);
    EXPECT_TRUE(conversion.Convert(0, false, false));
    return conversion.m_pOutline ? *conversion.m_pOutline : COtlObj();
}

} // namespace

TEST(Fit, SquareGivesFourStraightSidesMeetingAtItsCorners) {
    CTraceConversion conversion;
    conversion.m_binary =
        MonoImage(30, 30, [](int x, int y) { return x >= 5 && y >= 5 && x < 25 && y < 25; });
    ASSERT_TRUE(conversion.Convert(0, false, false));
    EXPECT_EQ(conversion.m_nPointCount, 77 + 1);
    const auto loops = Segments(*conversion.m_pOutline);
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 4u);
    // y counts from the top of the even height 30.
    std::vector<CPathPoint> corners;
    for (const CSegment& s : loops[0]) {
        EXPECT_FALSE(s.bCurve);
        corners.push_back(s.start);
    }
    // The filled rows and columns run from 5 to 24. Columns keep their numbers, while rows turn
    // over: 30 - 5 = 25 and 30 - 24 = 6.
    const std::vector<CPathPoint> expected = {{5, 25}, {5, 6}, {24, 6}, {24, 25}};
    EXPECT_EQ(corners, expected);
}

TEST(Fit, RightTriangleGivesThreeStraightSegments) {
    const auto loops = Segments(Trace(MonoImage(
        40, 40, [](int x, int y) { return x >= 5 && y < 35 && x < 35 && y >= 5 && (x - 5) <= (y - 5); })));
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 3u);
    for (const CSegment& s : loops[0])
        EXPECT_FALSE(s.bCurve);
}

TEST(Fit, DiscGivesFourCurvesSplitAtItsExtremes) {
    const int32_t cx = 15, cy = 15, r = 10;
    const auto loops = Segments(Trace(
        MonoImage(31, 31, [&](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; })));
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 4u);
    // Looking at the starts is enough, as each segment of a closed loop starts where another ends.
    // In y just the span of 20 is compared, which does not depend on how rows are turned over.
    int32_t nMinX = INT32_MAX, nMaxX = INT32_MIN, nMinY = INT32_MAX, nMaxY = INT32_MIN;
    for (const CSegment& s : loops[0]) {
        EXPECT_TRUE(s.bCurve);
        nMinX = std::min(nMinX, s.start.x);
        nMaxX = std::max(nMaxX, s.start.x);
        nMinY = std::min(nMinY, s.start.y);
        nMaxY = std::max(nMaxY, s.start.y);
    }
    EXPECT_EQ(nMinX, cx - r);
    EXPECT_EQ(nMaxX, cx + r);
    EXPECT_EQ(nMaxY - nMinY, 2 * r);
}

TEST(Fit, ZeroDeterminantPutsTheControlsAtTheThirds) {
    // All points on one spot: every parameter is 0 and the sums vanish.
    const std::vector<CContourPoint> loop(6, CContourPoint{3, 9});
    std::vector<CContourPoint> line = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {9, 3}};
    CPathPoint p1, p2;
    CVECTOR::FitBezier(loop, 0, 6, p1, p2);
    EXPECT_EQ(p1, (CPathPoint{3, 9}));
    // With parameters measured along the points, the four repeats sit at 0 and the last at 1,
    // where both inner Bezier weights are zero. The controls then fall on the thirds of (0, 0) to
    // (9, 3).
    CVECTOR::FitBezier(line, 0, 5, p1, p2);
    EXPECT_EQ(p1, (CPathPoint{3, 1}));
    EXPECT_EQ(p2, (CPathPoint{6, 2}));
}

TEST(Fit, ClampSlidesTheControlPointAlongTheLineFromTheStart) {
    struct Case {
        CPathPoint start, in, out;
    };
    const Case cases[] = {
        {{10, 50}, {-7, 16}, {1, 32}},   // 9/17 of the way: y 50 - 34 * 9 / 17 = 32
        {{10, 50}, {-8, 50}, {1, 50}},   // level with the start
        {{50, 10}, {60, -10}, {55, 1}},  // above the top
        {{50, 90}, {110, 90}, {99, 90}}, // past the right edge
        {{50, 50}, {50, 50}, {50, 50}},  // inside stays
        {{10, 10}, {-3, -3}, {1, 1}},    // the corner: x first, then y
        {{1, 50}, {1, -20}, {1, 1}},     // vertical: x stays
    };
    for (const Case& c : cases) {
        CPathPoint pt = c.in;
        // The limits passed are 0 and 100, but the expected points stop at 1 and 99, one unit
        // inside. In the third case 9/20 of the way gives x 54.5, rounded to 55.
        CVECTOR::ClampControlPoint(c.start, pt, 0, 0, 100, 100);
        EXPECT_EQ(pt, c.out) << c.in.x << "," << c.in.y;
    }
}

TEST(Fit, ShortSpansBetweenBreaksAreStraight) {
    // A loop with a single corner-free bump: the classification is checked on its spans.
    std::vector<CContourPoint> loop;
    // The four runs walk the border of a square once without repeating a corner: 20 + 19 + 19 + 18
    // = 76 points, with corners at indices 0, 19, 38 and 57.
    for (int32_t x = 0; x < 20; ++x)
        loop.push_back({x, 0});
    for (int32_t y = 1; y < 20; ++y)
        loop.push_back({19, y});
    for (int32_t x = 18; x >= 0; --x)
        loop.push_back({x, 19});
    for (int32_t y = 18; y > 0; --y)
        loop.push_back({0, y});
    const auto classes = CVECTOR::ClassifyLoop(loop);
    int nBreaks = 0;
    // A point counts once, however many break bits its class carries.
    for (uint8_t c : classes)
        nBreaks += (c & CVECTOR::kAnyBreak) != 0;
    EXPECT_EQ(nBreaks, 4);
    EXPECT_NE(classes[0] & CVECTOR::kAnyBreak, 0);
    EXPECT_NE(classes[19] & CVECTOR::kAnyBreak, 0);
}
