/*
 * Checks the grid of printer pages drawn over a design. Each test draws into a recording DC,
 * gathers the lines from its calls and compares their places with margins and page sizes worked
 * out from one set of printer capabilities.
 */
#include "view/PrinterPages.h"

#include "platform/RecordingDC.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Op = CRecordedCall::Op;

// 10 pixels per millimetre: 200 x 285 mm printable on a 210 x 297 mm sheet, 5 mm in and 6 mm down.
constexpr PrinterCaps kCaps{254, 254, 50, 60, 2000, 2850, 2100, 2970};
// Reaches far beyond the designs drawn here, so that it cuts nothing off.
constexpr CDeviceRect kWide{-10000, -10000, 10000, 10000};

struct CLine {
    CDevicePoint m_from;
    CDevicePoint m_to;
};

std::vector<CLine> LinesOf(const CRecordingDC& dc) {
    std::vector<CLine> lines;
    const auto& calls = dc.Calls();
    // Starts at 1 because each lineTo is paired with the moveTo right before it; a lineTo that
    // follows anything else is not counted.
    for (size_t i = 1; i < calls.size(); ++i)
        if (calls[i].m_op == Op::lineTo && calls[i - 1].m_op == Op::moveTo)
            lines.push_back({calls[i - 1].m_points.at(0), calls[i].m_points.at(0)});
    return lines;
}

// The set merges the pieces of one edge on pages below each other into a single x.
std::set<int32_t> VerticalXs(const std::vector<CLine>& lines) {
    std::set<int32_t> xs;
    for (const CLine& line : lines)
        if (line.m_from.x == line.m_to.x)
            xs.insert(line.m_from.x);
    return xs;
}

} // namespace

TEST(PrinterPages, PagesFollowTheDrawingFromThePrintableOffset) {
    CRecordingDC dc;
    DrawPrinterPages(dc, 400.0, 297.0, 1.0, {0, 0}, kWide, kCaps, 0xC8C8C8, 0, false);
    const std::vector<CLine> lines = LinesOf(dc);
    // Three upright edges and two level ones for each of the two pages: 3 + 4 = 7.
    EXPECT_EQ(lines.size(), 7u) << "two pages across, one down: shared edges drawn once";
    EXPECT_EQ(VerticalXs(lines), (std::set<int32_t>{5, 205, 405}));
    for (const CLine& line : lines) {
        if (line.m_from.y == line.m_to.y) {
            EXPECT_TRUE(line.m_from.y == 6 || line.m_from.y == 291) << line.m_from.y;
        }
    }
    EXPECT_EQ(dc.CallsOf(Op::lineTo)[0]->m_state.m_pen, CPen::Solid(1, 0xC8C8C8));

    CRecordingDC tall;
    DrawPrinterPages(tall, 100.0, 600.0, 1.0, {0, 0}, kWide, kCaps, 0, 0, false);
    EXPECT_EQ(VerticalXs(LinesOf(tall)), (std::set<int32_t>{5, 205}));
    // Pages start at 6, 291 and 576, all above 600: six upright pieces and four level edges.
    EXPECT_EQ(LinesOf(tall).size(), 2u * 3u + 1u + 3u) << "three pages down";
}

TEST(PrinterPages, AMirroredOrTurnedPageStartsFromTheOtherMargin) {
    for (const auto& [nRotation, bMirror] : {std::pair{180, false}, std::pair{0, true}}) {
        CRecordingDC dc;
        DrawPrinterPages(dc, 100.0, 100.0, 10.0, {0, 0}, kWide, kCaps, 0, nRotation, bMirror);
        // Both side margins are 5 mm (210 - 5 - 200), 50 pixels at this scale; these pages are
        // expected one pixel further in.
        EXPECT_EQ(*VerticalXs(LinesOf(dc)).begin(), 51) << nRotation;
    }
    CRecordingDC turned;
    DrawPrinterPages(turned, 100.0, 100.0, 10.0, {0, 0}, kWide, kCaps, 0, 90, false);
    // A quarter turn draws no pages at all.
    EXPECT_TRUE(turned.Calls().empty());
}

TEST(PrinterPages, OnlyWhatLiesInsideTheClipIsDrawn) {
    CRecordingDC dc;
    DrawPrinterPages(dc, 400.0, 297.0, 1.0, {0, 0}, {0, 0, 300, 200}, kCaps, 0, 0, false);
    const std::vector<CLine> lines = LinesOf(dc);
    // The edge at 405 lies beyond the clip's right side at 300.
    EXPECT_EQ(VerticalXs(lines), (std::set<int32_t>{5, 205}));
    for (const CLine& line : lines) {
        EXPECT_LE(std::max(line.m_from.x, line.m_to.x), 300);
        EXPECT_LE(std::max(line.m_from.y, line.m_to.y), 200);
    }
}

TEST(PrinterPages, APrinterWithoutAPrintableSizeHasNoPages) {
    // In turn: nothing known, no printable width, and no horizontal resolution to turn printer
    // pixels into millimetres.
    for (PrinterCaps caps : {PrinterCaps{}, PrinterCaps{254, 254, 0, 0, 0, 2850, 2100, 2970},
                             PrinterCaps{0, 254, 0, 0, 2000, 2850, 2100, 2970}}) {
        CRecordingDC dc;
        DrawPrinterPages(dc, 400.0, 297.0, 1.0, {0, 0}, kWide, caps, 0, 0, false);
        EXPECT_TRUE(dc.Calls().empty());
    }
}
