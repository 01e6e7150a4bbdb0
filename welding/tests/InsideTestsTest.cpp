#include "welding/InsideTests.h"

#include "welding/OutlineOffset.h"
#include "welding/SegmentTests.h"
#include "welding/SelfCrossings.h"

#include <gtest/gtest.h>

namespace {

std::vector<WeldSegment> Outline(const std::vector<WeldPoint>& corners) {
    std::vector<WeldSegment> segments;
    for (size_t k = 0; k < corners.size(); ++k) {
        segments.push_back(WeldSegment::Line(corners[k], corners[(k + 1) % corners.size()]));
    }
    return segments;
}

TEST(InsideTests, PointInOutlineCountsVerticesLevelWithThePointOnlyWhereTheOutlineCrosses) {
    const auto diamond = Outline({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    // A spike coming down from the top edge to touch the level y = 5 at (4, 5).
    const auto spiked = Outline({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {4, 5}, {2, 10}, {0, 10}});
    // A notch from the top down to y = 3 between x = 3 and 7.
    const auto notched = Outline({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}});
    const struct {
        const char* name;
        const std::vector<WeldSegment>& outline;
        WeldPoint point;
        bool bInside;
    } cases[] = {
        {"level with a vertex the outline passes through", diamond, {7, 5}, true},
        {"level with two such vertices", diamond, {12, 5}, false},
        {"level with a vertex that only touches", spiked, {8, 5}, true},
        {"beside the touching vertex", spiked, {3, 5}, true},
        {"inside the notch", notched, {5, 6}, false},
        {"below the notch", notched, {5, 1}, true},
        {"beside the notch", notched, {1, 6}, true},
        {"left of everything", notched, {-1, 6}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointInOutline(MakeOutlineBox(c.outline), c.point), c.bInside) << c.name;
    }
}

TEST(InsideTests, SideIsOpenWhereNothingElseOfTheOutlineCoversTheRayToTheMidpoint) {
    // A counter-clockwise square and a second square overlapping its right half, in one segment list.
    std::vector<WeldSegment> segments = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    for (const WeldSegment& s : Outline({{3, 2}, {13, 2}, {13, 8}, {3, 8}})) {
        segments.push_back(s);
    }
    segments.push_back(WeldSegment::Line({20, 20}, {20, 20.000005}));
    const struct {
        size_t index;
        bool bOpen;
    } cases[] = {
        {0, true},  // bottom of the first: nothing below it
        {1, false}, // right of the first: both squares lie to its left
        {3, true},  // left of the first
        {4, false}, // bottom of the second: the first square lies below it
        {5, false}, // right of the second
        {7, false}, // left of the second: inside the first
        {8, false}, // too short to have a side
    };
    const OutlineBox box = MakeOutlineBox(segments);
    for (const auto& c : cases) {
        EXPECT_EQ(SideIsOpen(box, c.index), c.bOpen) << c.index;
    }
}

bool SameSegments(const WeldLoop& a, const WeldLoop& b) {
    if (a.Count() != b.Count()) {
        return false;
    }
    for (size_t k = 0; k < a.Count(); ++k) {
        if (!SegmentsEqual(a[k], b[k])) {
            return false;
        }
    }
    return true;
}

TEST(InsideTests, AnOutlineThatNowhereTouchesItselfIsPassedOnAsItIs) {
    // A beveled square: its neighbours touch, which is no self-contact.
    WeldLoop beveled;
    for (const WeldSegment& s :
         Outline({{0, -1}, {10, -1}, {11, 0}, {11, 10}, {10, 11}, {0, 11}, {-1, 10}, {-1, 0}})) {
        beveled.Append(s);
    }
    std::vector<WeldLoop> output;
    CleanSelfCrossings(beveled, output);
    ASSERT_EQ(output.size(), 1u);
    ASSERT_EQ(output[0].Count(), beveled.Count());
    for (size_t k = 0; k < beveled.Count(); ++k) {
        EXPECT_TRUE(output[0][k].Start().x == beveled[k].Start().x &&
                    output[0][k].End().y == beveled[k].End().y);
    }
}

// A narrow U (arms 2 wide, 1 apart) moved out by 1 with bevels: the inner sides of its arms cross over the
// gap.
WeldLoop MovedU(const std::vector<WeldPoint>& corners) {
    WeldLoop u;
    for (const WeldSegment& s : Outline(corners)) {
        u.Append(s);
    }
    EXPECT_TRUE(OffsetOneOutline(u, {1.0, 1, 5.0, 2.0}));
    return u;
}

TEST(InsideTests, AMovedOutlineCrossingItselfLosesItsCoveredPiecesWhereTheRaysSeeThem) {
    // Open at the bottom, the crossing's notch faces the rays from below: the pieces of the small loop
    // above the crossing are covered and go, and the rest closes into one outline.
    const WeldLoop openDown = MovedU({{0, 0}, {2, 0}, {2, 5}, {3, 5}, {3, 0}, {5, 0}, {5, 6}, {0, 6}});
    std::vector<WeldLoop> output;
    CleanSelfCrossings(openDown, output);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_FALSE(SameSegments(output[0], openDown));
    EXPECT_LT(output[0].Count(), openDown.Count());

    // Open at the top, the notch's own pieces are judged covered too; nothing closes and the moved
    // outline itself is passed on, for the final weld to walk round.
    const WeldLoop openUp = MovedU({{0, 0}, {5, 0}, {5, 6}, {3, 6}, {3, 1}, {2, 1}, {2, 6}, {0, 6}});
    output.clear();
    CleanSelfCrossings(openUp, output);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_TRUE(SameSegments(output[0], openUp));
}

} // namespace
