/*
 * Checks the text side of CRecordingDC: what a text call logs, and the measurements it works out
 * from the font's height and width numbers. Metrics, advances and extents agree with one another,
 * so a text's width is its character count times the advance, up to the integer limit.
 */
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

using Op = CRecordedCall::Op;

TEST(RecordingDCText, TextCallsCarryTheirArgumentsFontAndColour) {
    CRecordingDC dc;
    const CDcFont font{20, 900, 400, "Arial"};
    ASSERT_TRUE(dc.SetFont(font));
    dc.SetTextColor(0x0000FF);
    const CDeviceRect clip{5, 6, 50, 60};
    dc.TextOut(7, 8, "Feed", &clip);
    dc.TextOut(1, 2, "open");

    const auto texts = dc.CallsOf(Op::textOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->m_points, (std::vector<CDevicePoint>{CDevicePoint{7, 8}}));
    EXPECT_EQ(texts[0]->m_strText, "Feed");
    EXPECT_TRUE(texts[0]->m_bClipped);
    EXPECT_EQ(texts[0]->m_rect, clip);
    EXPECT_EQ(texts[0]->m_state.m_font, font);
    EXPECT_EQ(texts[0]->m_state.m_crText, 0x0000FFu);
    EXPECT_FALSE(texts[1]->m_bClipped);
}

TEST(RecordingDCText, ExtentCountsCharactersNotBytes) {
    CRecordingDC dc;
    EXPECT_EQ(dc.GetTextExtent("abc"), (CDeviceSize{24, 16})) << "the default size";
    // A height of -30 counts as 30, and the advance is half of it, 15; the 21 characters make 315.
    dc.SetFont({-30, 0, 400, ""});
    EXPECT_EQ(dc.GetTextExtent("Feed this side first."), (CDeviceSize{21 * 15, 30}));
    // Five bytes but three characters, so 45 wide.
    EXPECT_EQ(dc.GetTextExtent("\xC3\xA9t\xC3\xA9"), (CDeviceSize{3 * 15, 30})) << "two-byte characters";
}

TEST(RecordingDCText, RefusedFontKeepsTheOldOneAndRestoreBringsFontsBack) {
    CRecordingDC dc;
    const CDcFont first{12, 0, 400, "Arial"};
    dc.SetFont(first);
    const int nLevel = dc.SaveDC();
    dc.SetFont({40, 0, 700, "Other"});
    dc.SetTextColor(0xFFFFFF);
    ASSERT_TRUE(dc.RestoreDC(nLevel));
    EXPECT_EQ(dc.GetFont(), first);
    EXPECT_EQ(dc.GetTextColor(), 0u);

    // From here SetFont fails; the call is still logged, with a false result.
    dc.RefuseFonts();
    EXPECT_FALSE(dc.SetFont({99, 0, 400, "Arial"}));
    EXPECT_EQ(dc.GetFont(), first);
    EXPECT_FALSE(dc.Calls().back().m_bResult);
}

TEST(RecordingDCText, MetricsAndAdvancesFollowTheFont) {
    struct Case {
        int32_t nHeight;
        int32_t nWidth;
        CDcTextMetrics metrics;
        int32_t nAdvance;
    };
    // The metrics' second number is a fifth of the height rounded down and the first is the rest:
    // 16 gives 3 and 13. The advance is half the height unless the font has a width.
    const Case cases[] = {
        {0, 0, {13, 3, 16}, 8},    // the default size
        {-30, 0, {24, 6, 30}, 15}, // an em height counts as the cell
        {20, 7, {16, 4, 20}, 7},   // a width sets the advance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nHeight);
        CRecordingDC dc;
        CDcFont font{c.nHeight, 0, 400, ""};
        font.m_nWidth = c.nWidth;
        dc.SetFont(font);
        EXPECT_EQ(dc.GetTextMetrics(), c.metrics);
        // The literal is split because b is a hex digit and would be read as part of the escape
        // before it.
        EXPECT_EQ(dc.GetCharAdvances("a\xC3\xA9"
                                     "b"),
                  std::vector<int32_t>(3, c.nAdvance));
        EXPECT_EQ(dc.GetTextExtent("a\xC3\xA9"
                                   "b"),
                  (CDeviceSize{3 * c.nAdvance, c.metrics.nHeight}));
    }
}

TEST(RecordingDCText, TheLargestHeightsDoNotOverflow) {
    CRecordingDC dc;
    // The magnitude of INT32_MIN does not fit an int32_t, so the height is capped at INT32_MAX.
    // Three advances of about half that also pass the limit, and the width is capped too.
    dc.SetFont({INT32_MIN, 0, 400, ""});
    EXPECT_EQ(dc.GetTextMetrics().nHeight, INT32_MAX);
    EXPECT_EQ(dc.GetTextExtent("abc").cx, INT32_MAX);
}

TEST(RecordingDCText, TextWithAdvancesKeepsThemAndPlainTextHasNone) {
    CRecordingDC dc;
    const CTextAdvance steps[] = {{10, 0}, {12, -3}};
    const CDeviceRect clip{1, 2, 3, 4};
    dc.TextOutWithAdvances(5, 6, "ab", steps, &clip);
    dc.TextOut(7, 8, "cd");
    const auto texts = dc.CallsOf(Op::textOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->m_advances, (std::vector<CTextAdvance>{{10, 0}, {12, -3}}));
    EXPECT_EQ(texts[0]->m_points[0], (CDevicePoint{5, 6}));
    EXPECT_TRUE(texts[0]->m_bClipped);
    EXPECT_EQ(texts[0]->m_rect, clip);
    EXPECT_TRUE(texts[1]->m_advances.empty());
}

} // namespace
