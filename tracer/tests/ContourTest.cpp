/*
 * Checks how black areas of small drawn pictures become closed pixel walks, each ended by a
 * terminator entry. The pictures are built in memory and traced by CDIB directly, so that entry
 * counts, starting point, direction and the limit on entries can be told exactly. The later tests
 * go through CTraceConversion, which drops short loops and turns y round after the same tracing.
 */
#include "tracer/Dib.h"
#include "tracer/TraceConversion.h"
#include "tracer/tests/MonoPicture.h"

#include <gtest/gtest.h>

namespace {

// Loop lengths (entries without the terminator) of a traced image.
std::vector<int32_t> LoopLengths(const std::vector<CContourPoint>& points, int32_t nCount) {
    // Entries after the last terminator are not reported, so a walk that was never closed would
    // show up as a missing length.
    std::vector<int32_t> lengths;
    int32_t n = 0;
    for (int32_t i = 0; i < nCount; ++i) {
        if (points[static_cast<size_t>(i)].IsTerminator()) {
            lengths.push_back(n);
            n = 0;
        } else {
            ++n;
        }
    }
    return lengths;
}

// The square keeps two white pixels on every side, clear of the border that tracing skips. Side 7
// with hole 3 gives an 11-pixel canvas, the square on 2 to 8 and the hole on 4 to 6; hole 0 makes
// bHole false everywhere.
CDIB Square(int32_t nSide, int32_t nHole = 0) {
    const int32_t nCanvas = nSide + 4;
    return MonoImage(nCanvas, nCanvas, [=](int x, int y) {
        const bool bIn = x >= 2 && y >= 2 && x < 2 + nSide && y < 2 + nSide;
        const int32_t nHoleFrom = 2 + (nSide - nHole) / 2;
        const bool bHole = x >= nHoleFrom && y >= nHoleFrom && x < nHoleFrom + nHole && y < nHoleFrom + nHole;
        return bIn && !bHole;
    });
}

} // namespace

TEST(Contour, EntryCountsOfSquaresAndHoles) {
    struct Case {
        int32_t nSide, nHole;
        std::vector<int32_t> lengths;
    };
    // A side of n gives 4 * (n - 1) steps plus the repeated first point: side 4 gives 13. A single
    // pixel counts as found but yields no loop.
    const Case cases[] = {{1, 0, {}}, {2, 0, {5}}, {3, 0, {9}}, {4, 0, {13}}, {7, 3, {25, 13}}};
    for (const Case& c : cases) {
        std::vector<CContourPoint> points;
        int32_t nCount = 0;
        const CDIB dib = Square(c.nSide, c.nHole);
        const bool bFound = dib.TraceContours(points, nCount, 1000);
        EXPECT_EQ(bFound, true) << c.nSide;
        EXPECT_EQ(LoopLengths(points, nCount), c.lengths) << c.nSide;
    }
}

TEST(Contour, FirstLoopStartsBottomLeftAndGoesUp) {
    std::vector<CContourPoint> points;
    int32_t nCount = 0;
    // DIB rows count from the bottom: the square's lowest row is row 2 of an 8-row canvas.
    ASSERT_TRUE(Square(4).TraceContours(points, nCount, 1000));
    // Thirteen loop entries and the terminator.
    ASSERT_EQ(nCount, 14);
    EXPECT_EQ(points[0], (CContourPoint{2, 2}));
    EXPECT_EQ(points[1], (CContourPoint{2, 3}));
    EXPECT_EQ(points[12], points[0]);
    EXPECT_TRUE(points[13].IsTerminator());
}

TEST(Contour, OverflowGivesMinusOne) {
    std::vector<CContourPoint> points;
    int32_t nCount = 0;
    // The loop needs 14 entries and the limit is 10. The count of -1 tells this apart from a
    // picture with nothing to trace, which gives 0.
    EXPECT_FALSE(Square(4).TraceContours(points, nCount, 10));
    EXPECT_EQ(nCount, -1);
}

TEST(Contour, BorderPixelsAreNeverTraced) {
    std::vector<CContourPoint> points;
    int32_t nCount = 0;
    const CDIB dib = MonoImage(10, 10, [](int x, int y) { return x == 0 || y == 9; });
    EXPECT_FALSE(dib.TraceContours(points, nCount, 1000));
    EXPECT_EQ(nCount, 0);
}

TEST(Contour, DropShortLoopsKeepsTheOrderOfTheRest) {
    const CContourPoint t = CContourPoint::Terminator();
    std::vector<CContourPoint> points;
    // The tag goes into x, so a loop can still be recognised after the others have moved up.
    const auto addLoop = [&](int32_t nEntries, int32_t nTag) {
        for (int32_t i = 0; i < nEntries; ++i)
            points.push_back({nTag, i});
        points.push_back(t);
    };
    addLoop(12, 1);
    addLoop(11, 2);
    addLoop(13, 3);
    // Twelve entries are enough to stay and eleven are not; the terminator is not part of that
    // length. The third loop then starts at index 13.
    const int32_t nCount = CTraceConversion::DropShortLoops(points, static_cast<int32_t>(points.size()));
    ASSERT_EQ(nCount, 12 + 1 + 13 + 1);
    EXPECT_EQ(points[0].x, 1);
    EXPECT_TRUE(points[12].IsTerminator());
    EXPECT_EQ(points[13].x, 3);
}

TEST(Contour, OnePixelLinesWalkedOnBothSidesFitTheTracingRun) {
    // A mesh of one-pixel lines around one-pixel holes: every line pixel lies on several
    // boundaries, and the walks hold more entries than the image has pixels.
    const CDIB mesh = MonoImage(41, 41, [](int x, int y) {
        return x > 0 && y > 0 && x < 40 && y < 40 && (x % 2 == 1 || y % 2 == 1);
    });
    std::vector<CContourPoint> points;
    int32_t nCount = 0;
    // The limit is out of the way here, so the count shows what the mesh really needs: more than
    // 1681 entries. TraceRun must therefore not size its buffer by the number of pixels.
    ASSERT_TRUE(mesh.TraceContours(points, nCount, INT32_MAX));
    EXPECT_GT(nCount, 41 * 41);

    CTraceConversion conversion;
    conversion.m_contour = mesh;
    EXPECT_TRUE(conversion.TraceRun());
}

TEST(Contour, TracingRunTurnsYToCountFromTheTopOfTheEvenHeight) {
    CTraceConversion conversion;
    conversion.m_contour = MonoImage(9, 9, [](int x, int y) { return x >= 2 && x < 6 && y >= 3 && y < 7; });
    ASSERT_TRUE(conversion.TraceRun());
    // The square's lowest picture row 6 is DIB row 2; with the even height 8 it becomes 6.
    EXPECT_EQ(conversion.m_points[0], (CContourPoint{2, 6}));

    CTraceConversion empty;
    empty.m_contour = MonoImage(9, 9, [](int, int) { return false; });
    // A run that finds nothing also empties the contour image it was given.
    EXPECT_FALSE(empty.TraceRun());
    EXPECT_TRUE(empty.m_contour.IsEmpty());
}
