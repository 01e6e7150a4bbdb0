/*
 * Checks the frame geometry behind dragging on bare coordinates, without a view or objects. Box
 * builds an upright frame with corner 0 at the origin, and ExpectFrame compares two frames corner
 * by corner. The drag and mapping functions change their argument in place and return whether they
 * did; the refusal tests therefore also check that the argument kept its old value.
 */
#include "view/FrameKit.h"

#include "model/RotatePointAbout.h"

#include <gtest/gtest.h>

namespace {

// A negative width or height gives a mirrored frame, which is how the tests write the result of a
// drag across corner 0.
FrameCorners Box(double w, double h) {
    return {CPointD{0, 0}, CPointD{w, 0}, CPointD{w, h}, CPointD{0, h}};
}

void ExpectFrame(const FrameCorners& frame, const FrameCorners& expected) {
    for (size_t i = 0; i < frame.size(); ++i) {
        EXPECT_NEAR(frame[i].x, expected[i].x, 1e-9) << "corner " << i;
        EXPECT_NEAR(frame[i].y, expected[i].y, 1e-9) << "corner " << i;
    }
}

} // namespace

TEST(FrameKit, ACornerDragKeepsTheAspectOnTheSideOfCornerZeroWhereThePointerIs) {
    struct CCase {
        CPointD m_target;
        bool m_bKeepAspect;
        FrameCorners m_expected;
    };
    // With the aspect kept, the smaller of the two scale factors wins and the signs come from the
    // pointer. For (60, 40) the factors are 3 and 4, so 20 by 10 becomes 60 by 30; for (-10, 50)
    // they are 0.5 and 5, which gives -10 by 5.
    for (const CCase& row : {
             CCase{{30, 10}, true, Box(20, 10)},
             CCase{{60, 40}, true, Box(60, 30)},
             CCase{{-40, -20}, true, Box(-40, -20)},
             CCase{{-10, 50}, true, Box(-10, 5)},
             CCase{{30, 5}, false, Box(30, 5)},
         }) {
        // A fresh frame for each row, since the drag changes it in place.
        FrameCorners frame = Box(20, 10);
        ASSERT_TRUE(CornerDrag(frame, row.m_target.x, row.m_target.y, row.m_bKeepAspect))
            << row.m_target.x << "," << row.m_target.y;
        ExpectFrame(frame, row.m_expected);
    }
    // A turned frame is dragged in its own axes.
    FrameCorners turned = Box(20, 10);
    for (CPointD& pt : turned)
        pt = RotatePointAbout(30.0, {0, 0}, pt);
    // Frame and target are turned by the same 30 degrees, so turning corner 2 back must give the
    // plain result, (40, 20).
    const CPointD target = RotatePointAbout(30.0, {0, 0}, {40, 20});
    ASSERT_TRUE(CornerDrag(turned, target.x, target.y, true));
    const CPointD c2 = RotatePointAbout(-30.0, {0, 0}, turned[2]);
    EXPECT_NEAR(c2.x, 40, 1e-9);
    EXPECT_NEAR(c2.y, 20, 1e-9);
    // A sheared frame stays a parallelogram whose slant grows with its height, and the points
    // carried into it meet its corners.
    const FrameCorners sheared{CPointD{0, 0}, CPointD{20, 0}, CPointD{30, 10}, CPointD{10, 10}};
    FrameCorners pulled = sheared;
    ASSERT_TRUE(CornerDrag(pulled, 40, 20, false));
    // The height doubles from 10 to 20, so the slant doubles to 20 as well; what is left of x = 40
    // is the unchanged width of 20.
    ExpectFrame(pulled, {CPointD{0, 0}, CPointD{20, 0}, CPointD{40, 20}, CPointD{20, 20}});
    CPointD corner = sheared[2];
    ASSERT_TRUE(MapPointBetweenFrames(sheared, pulled, corner));
    EXPECT_NEAR(corner.x, 40, 1e-9);
    EXPECT_NEAR(corner.y, 20, 1e-9);
}

TEST(FrameKit, ACornerDragBelowTheSmallestSizeIsRefusedAndChangesNothing) {
    // One target is too narrow, one too low and one both; a single short side is enough for a
    // refusal.
    for (const CPointD& target : {CPointD{0.005, 10}, CPointD{20, 0.001}, CPointD{0.001, 0.001}}) {
        FrameCorners frame = Box(20, 10);
        EXPECT_FALSE(CornerDrag(frame, target.x, target.y, false)) << target.x << "," << target.y;
        ExpectFrame(frame, Box(20, 10));
    }
    // A frame that is too flat to begin with is refused as well, although the target itself is far
    // enough away.
    FrameCorners flat = Box(20, 0.001);
    EXPECT_FALSE(CornerDrag(flat, 40, 40, false));
}

