// Closed outlines drawn through the page's clip: those within it as one figure, those across its
// edge segment by segment, those beyond it not at all.
#include "model/DrawPage.h"
#include "platform/RecordingDC.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A closed square of side 10 mm with its lower-left corner at (x, y), ending on its start.
std::vector<CPointD> Square(double x, double y) {
    return {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}};
}

class ClippedOutlines : public testing::Test {
protected:
    void SetUp() override {
        // One device unit per millimetre, y down from the page's top at 210 mm.
        m_page.m_dScale = 0.001;
        for (const auto& square : {Square(20, 150), Square(95, 150), Square(300, 150)}) {
            m_points.insert(m_points.end(), square.begin(), square.end());
            m_counts.push_back(static_cast<int32_t>(square.size()));
        }
    }

    CDrawPage m_page;
    std::vector<CPointD> m_points;
    std::vector<int32_t> m_counts;
};

} // namespace

TEST_F(ClippedOutlines, WithinTheClipOneUnfilledFigureAcrossItsEdgeSegmentsBeyondItNothing) {
    m_page.SetClipRect(CDeviceRect{10, 10, 100, 100});
    CRecordingDC dc;
    dc.SetBrush(CBrush::Solid(0x123456));
    m_page.DrawClippedOutlines(dc, m_points, m_counts, 0);

    const std::vector<const CRecordedCall*> figures = dc.CallsOf(CRecordedCall::Op::polyPolygon);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0]->m_counts, (std::vector<uint32_t>{5}));
    EXPECT_EQ(figures[0]->m_state.m_brush.m_style, CBrush::Style::null);
    // In the clip's own coordinates, from its top-left corner.
    ASSERT_EQ(figures[0]->m_points.size(), 5u);
    EXPECT_EQ(figures[0]->m_points[0], (CDevicePoint{10, 50}));
    EXPECT_EQ(figures[0]->m_points[2], (CDevicePoint{20, 40}));
    // The square across the right edge: its segments as far as the clip reaches.
    const std::vector<const CRecordedCall*> lines = dc.CallsOf(CRecordedCall::Op::lineTo);
    EXPECT_EQ(lines.size(), 3u) << "the segment wholly right of the clip is left out";
    for (const CRecordedCall* pLine : lines)
        EXPECT_LE(pLine->m_points.back().x, 91) << "cut at the clip's edge";
    EXPECT_EQ(dc.GetBrush(), CBrush::Solid(0x123456));
}

TEST_F(ClippedOutlines, WithoutAClipEveryOutlineIsInTheFigure) {
    CRecordingDC dc;
    m_page.DrawClippedOutlines(dc, m_points, m_counts, 0);
    const std::vector<const CRecordedCall*> figures = dc.CallsOf(CRecordedCall::Op::polyPolygon);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0]->m_counts, (std::vector<uint32_t>{5, 5, 5}));
    EXPECT_EQ(figures[0]->m_points[10], (CDevicePoint{300, 60}));
    EXPECT_TRUE(dc.CallsOf(CRecordedCall::Op::lineTo).empty());
}

TEST_F(ClippedOutlines, OnATurnedPageAnOutlineIsJudgedByItsTurnedBox) {
    for (const int32_t nRotation : {90, 180, 270}) {
        SCOPED_TRACE(nRotation);
        m_page.m_nRotation = nRotation;
        // The clip holds the first two squares as the page turns them, and not the third.
        CDeviceRect box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (size_t i = 0; i < 10; ++i) {
            const CDevicePoint pt = m_page.DocToDevice(m_points[i]);
            box = {std::min(box.left, pt.x), std::min(box.top, pt.y), std::max(box.right, pt.x),
                   std::max(box.bottom, pt.y)};
        }
        m_page.SetClipRect(box);
        CRecordingDC dc;
        m_page.DrawClippedOutlines(dc, m_points, m_counts, 0);
        ASSERT_EQ(dc.CallsOf(CRecordedCall::Op::polyPolygon).size(), 1u);
        EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::polyPolygon)[0]->m_counts, (std::vector<uint32_t>{5, 5}));
        EXPECT_TRUE(dc.CallsOf(CRecordedCall::Op::lineTo).empty());
    }
}
