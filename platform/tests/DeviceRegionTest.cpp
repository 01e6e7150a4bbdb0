// Regions combine pixel by pixel as the set operations say, in disjoint rectangles.

#include "platform/DeviceRegion.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Combine = CDeviceRegion::Combine;

// The truth table for one pixel, kept apart from the region code so that it can judge it. Subtract
// leaves the switch for the last return, so each path gives a value.
bool Expected(Combine op, bool bFirst, bool bSecond) {
    switch (op) {
    case Combine::intersect:
        return bFirst && bSecond;
    case Combine::unite:
        return bFirst || bSecond;
    case Combine::exclusiveOr:
        return bFirst != bSecond;
    case Combine::subtract:
        break;
    }
    return bFirst && !bSecond;
}

// The pixels of the rectangles' union, by brute force.
bool InAny(const std::vector<CDeviceRect>& rects, int x, int y) {
    // Right and bottom are exclusive, so {0, 0, 3, 3} holds x and y from 0 to 2. A rectangle with
    // reversed corners would hold nothing here and must be normalized first.
    for (const CDeviceRect& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool AreDisjoint(const std::vector<CDeviceRect>& rects) {
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const CDeviceRect& a = rects[i];
            const CDeviceRect& b = rects[j];
            // The strict comparisons let rectangles share an edge: {0, 0, 10, 5} and {0, 5, 10,
            // 10} are disjoint because 5 < 5 is false.
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                return false;
        }
    return true;
}

} // namespace

TEST(DeviceRegion, CombinationsHoldExactlyThePixelsTheirOperationSays) {
    struct Case {
        const char* name;
        std::vector<CDeviceRect> first;
        std::vector<CDeviceRect> second;
    };
    const std::vector<Case> cases = {
        {"overlapping squares", {{2, 2, 10, 10}}, {{6, 6, 14, 14}}},
        {"a ring against a bar",
         {{0, 0, 16, 4}, {0, 12, 16, 16}, {0, 4, 4, 12}, {12, 4, 16, 12}},
         {{6, 0, 9, 16}}},
        {"overlapping rectangles of one region, reversed corners",
         {{1, 1, 8, 8}, {12, 3, 4, 10}},
         {{0, 5, 16, 6}}},
        {"disjoint", {{0, 0, 3, 3}}, {{10, 10, 12, 12}}},
        {"one empty", {{0, 0, 5, 5}}, {}},
    };
    for (const Case& c : cases) {
        for (const Combine op :
             {Combine::intersect, Combine::unite, Combine::exclusiveOr, Combine::subtract}) {
            SCOPED_TRACE(testing::Message() << c.name << ", operation " << int(op));
            // For the overlapping squares, pixel (7, 7) lies in both, so intersect and unite hold
            // it while exclusiveOr and subtract do not.
            const CDeviceRegion combined = CDeviceRegion(c.first).Combined(CDeviceRegion(c.second), op);
            EXPECT_TRUE(AreDisjoint(combined.Rects()));
            // The region takes reversed corners itself but InAny does not: {12, 3, 4, 10} has to
            // become {4, 3, 12, 10}. The second operands are passed to InAny as they stand, so
            // their corners must be in order.
            std::vector<CDeviceRect> first;
            for (const CDeviceRect& r : c.first)
                first.push_back(r.Normalized());
            // The cases lie within 0 to 16, so this range adds a margin on each side where nothing
            // may be set. ASSERT stops at the first wrong pixel instead of reporting up to 361.
            for (int y = -1; y <= 17; ++y)
                for (int x = -1; x <= 17; ++x)
                    ASSERT_EQ(combined.Contains(x, y),
                              Expected(op, InAny(first, x, y), InAny(c.second, x, y)))
                        << "at " << x << ", " << y;
        }
    }
}