TEST(FrameKit, ASideDragMovesItsSideAndMirrorsAcrossTheOppositeOne) {
    FrameCorners frame = Box(20, 10);
    // Side 2 is the top one and takes just the y of the pointer; side 1, the right one, takes just
    // the x.
    ASSERT_TRUE(SideDrag(frame, 7, 15, 2));
    ExpectFrame(frame, Box(20, 15));
    frame = Box(20, 10);
    ASSERT_TRUE(SideDrag(frame, 35, 3, 1));
    ExpectFrame(frame, Box(35, 10));
    // Across the left side the right one mirrors; onto it the drag is refused.
    frame = Box(20, 10);
    ASSERT_TRUE(SideDrag(frame, -15, 3, 1));
    ExpectFrame(frame, Box(-15, 10));
    frame = Box(20, 10);
    EXPECT_FALSE(SideDrag(frame, 0.002, 3, 1));
    ExpectFrame(frame, Box(20, 10));
    frame = Box(20, 10);
    EXPECT_FALSE(SideDrag(frame, 7, 0, 2));
    ExpectFrame(frame, Box(20, 10));
}

TEST(FrameKit, PointsKeepTheirPlaceBetweenFramesAndAFlatFrameIsRefused) {
    // A quarter of the width and half of the height: 40 / 4 = 10 and 30 / 2 = 15 in the second
    // frame.
    CPointD pt{5, 5};
    ASSERT_TRUE(MapPointBetweenFrames(Box(20, 10), Box(40, 30), pt));
    EXPECT_NEAR(pt.x, 10, 1e-9);
    EXPECT_NEAR(pt.y, 15, 1e-9);
    // A sheared frame carries the point along its slant.
    const FrameCorners sheared{CPointD{0, 0}, CPointD{20, 0}, CPointD{30, 10}, CPointD{10, 10}};
    pt = {15, 5}; // the middle
    ASSERT_TRUE(MapPointBetweenFrames(sheared,
                                      {CPointD{0, 0}, CPointD{40, 0}, CPointD{60, 20}, CPointD{20, 20}}, pt));
    EXPECT_NEAR(pt.x, 30, 1e-9);
    EXPECT_NEAR(pt.y, 10, 1e-9);
    // Two collinear horizontal lines have no height to scale by.
    pt = {5, 0};
    EXPECT_FALSE(MapPointBetweenFrames(Box(20, 0), Box(40, 0), pt));
    // The refused point must come back as it went in.
    EXPECT_EQ(pt.x, 5);
    EXPECT_EQ(pt.y, 0);
}

TEST(FrameKit, ReorderingTwiceRestoresTheCornersAndPutsTheHandleAtCornerTwo) {
    const FrameCorners frame{CPointD{0, 0}, CPointD{1, 0}, CPointD{1, 2}, CPointD{0, 2}};
    // The same call with the same handle undoes itself. For handle 0, corner 0 goes to place 2 and
    // corner 2 to place 0, and a second call swaps them back.
    for (int i = 0; i < 4; ++i) {
        const FrameCorners reordered = ReorderCornersForHandle(frame, i);
        ExpectFrame(ReorderCornersForHandle(reordered, i), frame);
        EXPECT_EQ(reordered[2].x, frame[static_cast<size_t>(i)].x) << i;
        EXPECT_EQ(reordered[2].y, frame[static_cast<size_t>(i)].y) << i;
        EXPECT_EQ(reordered[0].x, frame[static_cast<size_t>((i + 2) % 4)].x) << i;
    }
}

TEST(FrameKit, AMirrorIsTheHeightChangingSides) {
    // Starts as true so that the first check proves the function also writes false.
    bool bMirrored = true;
    ASSERT_TRUE(DetectMirror(Box(20, 10), Box(40, 30), bMirrored));
    EXPECT_FALSE(bMirrored);
    // The first edge keeps its direction while the height goes from above it to below it.
    ASSERT_TRUE(DetectMirror(Box(20, 10), Box(20, -10), bMirrored));
    EXPECT_TRUE(bMirrored);
    // Flipped left to right: the first edge turns round, the height stays above it.
    ASSERT_TRUE(DetectMirror(Box(20, 10), {CPointD{0, 0}, CPointD{-20, 0}, CPointD{-20, 10}, CPointD{0, 10}},
                             bMirrored));
    EXPECT_TRUE(bMirrored);
    // Turned half round is no mirror.
    ASSERT_TRUE(DetectMirror(Box(20, 10), Box(-20, -10), bMirrored));
    EXPECT_FALSE(bMirrored);
    // A starting frame without width gives no answer at all, which is different from the answer
    // "not mirrored".
    EXPECT_FALSE(DetectMirror(Box(0, 10), Box(20, 10), bMirrored));
}
