/*
 * Checks the helpers of the preview's sheet against rectangles worked out by hand; the paint calls
 * go to a recording DC, so no window is needed.
 */
#include "view/PreviewSheet.h"

#include "model/DrawPage.h"
#include "model/RectObject.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

TEST(PreviewSheet, RectanglesOfTheSheet) {
    // A negative width reaches left from the origin, with left still below right.
    EXPECT_EQ(MakeSizeRect(-30, 20), (CDeviceRect{-30, 0, 0, 20}));
    // 210 x 1.5 is 315 and 297 x 1.5 is 445.5, which rounds up to 446; a quarter turn swaps the
    // sides.
    EXPECT_EQ(GetScaledPageRect(210.0, 297.0, 1.5, 0), (CDeviceRect{0, 0, 315, 446}));
    EXPECT_EQ(GetScaledPageRect(210.0, 297.0, 1.5, 90), (CDeviceRect{0, 0, 446, 315}));
    EXPECT_EQ(GetScaledPageRect(210.0, 297.0, 1.5, 180), (CDeviceRect{0, 0, 315, 446}));
}

TEST(PreviewSheet, PaperIsCutToTheClipAndMoved) {
    CRecordingDC dc;
    PaintPaper(dc, 10, 20, 300, 400, {-5, 50, 200, 1000}, 0xFFFFFF);
    const auto fills = dc.CallsOf(CRecordedCall::Op::rectangle);
    ASSERT_EQ(fills.size(), 1u);
    // The clip cut to the 300 x 400 paper is {0, 50, 200, 400}, then moved by (10, 20).
    EXPECT_EQ(fills[0]->m_rect, (CDeviceRect{10, 70, 210, 420}));
    EXPECT_EQ(fills[0]->m_state.m_brush, CBrush::Solid(0xFFFFFF));

    CRecordingDC outside;
    PaintPaper(outside, 0, 0, 300, 400, {500, 500, 600, 600}, 0xFFFFFF);
    EXPECT_TRUE(outside.CallsOf(CRecordedCall::Op::rectangle).empty());
}

TEST(PreviewSheet, TilesBecomeOutlinesOfTheirColourIndex) {
    CDrawPage page;
    const CRectD tiles[] = {{0, 0, 100, 50}, {100, 0, 200, 50}};
    EXPECT_TRUE(AddRectObjects(page, tiles, 254));
    ASSERT_EQ(page.m_objects.size(), 2u);
    const auto& second = dynamic_cast<const CRectObject&>(*page.m_objects[1]);
    EXPECT_EQ(second.m_nColorIndex, 254);
    EXPECT_EQ(second.m_ptCorner[0].x, 100.0);
    EXPECT_EQ(second.m_ptCorner[2].y, 50.0);
    EXPECT_EQ(second.m_nFillMode, CDrawObject::fmTransparent);
    // An empty list answers false and adds nothing.
    EXPECT_FALSE(AddRectObjects(page, {}, 254));
    EXPECT_EQ(page.m_objects.size(), 2u);
}
