/*
 * Draws on a CRecordingDC and reads the log back to check both the record and the rules a device
 * context keeps. A logged call carries its arguments, its result and a copy of the state after it;
 * fills and restores are logged even when refused. SaveDC and RestoreDC stack that state together
 * with the finished path, which fills, strokes and clips use up.
 */
#include "platform/RecordingDC.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using Op = CRecordedCall::Op;
using PathPhase = CDcState::PathPhase;

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

TEST(RecordingDC, EachCallCarriesItsArgumentsAndTheStateInForce) {
    CRecordingDC dc;
    dc.SetPen(CPen::Solid(3, kRed));
    dc.SetBrush(CBrush::Null());
    dc.SetRasterOp(CDeviceContext::RasterOp::notXorPen);
    dc.MoveTo(1, 2);
    dc.LineTo(5, 6);
    dc.Rectangle({0, 0, 10, 20});

    const auto& calls = dc.Calls();
    // The state setters are logged too, so the indices follow the six calls above: 0 is SetPen, 4
    // is LineTo and 5 is Rectangle.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].m_op, Op::setPen);
    EXPECT_EQ(calls[0].m_state.m_pen, CPen::Solid(3, kRed));
    EXPECT_EQ(calls[0].m_state.m_brush, CBrush{}) << "the brush is set only by the next call";

    const CRecordedCall& line = calls[4];
    EXPECT_EQ(line.m_op, Op::lineTo);
    EXPECT_EQ(line.m_points, (std::vector<CDevicePoint>{CDevicePoint{5, 6}}));
    EXPECT_EQ(line.m_state.m_pen, CPen::Solid(3, kRed));
    EXPECT_EQ(line.m_state.m_brush, CBrush::Null());
    EXPECT_EQ(line.m_state.m_rop, CDeviceContext::RasterOp::notXorPen);
    EXPECT_EQ(line.m_state.m_ptCurrent, (CDevicePoint{5, 6}));

    EXPECT_EQ(calls[5].m_rect, (CDeviceRect{0, 0, 10, 20}));
    EXPECT_EQ(calls[5].m_state.m_ptCurrent, (CDevicePoint{5, 6})) << "box figures keep the position";
    EXPECT_EQ(dc.CallsOf(Op::lineTo).size(), 1u);
}

TEST(RecordingDC, PathBracketRules) {
    CRecordingDC dc;
    EXPECT_FALSE(dc.EndPath()) << "no bracket open";
    dc.BeginPath();
    dc.MoveTo(0, 0);
    EXPECT_EQ(dc.Calls().back().m_state.m_pathPhase, PathPhase::building);
    // A path can be used only after EndPath, and it has no bounds to report until then.
    EXPECT_FALSE(dc.FillPath()) << "the bracket is still open";
    EXPECT_EQ(dc.GetPathBounds(), std::nullopt);
    dc.LineTo(10, 0);
    dc.LineTo(10, 10);
    EXPECT_TRUE(dc.EndPath());
    EXPECT_TRUE(dc.FillPath());
    EXPECT_FALSE(dc.StrokePath()) << "the fill used the path up";
    EXPECT_FALSE(dc.SelectClipPath());

    dc.BeginPath();
    dc.LineTo(3, 3);
    dc.AbortPath();
    EXPECT_FALSE(dc.EndPath());
    EXPECT_FALSE(dc.StrokeAndFillPath());

    const auto fills = dc.CallsOf(Op::fillPath);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_FALSE(fills[0]->m_bResult);
    EXPECT_TRUE(fills[1]->m_bResult);
    EXPECT_EQ(fills[1]->m_state.m_pathPhase, PathPhase::none);
}

TEST(RecordingDC, PathBoundsFollowTheFiguresAndTheTransform) {
    CRecordingDC dc;
    dc.BeginPath();
    dc.MoveTo(4, 5);
    dc.LineTo(-2, 9);
    dc.EndPath();
    // The points themselves are the limits: x runs from -2 to 4 and y from 5 to 9, with nothing
    // added at the far edges.
    EXPECT_EQ(dc.GetPathBounds(), (CDeviceRect{-2, 5, 4, 9}));

    dc.BeginPath();
    dc.Rectangle({0, 0, 10, 20});
    dc.EndPath();
    EXPECT_EQ(dc.GetPathBounds(), (CDeviceRect{0, 0, 9, 19})) << "a box figure stays inside its box";

    // Applied when the bounds are asked for, though the path was built earlier: x becomes 2x +
    // 100, so 0 and 9 give 100 and 118; y becomes y / 2 + 0.5, so 0 and 19 give 0.5, reported as
    // 0, and 10.
    ASSERT_TRUE(dc.SetWorldTransform({2.0, 0.0, 0.0, 0.5, 100.0, 0.5}));
    EXPECT_EQ(dc.GetPathBounds(), (CDeviceRect{100, 0, 118, 10}));
}