TEST(DeviceRegion, TheSameAreaMadeTwoWaysIsOneRegion) {
    const CDeviceRegion whole(CDeviceRect{0, 0, 10, 10});
    const std::vector<CDeviceRect> halves{{0, 0, 10, 5}, {0, 5, 10, 10}};
    const std::vector<CDeviceRect> columns{{0, 0, 4, 10}, {4, 0, 10, 10}};
    // Equality here needs one form for one area: the halves must join across y = 5, and the
    // columns below across x = 4.
    EXPECT_EQ(CDeviceRegion(halves), whole);
    EXPECT_EQ(CDeviceRegion(columns), whole);
    EXPECT_EQ(whole.Rects().size(), 1u);
}

TEST(DeviceRegion, FramesAndOffsets) {
    // An L of two rectangles: its frame is the band inside its outline, two across and one down.
    const std::vector<CDeviceRect> ell{{0, 0, 10, 4}, {0, 4, 4, 10}};
    const CDeviceRegion frame = CDeviceRegion(ell).Frame(2, 1);
    // (5, 3) is in the frame because the row below it is outside the L at that column. (7, 2) is
    // not: two columns either way and one row up or down stay inside. (2, 1) is the first pixel
    // past both the left and the top band.
    const std::vector<std::pair<int, int>> inFrame{{0, 0}, {1, 5}, {9, 3}, {9, 0},
                                                   {5, 0}, {3, 9}, {2, 9}, {5, 3}};
    const std::vector<std::pair<int, int>> outOfFrame{{2, 1}, {7, 2}, {4, 2}, {5, 5}, {10, 0}};
    for (const auto& [x, y] : inFrame)
        EXPECT_TRUE(frame.Contains(x, y)) << x << ", " << y;
    for (const auto& [x, y] : outOfFrame)
        EXPECT_FALSE(frame.Contains(x, y)) << x << ", " << y;
    EXPECT_EQ(CDeviceRegion(ell).Frame(0, 0), CDeviceRegion{});
    EXPECT_EQ(CDeviceRegion(ell).Frame(50, 50), CDeviceRegion(ell))
        << "a frame wider than the region fills it";

    // The foot of the L ends at pixel (3, 9), which moves to (0, 29); (1, 29) is therefore just
    // outside.
    const CDeviceRegion moved = CDeviceRegion(ell).Offset(-3, 20);
    EXPECT_TRUE(moved.Contains(-3, 20));
    EXPECT_TRUE(moved.Contains(0, 29));
    EXPECT_FALSE(moved.Contains(1, 29));
    // Offsets past the device range stay in it.
    const CDeviceRegion far = CDeviceRegion(CDeviceRect{INT32_MAX - 4, 0, INT32_MAX, 4}).Offset(10, 0);
    EXPECT_TRUE(far.IsEmpty());
}

TEST(DeviceRegion, ManyOverlappingRectanglesUniteIntoDisjointBands) {
    // A staircase of overlapping squares and a checkerboard crossed with it.
    std::vector<CDeviceRect> stairs;
    std::vector<CDeviceRect> board;
    // Each square is shifted by one from the last, so up to eight cover one pixel: (10, 10) lies
    // in those from i = 3 to i = 10.
    for (int i = 0; i < 60; ++i)
        stairs.push_back({i, i, i + 8, i + 8});
    // Odd rows start 5 further right, so the squares of the board meet only at their corners.
    for (int y = 0; y < 70; y += 5)
        for (int x = (y / 5) % 2 * 5; x < 70; x += 10)
            board.push_back({x, y, x + 5, y + 5});
    const CDeviceRegion crossed = CDeviceRegion(stairs).Combined(CDeviceRegion(board), Combine::exclusiveOr);
    EXPECT_TRUE(AreDisjoint(crossed.Rects()));
    // The board ends at 70 and the stairs at 67, so the scan goes past both.
    for (int y = -1; y <= 71; ++y)
        for (int x = -1; x <= 71; ++x)
            ASSERT_EQ(crossed.Contains(x, y), InAny(stairs, x, y) != InAny(board, x, y)) << x << ", " << y;
}
