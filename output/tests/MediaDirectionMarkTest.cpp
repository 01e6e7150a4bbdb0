/*
 * Checks the marks drawn beside and across the page to show how a carrier sheet is loaded. Each
 * test draws into a recording device context through one helper and compares the recorded polygons
 * and lines with positions worked out in pixels. Y grows downward, so a point below the page has a
 * y above kY0. The last test also changes the shared settings context, which decides the sheet for
 * models not listed in the tables.
 */
#include "output/MediaDirectionMark.h"

#include "common/SettingsContext.h"
#include "platform/RecordingDC.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Op = CRecordedCall::Op;

// Page 210 x 297 mm at s = 10 with its bottom-left corner at (100, 3070).
constexpr int32_t kX0 = 100;
constexpr int32_t kY0 = 3070;

// Clearing after the brush is selected empties the call list but keeps the brush in force. The
// tests rely on both: a model without marks must leave no calls at all, and the last call of a
// drawing must show this brush again.
CRecordingDC Drawn(int nModel, bool bLandscape, bool bMesh, double dScale = 10.0) {
    CRecordingDC dc;
    dc.SetBrush(CBrush::Solid(0x123456)); // the caller's brush, which the marks must not take
    dc.Clear();
    DrawMediaDirectionMark(dc, kX0, 100, 2200, kY0, bLandscape, dScale, nModel, bMesh);
    return dc;
}

// The vertical grid lines: the x of each line drawn with the dashed pen that runs up and down.
std::vector<int32_t> VerticalGridLines(const CRecordingDC& dc) {
    std::vector<int32_t> xs;
    const auto& calls = dc.Calls();
    // A line is a pair of calls, and its start is the point of the call just before lineTo. The
    // loop begins at 1 so that this predecessor exists.
    for (size_t i = 1; i < calls.size(); ++i) {
        if (calls[i].m_op != Op::lineTo || calls[i].m_state.m_pen.m_style != CPen::Style::dash)
            continue;
        const CDevicePoint from = calls[i - 1].m_points.at(0);
        const CDevicePoint to = calls[i].m_points.at(0);
        if (from.x == to.x)
            xs.push_back(from.x);
    }
    return xs;
}

} // namespace

TEST(MediaDirectionMark, ModelsWithoutACarrierSheetDrawNothing) {
    for (const int nModel : {101, 102, 202}) {
        const CRecordingDC dc = Drawn(nModel, false, true);
        EXPECT_TRUE(dc.Calls().empty()) << nModel;
    }
}

TEST(MediaDirectionMark, ThePortraitArrowPointsAwayFromTheLoadingEdge) {
    const CRecordingDC dc = Drawn(103, false, false);
    const auto polygons = dc.CallsOf(Op::polygon);
    ASSERT_EQ(polygons.size(), 5u) << "two brackets, two wedges and the arrow";
    const std::vector<CDevicePoint>& arrow = polygons.back()->m_points;
    ASSERT_EQ(arrow.size(), 7u);
    // At 10 px per mm, 1050 is half the 210 mm width, and the tip lies 18.5 mm below the bottom
    // edge.
    EXPECT_EQ(arrow[0], (CDevicePoint{kX0 + 1050, kY0 + 185}));
    EXPECT_EQ(arrow[1].x, kX0 + 1050 + 90);
    EXPECT_EQ(arrow[6].x, kX0 + 1050 - 90);
    // The right bracket sits at W = 2100.
    EXPECT_EQ(polygons[1]->m_points[0], (CDevicePoint{kX0 + 2100, kY0}));
    EXPECT_TRUE(dc.CallsOf(Op::lineTo).empty()) << "no mesh without the switch";
    for (const CRecordedCall* pFill : polygons) {
        EXPECT_EQ(pFill->m_state.m_brush, CBrush::Solid(kMediaDirectionMarkColor));
        EXPECT_EQ(pFill->m_state.m_pen, CPen::Solid(0, kMediaDirectionMarkColor));
    }
    EXPECT_EQ(dc.Calls().back().m_op, Op::restoreDC);
    EXPECT_EQ(dc.Calls().back().m_state.m_brush, CBrush::Solid(0x123456));
}

TEST(MediaDirectionMark, TheLandscapeArrowPointsLeftFromTheLeftEdge) {
    const CRecordingDC dc = Drawn(105, true, false);
    const auto polygons = dc.CallsOf(Op::polygon);
    ASSERT_EQ(polygons.size(), 5u);
    // The tip is the portrait one turned a quarter: 185 px left of the left edge and 1050 px up
    // from the bottom.
    EXPECT_EQ(polygons.back()->m_points[0], (CDevicePoint{kX0 - 185, kY0 - 1050}));
    EXPECT_EQ(polygons[1]->m_points[0], (CDevicePoint{kX0, kY0 - 2100}));
}

TEST(MediaDirectionMark, TheMeshFollowsTheSheetType) {
    // Letter: 25.4 mm grid, four lines in from each long edge.
    const CRecordingDC letter = Drawn(104, false, true);
    // The mesh starts 5 mm inside the sheet. P is what remains of the 215.9 mm width with 5 mm off
    // both sides: 2159 - 100 = 2059 px.
    const int32_t xg = kX0 + 50;
    const int32_t P = 2059;
    std::vector<int32_t> expected;
    for (int j = 1; j <= 4; ++j)
        expected.push_back(xg + int32_t(std::ceil(j * 254.0)));
    // The second group is measured from the far edge inward, so its x values fall from 2059 - 254
    // to 2059 - 1016, and the order matters in the comparison.
    for (int j = 1; j <= 4; ++j)
        expected.push_back(xg + P - int32_t(std::ceil(j * 254.0)));
    EXPECT_EQ(VerticalGridLines(letter), expected);
    EXPECT_EQ(letter.CallsOf(Op::polygon)[1]->m_points[0].x, kX0 + 2159);

    // A4: 20 mm grid, nine lines from one edge; also for a model the tables do not know.
    const CSettingsContext saved = GetSettingsContext();
    GetSettingsContext().m_bLetterPlotter = false;
    for (const int nModel : {103, 1}) {
        const std::vector<int32_t> lines = VerticalGridLines(Drawn(nModel, false, true));
        ASSERT_EQ(lines.size(), 9u) << nModel;
        EXPECT_EQ(lines.front(), xg + 200);
        EXPECT_EQ(lines.back(), xg + 1800);
    }
    GetSettingsContext().m_bLetterPlotter = true;
    // The unknown model 1 now gets the letter mesh, two groups of four lines instead of nine.
    EXPECT_EQ(VerticalGridLines(Drawn(1, false, true)).size(), 8u);
    GetSettingsContext() = saved;
}
