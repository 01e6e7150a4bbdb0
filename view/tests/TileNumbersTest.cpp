/*
 * Checks the page numbers drawn over a tiled layout by recording the drawing calls and reading
 * back text, colour, font and position. Several tiles are numbered in order from 1, those out of
 * view are skipped, and a single tile draws nothing.
 */
#include "view/TileNumbers.h"

#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

using Op = CRecordedCall::Op;

} // namespace

TEST(TileNumbers, EachVisibleTileOfSeveralIsNumberedInItsMiddle) {
    const CDeviceRect tiles[] = {
        {0, 0, 200, 100}, {200, 0, 400, 100}, {0, 100, 200, 200}, {200, 100, 400, 200}};
    CRecordingDC dc({CDeviceCaps::Technology::screen, 96, 96, 400, 200});
    // The view ends at 150, so the lower tiles are only half visible and still get their numbers.
    DrawTileNumbers(dc, tiles, {0, 0, 400, 150});
    const auto texts = dc.CallsOf(Op::textOut);
    ASSERT_EQ(texts.size(), 4u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->m_strText, "Page " + std::to_string(i + 1));
        EXPECT_EQ(texts[i]->m_state.m_crText, kTileNumberColor);
        EXPECT_FALSE(texts[i]->m_bClipped);
    }
    // 100 pixels high: a font 100 pixels to the em, half as wide per character on this context.
    EXPECT_EQ(texts[0]->m_state.m_font.m_nHeight, -100);
    EXPECT_EQ(texts[0]->m_state.m_font.m_strFaceName, "Arial");
    CRecordingDC probe;
    probe.SetFont(texts[0]->m_state.m_font);
    const CDeviceSize extent = probe.GetTextExtent("Page 1");
    ASSERT_GT(extent.cx, 100);
    // Centred on the whole tile: six characters of 50 pixels make 300, so x is (200 - 300) / 2 =
    // -50 and the text overhangs the tile.
    EXPECT_EQ(texts[0]->m_points.at(0), (CDevicePoint{(200 - extent.cx) / 2, (100 - extent.cy) / 2}));

    CRecordingDC hidden;
    DrawTileNumbers(hidden, tiles, {0, 0, 200, 100});
    EXPECT_EQ(hidden.CallsOf(Op::textOut).size(), 1u) << "only the tile in view";
    EXPECT_EQ(dc.Calls().back().m_op, Op::restoreDC);
}

TEST(TileNumbers, OneTileHasNoNumber) {
    const CDeviceRect tiles[] = {{0, 0, 200, 100}};
    CRecordingDC dc;
    DrawTileNumbers(dc, tiles, {0, 0, 400, 400});
    EXPECT_TRUE(dc.Calls().empty());
}