TEST(RecordingDC, RestoreBringsBackTheStateAndAPathUsedUpSince) {
    CRecordingDC dc;
    dc.SetPen(CPen::Solid(1, kRed));
    dc.BeginPath();
    dc.MoveTo(0, 0);
    dc.LineTo(8, 4);
    dc.EndPath();
    EXPECT_EQ(dc.SaveDC(), 1);

    dc.SetPen(CPen::Solid(1, kBlue));
    // Uses up the path, but level 1 was saved before and still holds it.
    ASSERT_TRUE(dc.SelectClipPath());
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetRasterOp(CDeviceContext::RasterOp::xorPen);
    EXPECT_EQ(dc.SaveDC(), 3);

    // Three levels are saved, so 4 and -4 name none, and 0 is no level at all.
    EXPECT_FALSE(dc.RestoreDC(0));
    EXPECT_FALSE(dc.RestoreDC(4));
    EXPECT_FALSE(dc.RestoreDC(-4));

    // Negative levels count back from the latest save, so -1 is level 3 here.
    ASSERT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetRasterOp(), CDeviceContext::RasterOp::xorPen);
    ASSERT_TRUE(dc.RestoreDC(1)) << "level 1 drops level 2 with it";
    EXPECT_EQ(dc.GetPen(), CPen::Solid(1, kRed));
    EXPECT_EQ(dc.GetRasterOp(), CDeviceContext::RasterOp::copyPen);
    EXPECT_EQ(dc.GetPathBounds(), (CDeviceRect{0, 0, 8, 4}));
    EXPECT_FALSE(dc.RestoreDC(-1)) << "nothing is saved any more";

    const auto restores = dc.CallsOf(Op::restoreDC);
    // The three refused restores come first in the log, so index 4 is RestoreDC(1).
    ASSERT_EQ(restores.size(), 6u);
    EXPECT_EQ(restores[4]->m_nLevel, 1);
    EXPECT_EQ(restores[4]->m_state.m_pen, CPen::Solid(1, kRed));
}

TEST(RecordingDC, RefusesMalformedFiguresTransformsAndBitmaps) {
    CRecordingDC dc;
    const std::array<CDevicePoint, 5> pts{};
    // All points are zero, as only their number matters: a polyline needs two, and a Bezier run
    // needs one start point plus three for each curve, so 4 passes while 3 and 5 do not.
    EXPECT_FALSE(dc.Polyline(std::span(pts).first(1)));
    EXPECT_TRUE(dc.Polyline(std::span(pts).first(2)));
    EXPECT_FALSE(dc.Polygon(std::span(pts).first(1)));
    EXPECT_FALSE(dc.PolyBezier(std::span(pts).first(3)));
    EXPECT_TRUE(dc.PolyBezier(std::span(pts).first(4)));
    EXPECT_FALSE(dc.PolyBezier(std::span(pts).first(5)));

    // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists; the refused matrix leaves the
    // default in force.
    EXPECT_FALSE(dc.SetWorldTransform({1.0, 2.0, 2.0, 4.0, 0.0, 0.0})) << "singular";
    EXPECT_EQ(dc.GetWorldTransform(), CWorldTransform{});

    const std::array<uint8_t, 2 * 2 * 3> bits{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const CDeviceBitmap bitmap{2, 2, CDeviceBitmap::Format::bgr24, 6, bits.data()};
    EXPECT_FALSE(dc.StretchBitmap(bitmap, {0, 0, 3, 2}, {0, 0, 10, 10})) << "source leaves the bitmap";
    EXPECT_FALSE(dc.StretchBitmap(bitmap, {0, 0, 2, 2}, {0, 0, 0, 10})) << "empty destination";
    // A bgrx32 row of two pixels needs 8 bytes, but the stride is 6.
    EXPECT_FALSE(dc.StretchBitmap(CDeviceBitmap{2, 2, CDeviceBitmap::Format::bgrx32, 6, bits.data()},
                                  {0, 0, 1, 1}, {0, 0, 10, 10}))
        << "rows too short for the form";
    ASSERT_TRUE(dc.StretchBitmap(bitmap, {0, 1, 2, 2}, {5, 5, 25, 15}));
    const CRecordedCall& call = dc.Calls().back();
    EXPECT_EQ(call.m_rcSource, (CDeviceRect{0, 1, 2, 2}));
    EXPECT_EQ(call.m_rect, (CDeviceRect{5, 5, 25, 15}));
    EXPECT_EQ(call.m_nBitmapWidth, 2);
    // The whole bitmap is kept, though the source rectangle takes only its second row.
    EXPECT_EQ(call.m_bitmapBytes, std::vector<uint8_t>(bits.begin(), bits.end()));
}

TEST(RecordingDC, RecordsTheFormTableRowOrderAndSourceOperationOfABitmap) {
    CRecordingDC dc;
    const std::array<uint8_t, 8> rows{0x80, 0, 0, 0, 0x40, 0, 0, 0};
    // Two colour entries of four bytes each; one bit per pixel can select no more than two.
    const std::array<uint8_t, 8> table{0, 0, 0, 0, 255, 255, 255, 0};
    const CDeviceBitmap bitmap{2, 2, CDeviceBitmap::Format::mono1, 4, rows.data(), table.data(), 2, true};
    ASSERT_TRUE(
        dc.StretchBitmap(bitmap, {0, 0, 2, 2}, {20, 0, 0, 10}, CDeviceContext::SourceOp::invertedCopy));
    const CRecordedCall& call = dc.Calls().back();
    EXPECT_EQ(call.m_bitmapFormat, CDeviceBitmap::Format::mono1);
    EXPECT_EQ(call.m_colorTable, std::vector<uint8_t>(table.begin(), table.end()));
    EXPECT_TRUE(call.m_bBottomUp);
    EXPECT_EQ(call.m_sourceOp, CDeviceContext::SourceOp::invertedCopy);
    EXPECT_EQ(call.m_rect, (CDeviceRect{20, 0, 0, 10})) << "a mirrored destination is kept as given";

    const CDeviceBitmap tooLong{2, 2, CDeviceBitmap::Format::mono1, 4, rows.data(), table.data(), 3, true};
    EXPECT_FALSE(dc.StretchBitmap(tooLong, {0, 0, 2, 2}, {0, 0, 10, 10})) << "three entries for 1 bit";
}

} // namespace
