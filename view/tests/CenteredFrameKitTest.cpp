/*
 * Exercises the arithmetic behind reshaping a four-cornered frame: dragging a corner or side about
 * the centre, carrying a second frame along, splitting a vector on turned axes, and reading a
 * slant or corner radius. The drags, the follower and the measures that can fail return whether
 * they accepted the input and write through reference parameters, so the refused cases start from
 * known values and expect them back. Corner order matters throughout, because sides and mirrored
 * frames are told apart by index.
 */
#include "view/CenteredFrameKit.h"

#include "view/FrameMeasures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Centred on the origin.
FrameCorners Centred(double w, double h) {
    // A negative size mirrors the order: Centred(-20, 10) puts corner 0 at (10, -5), so a flipped
    // frame differs from an upright one although both cover the same area.
    return {CPointD{-w / 2, -h / 2}, CPointD{w / 2, -h / 2}, CPointD{w / 2, h / 2}, CPointD{-w / 2, h / 2}};
}

void ExpectFrame(const FrameCorners& frame, const FrameCorners& expected) {
    for (size_t i = 0; i < frame.size(); ++i) {
        EXPECT_NEAR(frame[i].x, expected[i].x, 1e-9) << "corner " << i;
        EXPECT_NEAR(frame[i].y, expected[i].y, 1e-9) << "corner " << i;
    }
}

} // namespace

TEST(CenteredFrameKit, ACornerDragScalesAboutTheCentreAndTheOppositeCornerGoesTheOtherWay) {
    struct CCase {
        CPointD m_target;
        bool m_bKeepAspect;
        FrameCorners m_expected;
    };
    for (const CCase& row : {
             // The half sizes are 10 and 5, so the target (20, 10) gives a factor of 2 on both
             // axes and 40 by 20. With the aspect kept, (30, 40) gives 3 and 8, and 3 is applied
             // to both. A target across the centre gives a negative factor, here -10 / 10 = -1.
             CCase{{20, 10}, false, Centred(40, 20)},
             CCase{{15, 5}, true, Centred(20, 10)},  // the smaller factor, 1 in y, wins
             CCase{{30, 40}, true, Centred(60, 30)}, // 3 in x
             CCase{{-10, 5}, false, Centred(-20, 10)},
         }) {
        FrameCorners frame = Centred(20, 10);
        ASSERT_TRUE(CenteredCornerDrag(frame, row.m_target.x, row.m_target.y, row.m_bKeepAspect))
            << row.m_target.x << "," << row.m_target.y;
        ExpectFrame(frame, row.m_expected);
    }
    FrameCorners frame = Centred(20, 10);
    // An x of 0.002 against the half width of 10 would shrink the frame to 0.004 wide, so the drag
    // is refused and the frame must stay as it was.
    EXPECT_FALSE(CenteredCornerDrag(frame, 0.002, 5, false));
    ExpectFrame(frame, Centred(20, 10));
}

TEST(CenteredFrameKit, ASideDragMovesBothSidesAboutTheMiddleLine) {
    FrameCorners frame = Centred(20, 10);
    // Side 1 joins corners 1 and 2, so x alone counts: 15 from the centre makes the width 30, and
    // the y of 3 has no effect.
    ASSERT_TRUE(CenteredSideDrag(frame, 15, 3, 1));
    ExpectFrame(frame, Centred(30, 10));
    frame = Centred(20, 10);
    ASSERT_TRUE(CenteredSideDrag(frame, 7, 20, 2));
    ExpectFrame(frame, Centred(20, 40));
    // Across the middle the frame mirrors; onto it the drag is refused.
    frame = Centred(20, 10);
    // Side 0 lies at y = -5; taking it to 15 is a factor of -3, which turns the height of 10 into
    // -30.
    ASSERT_TRUE(CenteredSideDrag(frame, 2, 15, 0));
    ExpectFrame(frame, Centred(20, -30));
    frame = Centred(20, 10);
    EXPECT_FALSE(CenteredSideDrag(frame, 3, 0.001, 2));
    ExpectFrame(frame, Centred(20, 10));
}

TEST(CenteredFrameKit, ASecondFrameKeepsItsPlaceInACentredDrag) {
    FrameCorners frame = Centred(20, 10);
    const FrameCorners before = frame;
    ASSERT_TRUE(CenteredCornerDrag(frame, 20, 15, false));
    // The box of an arc in the upper right quarter.
    FrameCorners box{CPointD{0, 0}, CPointD{10, 0}, CPointD{10, 5}, CPointD{0, 5}};
    // The drag scaled the first frame by 2 in x and 3 in y, so the box corner (10, 5) lands on
    // (20, 15) while the one on the centre stays.
    ASSERT_TRUE(CenteredFrameFollow(before, frame, box, 2));
    ExpectFrame(box, {CPointD{0, 0}, CPointD{20, 0}, CPointD{20, 15}, CPointD{0, 15}});
    FrameCorners flat = Centred(20, 0);
    // A frame without height gives no factor in y, so the box keeps the values of the previous
    // step.
    EXPECT_FALSE(CenteredFrameFollow(flat, frame, box, 2));
    EXPECT_EQ(box[2].x, 20);
}

TEST(FrameMeasures, AVectorSplitsAlongTheTurnedAxes) {
    double a = 0.0;
    double b = 0.0;
    SplitAlongFrameAxes({1, 1}, a, b, std::numbers::pi / 4);
    EXPECT_NEAR(a, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(b, 0.0, 1e-12);
    SplitAlongFrameAxes({0, 2}, a, b, std::numbers::pi / 2);
    EXPECT_NEAR(a, 2.0, 1e-12);
    EXPECT_NEAR(b, 0.0, 1e-12);
}

TEST(FrameMeasures, TheSlantIsTheLeanOfTheSecondEdgeAboveOrBelowTheFirst) {
    struct CCase {
        FrameCorners m_frame;
        double m_dSlant;
    };
    // The slant is measured from the perpendicular to the first edge: a second edge of (10, 10)
    // leans 45 degrees, a square corner gives 0 even when the frame is turned.
    for (const CCase& row : {
             CCase{{CPointD{0, 0}, CPointD{20, 0}, CPointD{20, 10}, CPointD{0, 10}}, 0.0},
             CCase{{CPointD{0, 0}, CPointD{20, 0}, CPointD{30, 10}, CPointD{10, 10}}, std::atan2(10.0, 10.0)},
             // Mirrored below the first edge, leaning the same way.
             CCase{{CPointD{0, 0}, CPointD{20, 0}, CPointD{30, -10}, CPointD{10, -10}},
                   std::atan2(10.0, 10.0)},
             CCase{{CPointD{0, 0}, CPointD{0, 20}, CPointD{-10, 20}, CPointD{-10, 0}}, 0.0},
         }) {
        double dSlant = -1.0;
        ASSERT_TRUE(FrameSlantAngle(row.m_frame, dSlant));
        EXPECT_NEAR(dSlant, row.m_dSlant, 1e-12);
    }
    double dSlant = 7.0;
    EXPECT_FALSE(FrameSlantAngle({CPointD{0, 0}, CPointD{0.001, 0}, CPointD{0, 10}, CPointD{0, 10}}, dSlant));
    EXPECT_EQ(dSlant, 7.0);
}

TEST(FrameMeasures, TheRadiusHandleGivesTheDivisorsAndIsRefusedBeyondHalfASideOrOnTheCorner) {
    const FrameCorners frame{CPointD{0, 0}, CPointD{100, 0}, CPointD{100, 40}, CPointD{0, 40}};
    struct CCase {
        CPointD m_handle;
        bool m_bTaken;
        double m_dRatioX;
        double m_dRatioY;
    };
    for (const CCase& row : {
             // Each divisor is the shorter side over twice the handle's distance from corner 2.
             // For (60, 25) the distances are 40 and 15, hence 40 / 80 = 0.5 and 40 / 30 = 4 / 3.
             CCase{{90, 30}, true, 2.0, 2.0}, // the default rounding: arcs 20 by 20
             CCase{{80, 20}, true, 1.0, 1.0}, // half the shorter side
             CCase{{60, 25}, true, 0.5, 4.0 / 3.0},
             CCase{{45, 30}, false, 0, 0}, // beyond the middle of the long side
             CCase{{90, 15}, false, 0, 0}, // beyond the middle of the short side
             CCase{{100, 40}, false, 0, 0},
             CCase{{100.001, 30}, false, 0, 0},
         }) {
        double dRatioX = -1.0;
        double dRatioY = -1.0;
        EXPECT_EQ(RoundRectRadiusFromHandle(frame, row.m_handle, dRatioX, dRatioY), row.m_bTaken)
            << row.m_handle.x << "," << row.m_handle.y;
        if (row.m_bTaken) {
            EXPECT_NEAR(dRatioX, row.m_dRatioX, 1e-12);
            EXPECT_NEAR(dRatioY, row.m_dRatioY, 1e-12);
        } else {
            EXPECT_EQ(dRatioX, -1.0);
        }
    }
}
