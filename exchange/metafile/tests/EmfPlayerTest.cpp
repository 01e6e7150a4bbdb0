/*
 * Plays built metafiles into a recording context and checks the calls that come out: where points
 * land, which objects are selected, how figures and bitmaps are handed over, and what happens to
 * records that cannot be used. Points and rectangles are recorded in logical units, and the
 * mapping is recorded beside them as a transform, so the tests of figures compare raw record
 * values while the mapping test applies the transform itself. Play returns 0 when the picture ran
 * to its end and -1 when it could not. Several tests look at the context afterwards, since playing
 * must leave its state and its save levels as they were.
 */
#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/RecordingDC.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

using Op = CRecordedCall::Op;

// The builder's frame is 288 reference pixels square: this target doubles it.
constexpr CDeviceRect kTarget{0, 0, 576, 576};

// Record bodies are lists of 32-bit words, so a float goes in as its bit pattern.
constexpr uint32_t F(float v) {
    return std::bit_cast<uint32_t>(v);
}

CMetaFileDC Picture(const CEmfBuilder& builder) {
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(builder.Bytes()));
    return picture;
}

// Where the transform in force at the first polyline puts the logical point.
CDevicePoint MappedAtFirstPolyline(const CRecordingDC& dc, double x, double y) {
    // The test maps a point of its own choice with the transform stored in the call. INT32_MIN in
    // both coordinates, which no case expects, stands for a picture that drew no polyline.
    const auto calls = dc.CallsOf(Op::polyline);
    if (calls.empty())
        return {INT32_MIN, INT32_MIN};
    calls[0]->m_state.m_transform.Map(x, y);
    return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

CEmfBuilder WithLine(CEmfBuilder builder) {
    // Record 87 is a polyline of 16-bit points. It goes last, so that the state it records
    // includes every record of the case.
    return builder.Poly16(87, {{0, 0}, {10, 20}});
}

// With a window of 100 x 100 on a viewport of 288 x 144 the scales are 2.88 and 1.44. Isotropic
// mode takes 1.44 for both axes: 10 x 1.44 x 2 = 28.8 and 20 x 1.44 x 2 = 57.6, so (29, 58).
// Anisotropic mode keeps both scales, and 10 x 2.88 x 2 also gives 57.6, so (58, 58). In text mode
// the same extents have no effect.
TEST(EmfPlayerTest, MappingComposesFrameModesAndWorldTransforms) {
    struct Case {
        const char* name;
        CEmfBuilder builder;
        CDeviceRect target;
        CDevicePoint at10x20; // where logical (10, 20) lands
    };
    // Frames are in hundredths of a millimetre, 2540 to the 288 reference pixels. A frame starting
    // at 254 is shifted by 28.8 pixels, 57.6 once doubled, and 20 - 57.6 rounds to -38. With
    // origins, x is (10 - 5 + 100) x 2 = 210. A left multiplication doubles before the
    // translation, (10 x 2 + 10) x 2 = 60; a right one doubles after it, (10 + 10) x 2 x 2 = 80.
    const std::vector<Case> cases = {
        {"frame fit", CEmfBuilder{}, kTarget, {20, 40}},
        {"right to left mirrors", CEmfBuilder{}, {576, 0, 0, 576}, {556, 40}},
        {"bottom to top mirrors", CEmfBuilder{}, {0, 576, 576, 0}, {20, 536}},
        {"frame offset", CEmfBuilder{}.Frame(254, 254, 2794, 2794), kTarget, {20 - 58, 40 - 58}},
        // Window 100 x 100 onto a viewport 288 x 144: the smaller scale serves both axes.
        {"isotropic keeps the aspect",
         CEmfBuilder{}.Record(17, {7}).Pair(9, 100, 100).Pair(11, 288, 144),
         kTarget,
         {29, 58}},
        {"anisotropic stretches",
         CEmfBuilder{}.Record(17, {8}).Pair(9, 100, 100).Pair(11, 288, 144),
         kTarget,
         {58, 58}},
        // LOMETRIC: 0.1 mm a unit on a device of 11.34 pixels a millimetre, y up.
        {"lometric", CEmfBuilder{}.Record(17, {2}), kTarget, {23, -45}},
        {"extents ignored in text mode",
         CEmfBuilder{}.Pair(9, 100, 100).Pair(11, 288, 144),
         kTarget,
         {20, 40}},
        {"origins", CEmfBuilder{}.Pair(10, 5, 5).Pair(12, 100, 0), kTarget, {210, 30}},
        // World translation (10, 0), then a doubling multiplied on the left (first) or right (last).
        {"left multiply",
         CEmfBuilder{}.Record(35, {F(1), 0, 0, F(1), F(10), 0}).Record(36, {F(2), 0, 0, F(2), 0, 0, 2}),
         kTarget,
         {60, 80}},
        {"right multiply",
         CEmfBuilder{}.Record(35, {F(1), 0, 0, F(1), F(10), 0}).Record(36, {F(2), 0, 0, F(2), 0, 0, 3}),
         kTarget,
         {80, 80}},
        {"identity resets",
         CEmfBuilder{}.Record(35, {F(3), 0, 0, F(3), 0, 0}).Record(36, {0, 0, 0, 0, 0, 0, 1}),
         kTarget,
         {20, 40}},
        {"a singular world transform is refused",
         CEmfBuilder{}.Record(35, {0, 0, 0, 0, F(5), 0}),
         kTarget,
         {20, 40}},
        {"an infinite world transform is refused",
         CEmfBuilder{}.Record(35, {F(std::numeric_limits<float>::infinity()), 0, 0, F(1), 0, 0}),
         kTarget,
         {20, 40}},
        {"a world offset that is no number is refused",
         CEmfBuilder{}.Record(35, {F(1), 0, 0, F(1), F(std::numeric_limits<float>::quiet_NaN()), 0}),
         kTarget,
         {20, 40}},
        {"a scale that carries an extent past 32 bits is refused",
         CEmfBuilder{}.Record(17, {8}).Pair(9, 100, 100).Pair(11, 288, 144).Record(32, {INT32_MAX, 1, 1, 1}),
         kTarget,
         {58, 58}},
        {"restore returns the mapping",
         CEmfBuilder{}.Record(33, {}).Record(17, {8}).Pair(9, 1, 1).Pair(11, 5, 5).Record(34, {0xFFFFFFFF}),
         kTarget,
         {20, 40}},
    };
    // A refused record must leave the mapping exactly as it was, so those cases expect the result
    // they would have without it: (20, 40), or (58, 58) where extents were set before. Play still
    // returns 0 for them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc;
        ASSERT_EQ(Picture(WithLine(c.builder)).Play(dc, c.target), 0);
        EXPECT_EQ(MappedAtFirstPolyline(dc, 10, 20), c.at10x20);
    }
}

TEST(EmfPlayerTest, TheContextsOwnTransformAppliesLastAndComesBack) {
    CRecordingDC dc;
    // The shift by 1000 tells the order apart: applied last it gives 10 x 2 + 1000 = 1020, applied
    // before the frame fit it would give 2020.
    const CWorldTransform view{1, 0, 0, 1, 1000, 0};
    dc.SetWorldTransform(view);
    dc.SetPen(CPen::Solid(7, 0xFF));
    ASSERT_EQ(Picture(WithLine(CEmfBuilder{}.Pen(1, 0, 3, 0x00FF00).Select(1))).Play(dc, kTarget), 0);
    EXPECT_EQ(MappedAtFirstPolyline(dc, 10, 20), (CDevicePoint{1020, 40}));
    // A pen's width scales with the picture.
    EXPECT_EQ(dc.CallsOf(Op::polyline)[0]->m_state.m_pen, CPen::Solid(6, 0x00FF00));
    EXPECT_EQ(dc.GetWorldTransform(), view);
    EXPECT_EQ(dc.GetPen(), CPen::Solid(7, 0xFF));
    // SaveDC returns the new level, so 1 means that no level was left open.
    EXPECT_EQ(dc.SaveDC(), 1); // every level the picture saved is gone
}

TEST(EmfPlayerTest, HandlesThatAreDeletedOrOutOfRangeChangeNothing) {
    CEmfBuilder builder;
    // A table of 3 has the usable handles 1 and 2. Pen 1 is deleted while selected and must stay
    // in force; each later selection names an empty or invalid handle, and the pen for handle 7
    // has no slot to go into. The line is therefore still drawn in 0x0000FF.
    builder.Handles(3)
        .Pen(1, 0, 0, 0x0000FF)
        .Select(1)
        .Delete(1)
        .Pen(2, 0, 0, 0x00FF00)
        .Delete(2)
        .Select(2)  // deleted
        .Select(3)  // beyond the table: nHandles counts the reserved 0
        .Select(99) // far beyond
        .Pen(7, 0, 0, 0xFF0000)
        .Select(7);
    CRecordingDC dc;
    ASSERT_EQ(Picture(WithLine(builder)).Play(dc, kTarget), 0);
    EXPECT_EQ(dc.CallsOf(Op::polyline)[0]->m_state.m_pen.m_crColor, 0x0000FFu);
}

TEST(EmfPlayerTest, StockObjectsAndSuppressedPens) {
    CRecordingDC dc;
    ASSERT_EQ(Picture(WithLine(CEmfBuilder{}.Select(0x80000008).Select(0x80000004))).Play(dc, kTarget), 0);
    EXPECT_EQ(dc.CallsOf(Op::polyline)[0]->m_state.m_pen.m_style, CPen::Style::null);
    EXPECT_EQ(dc.CallsOf(Op::polyline)[0]->m_state.m_brush, CBrush::Solid(0));

    CMetaFileDC suppressed = Picture(WithLine(CEmfBuilder{}.Pen(1, 0, 0, 0x0000FF).Select(1)));
    // The colour given here is that of the picture's pen. The setting belongs to the picture and
    // is made before Play, which then hands the context a null pen instead.
    suppressed.SuppressPens({-1, -1.0, 0.0, 0x0000FF, 0});
    CRecordingDC after;
    ASSERT_EQ(suppressed.Play(after, kTarget), 0);
    EXPECT_EQ(after.CallsOf(Op::polyline)[0]->m_state.m_pen.m_style, CPen::Style::null);
}

TEST(EmfPlayerTest, FiguresReachTheContextWithTheirPoints) {
    CEmfBuilder builder;
    // Records 27 and 54 move to a point and draw a line to the next; 43 and 42 are a rectangle and
    // an ellipse, 3 a polygon, 89 a polyline that continues from the current position, 85 a Bezier
    // curve and 91 a group of polygons.
    builder.Pair(27, 5, 6)
        .Pair(54, 7, 8)
        .Record(43, {1, 2, 30, 40})
        .Record(42, {3, 4, 50, 60})
        .Poly32(3, {{1, 1}, {9, 1}, {9, 9}})
        .Poly16(89, {{20, 20}, {30, 20}})
        .Poly16(85, {{0, 0}, {1, 1}, {2, 1}, {3, 0}})
        .PolyPoly16(91, {3, 3}, 6, {{0, 0}, {90, 0}, {0, 90}, {10, 10}, {20, 10}, {10, 20}});
    CRecordingDC dc;
    ASSERT_EQ(Picture(builder).Play(dc, kTarget), 0);
    ASSERT_EQ(dc.CallsOf(Op::lineTo).size(), 1u);
    EXPECT_EQ(dc.CallsOf(Op::lineTo)[0]->m_points[0], (CDevicePoint{7, 8}));
    EXPECT_EQ(dc.CallsOf(Op::rectangle)[0]->m_rect, (CDeviceRect{1, 2, 30, 40}));
    EXPECT_EQ(dc.CallsOf(Op::ellipse)[0]->m_rect, (CDeviceRect{3, 4, 50, 60}));
    EXPECT_EQ(dc.CallsOf(Op::polyBezier)[0]->m_points.size(), 4u);
    // The polyline-to starts at the current position, the line's end.
    const auto polylines = dc.CallsOf(Op::polyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0]->m_points, (std::vector<CDevicePoint>{{7, 8}, {20, 20}, {30, 20}}));
    // The two polygons of the poly-polygon fill once, the inner one a hole.
    ASSERT_EQ(dc.CallsOf(Op::polygon).size(), 1u);
    const auto polyPolygons = dc.CallsOf(Op::polyPolygon);
    ASSERT_EQ(polyPolygons.size(), 1u);
    EXPECT_EQ(polyPolygons[0]->m_counts, (std::vector<uint32_t>{3, 3}));
    EXPECT_EQ(polyPolygons[0]->m_points.size(), 6u);
    // The points of the group lie in one list, so the second triangle starts at index 3, after the
    // three points of the first.
    EXPECT_EQ(polyPolygons[0]->m_points[3], (CDevicePoint{10, 10}));
}

TEST(EmfPlayerTest, RecordsThatDoNotFitArePassedOverAndTheEndStopsPlaying) {
    // A polyline claiming more points than it holds, and a record of an unknown kind.
    CEmfBuilder builder;
    // The first record claims 1000 points and has a single word for them. It and the unknown type
    // are skipped by their sizes, and the sound polyline after them is still drawn.
    builder.Record(87, {0, 0, 0, 0, 1000, 0}).Record(9999, {1, 2, 3}).Poly16(87, {{1, 1}, {2, 2}});
    CRecordingDC dc;
    ASSERT_EQ(Picture(builder).Play(dc, kTarget), 0);
    EXPECT_EQ(dc.CallsOf(Op::polyline).size(), 1u);

    // A record whose size runs past the end of the bytes.
    std::vector<uint8_t> bytes = CEmfBuilder{}.Poly16(87, {{1, 1}, {2, 2}}).Bytes();
    // The header takes 88 bytes and the record's type 4 more, so this is the low byte of its size.
    // The polyline with two points is 36 bytes long; 0xF0 makes it 240, more than is left.
    bytes[88 + 4] = 0xF0; // the polyline's size
    CMetaFileDC broken;
    // SetBits accepts these bytes; the bad size comes to light only while playing. Play then
    // fails, but still has to undo its saves, as the last check of this test shows.
    ASSERT_TRUE(broken.SetBits(bytes));
    CRecordingDC brokenDc;
    EXPECT_EQ(broken.Play(brokenDc, kTarget), -1);
    EXPECT_TRUE(brokenDc.CallsOf(Op::polyline).empty());
    EXPECT_EQ(brokenDc.SaveDC(), 1);
}

TEST(EmfPlayerTest, NothingPlaysWithoutAPictureOrAFrameToFit) {
    CRecordingDC dc;
    EXPECT_EQ(CMetaFileDC{}.Play(dc, kTarget), -1);
    // A frame without width, and then one without height, would mean dividing by zero when it is
    // fitted to the target. Play must refuse before it makes a single call, not even a save that
    // is undone later.
    EXPECT_EQ(Picture(WithLine(CEmfBuilder{}.Frame(0, 0, 0, 2540))).Play(dc, kTarget), -1);
    EXPECT_EQ(Picture(WithLine(CEmfBuilder{}.Frame(0, 100, 2540, 100))).Play(dc, kTarget), -1);
    EXPECT_TRUE(dc.Calls().empty());
}

} // namespace

TEST(EmfPlayerTest, ChordsPiesAndRoundedRectanglesFillAsPolygons) {
    // Each over the box (0, 0)-(100, 100) or (0, 0)-(100, 60); the arcs run from the ray to the
    // right to the ray upward, a quarter turn counter-clockwise as shown.
    CEmfBuilder builder;
    // Records 46 and 47 hold the box, then a point on the ray where the arc starts, here (100,
    // 50), and one where it ends, (50, 0). Record 44 holds the box and the size of the corner
    // ellipse.
    builder.Record(46, {0, 0, 100, 100, 100, 50, 50, 0})
        .Record(47, {0, 0, 100, 100, 100, 50, 50, 0})
        .Record(44, {0, 0, 100, 60, 20, 20})
        .Record(46, {0, 0, 100, 0, 100, 0, 50, 0}); // no height: nothing
    CRecordingDC dc;
    ASSERT_EQ(Picture(builder).Play(dc, kTarget), 0);
    const auto polygons = dc.CallsOf(Op::polygon);
    ASSERT_EQ(polygons.size(), 3u);
    // The tolerance of one unit allows for rounding the arc's points to whole coordinates.
    auto onCircle = [](CDevicePoint pt) { return std::abs(std::hypot(pt.x - 50.0, pt.y - 50.0) - 50) <= 1; };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "chord" : "pie");
        std::vector<CDevicePoint> points = polygons[i]->m_points;
        // A pie is the chord's arc with the centre put in front. Once that point is removed, both
        // shapes pass the same checks.
        if (i == 1) {
            EXPECT_EQ(points.front(), (CDevicePoint{50, 50}));
            points.erase(points.begin());
        }
        ASSERT_GE(points.size(), 8u);
        EXPECT_EQ(points.front(), (CDevicePoint{100, 50}));
        EXPECT_EQ(points.back(), (CDevicePoint{50, 0}));
        for (CDevicePoint pt : points) {
            EXPECT_TRUE(onCircle(pt)) << pt.x << ", " << pt.y;
            // An arc taken the wrong way round would have the same end points but cover the other
            // three quarters, which this test rules out.
            EXPECT_TRUE(pt.x >= 50 && pt.y <= 50) << pt.x << ", " << pt.y; // the upper right quarter
        }
    }
    const std::vector<CDevicePoint>& rounded = polygons[2]->m_points;
    // A corner ellipse of 20 x 20 has a radius of 10, so the straight edges end 10 units from the
    // corners: at (90, 0) on the top edge, for instance, and at (0, 10) on the left one.
    for (CDevicePoint pt :
         {CDevicePoint{90, 0}, CDevicePoint{0, 10}, CDevicePoint{10, 60}, CDevicePoint{100, 50}})
        EXPECT_NE(std::find(rounded.begin(), rounded.end(), pt), rounded.end()) << pt.x << ", " << pt.y;
    for (CDevicePoint pt : rounded) {
        EXPECT_TRUE(pt.x >= 0 && pt.x <= 100 && pt.y >= 0 && pt.y <= 60);
        // The corners are cut: nothing comes near the box's own corners.
        for (CDevicePoint corner :
             {CDevicePoint{0, 0}, CDevicePoint{100, 0}, CDevicePoint{0, 60}, CDevicePoint{100, 60}})
            EXPECT_GT(std::hypot(pt.x - corner.x, pt.y - corner.y), 2.5);
    }
}

TEST(EmfPlayerTest, DibBlitsReachTheContextAsStoredAtTheirPlace) {
    struct Case {
        const char* pszName;
        CEmfBuilder::CDib blit;
        bool bDrawn;
        CDeviceBitmap::Format format;
        std::vector<uint8_t> bytes;
        CDeviceRect rcSource;
    };
    // Rows are padded to 4 bytes and keep their stored order. The source rectangle is turned to
    // count from the top: in the 24-bit case the record's y of 0 means the lower of two rows, so
    // top = 2 - 0 - 1 = 1. In the 4-bit case the bytes 20 10 split into the indices 2, 0, 1 and a
    // filler 0. The RLE8 bytes 01 01 are a run of one pixel with index 1. The last case needs 4 x
    // 12 = 48 bytes and has 8.
    const std::vector<Case> cases = {
        {"1 bit bottom-up",
         {3, 2, 1, 0, {0x000000, 0xFFFFFF}, {0xA0, 0x40}, {0, 0, 3, 2}, {10, 20, 3, 2}},
         true,
         CDeviceBitmap::Format::mono1,
         {0xA0, 0, 0, 0, 0x40, 0, 0, 0},
         {0, 0, 3, 2}},
        {"24 bit, its lower row",
         {1, 2, 24, 0, {}, {0x00332211, 0x00665544}, {0, 0, 1, 1}, {10, 20, 1, 1}},
         true,
         CDeviceBitmap::Format::bgr24,
         {0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0},
         {0, 1, 1, 2}},
        {"4 bit top-down, widened",
         {3, -1, 4, 0, {0x0000FF, 0x00FF00, 0xFF0000}, {0x00001020}, {0, 0, 3, 1}, {0, 0, 3, 1}},
         true,
         CDeviceBitmap::Format::indexed8,
         {2, 0, 1, 0},
         {0, 0, 3, 1}},
        {"32 bit inverted",
         {1, 1, 32, 0, {}, {0x00ABCDEF}, {0, 0, 1, 1}, {0, 0, 2, 2}, 0x00330008},
         true,
         CDeviceBitmap::Format::bgrx32,
         {0xEF, 0xCD, 0xAB, 0},
         {0, 0, 1, 1}},
        {"pattern copy", {1, 1, 32, 0, {}, {0}, {0, 0, 1, 1}, {0, 0, 1, 1}, 0x00F00021}, false, {}, {}, {}},
        {"RLE8, decoded",
         {1, 1, 8, 1, {0}, {0x00000101}, {0, 0, 1, 1}, {0, 0, 1, 1}},
         true,
         CDeviceBitmap::Format::indexed8,
         {1, 0, 0, 0},
         {0, 0, 1, 1}},
        {"rows cut short", {4, 4, 24, 0, {}, {0, 0}, {0, 0, 4, 4}, {0, 0, 4, 4}}, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CEmfBuilder builder;
        builder.StretchDib(c.blit);
        CRecordingDC dc;
        ASSERT_EQ(Picture(builder).Play(dc, kTarget), 0);
        const auto blits = dc.CallsOf(Op::stretchBitmap);
        ASSERT_EQ(blits.size(), c.bDrawn ? 1u : 0u);
        if (!c.bDrawn)
            continue;
        const CRecordedCall& call = *blits[0];
        EXPECT_TRUE(call.m_bResult);
        EXPECT_EQ(call.m_bitmapFormat, c.format);
        EXPECT_EQ(call.m_bitmapBytes, c.bytes);
        // A positive height in the record means rows from the bottom up; the flag carries that on,
        // as the bytes themselves are not reordered.
        EXPECT_EQ(call.m_bBottomUp, c.blit.nHeight > 0);
        EXPECT_EQ(call.m_rcSource, c.rcSource);
        // The record gives a position and a size, the call left, top, right and bottom.
        EXPECT_EQ(call.m_rect, (CDeviceRect{c.blit.dest[0], c.blit.dest[1], c.blit.dest[0] + c.blit.dest[2],
                                            c.blit.dest[1] + c.blit.dest[3]}));
        EXPECT_EQ(call.m_sourceOp, c.blit.nRop == 0x00CC0020 ? CDeviceContext::SourceOp::copy
                                                             : CDeviceContext::SourceOp::invertedCopy);
        if (c.format == CDeviceBitmap::Format::mono1) {
            EXPECT_EQ(call.m_colorTable, (std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));
        }
    }
}

TEST(EmfPlayerTest, BlitsWithoutABitmapPaintTheirRectangle) {
    // BITBLT (76): destination 5, 6, 10 x 20, the rop, no source bitmap.
    auto blit = [](uint32_t nRop) {
        // The bitmap's offsets and sizes at the end of the body are zero, which is what marks the
        // blit as having no source.
        std::vector<uint32_t> body{0, 0, 0, 0, 5, 6, 10, 20, nRop, 0, 0};
        body.insert(body.end(), {F(1), 0, 0, F(1), 0, 0, 0, 0, 0, 0, 0, 0});
        return body;
    };
    using Rop = CDeviceContext::RasterOp;
    struct Case {
        uint32_t nRop;
        std::optional<uint32_t> crPainted; // nothing: no paint
        Rop ropPainted = Rop::copyPen;
    };
    // DSTINVERT inverts whatever the brush; PATINVERT is passed over.
    for (const Case& c : {Case{0x00000042, 0x000000}, Case{0x00FF0062, 0xFFFFFF}, Case{0x00F00021, 0x123456},
                          Case{0x00550009, 0x000000, Rop::notDest}, Case{0x005A0049, std::nullopt}}) {
        SCOPED_TRACE(c.nRop);
        CEmfBuilder builder;
        builder.Record(39, {1, 0, 0x123456, 0})
            .Select(1)
            .Record(76, blit(c.nRop))
            .Poly16(87, {{0, 0}, {1, 1}});
        CRecordingDC dc;
        ASSERT_EQ(Picture(builder).Play(dc, kTarget), 0);
        const auto fills = dc.CallsOf(Op::fillPath);
        ASSERT_EQ(fills.size(), c.crPainted ? 1u : 0u);
        // Without a paint there is no expected colour to read and no fill to index.
        if (!c.crPainted)
            continue;
        EXPECT_EQ(fills[0]->m_state.m_brush, CBrush::Solid(*c.crPainted));
        EXPECT_EQ(fills[0]->m_state.m_rop, c.ropPainted);
        // The paint's raster operation must not leak into later records: after an inverting blit
        // the polyline is drawn in the ordinary mode again.
        EXPECT_EQ(dc.CallsOf(Op::polyline)[0]->m_state.m_rop, Rop::copyPen);
        ASSERT_EQ(dc.CallsOf(Op::polygon).size(), 1u);
        EXPECT_EQ(dc.CallsOf(Op::polygon)[0]->m_points,
                  (std::vector<CDevicePoint>{{5, 6}, {15, 6}, {15, 26}, {5, 26}}));
        // The picture's own brush is back for what follows.
        EXPECT_EQ(dc.CallsOf(Op::polyline)[0]->m_state.m_brush, CBrush::Solid(0x123456));
    }
}

TEST(EmfPlayerTest, StretchedBlitsCopyTheirSourceBitmap) {
    // STRETCHBLT (77) of a 24-bit 1 x 1 bitmap into 5, 6, 10 x 20.
    std::vector<uint32_t> body{0, 0, 0, 0, 5, 6, 10, 20, 0x00CC0020, 0, 0};
    // The fixed part of the record is 108 bytes, so the 40-byte header sits at 108 and the pixel
    // row at 148. The last two words are the source size, which a plain BITBLT lacks.
    body.insert(body.end(), {F(1), 0, 0, F(1), 0, 0, 0, 0, 108, 40, 148, 4, 1, 1});
    body.insert(body.end(), {40, 1, 1, 1u | 24u << 16, 0, 0, 0, 0, 0, 0, 0x00332211});
    CEmfBuilder builder;
    builder.Record(77, body);
    CRecordingDC dc;
    ASSERT_EQ(Picture(builder).Play(dc, kTarget), 0);
    const auto blits = dc.CallsOf(Op::stretchBitmap);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0]->m_rect, (CDeviceRect{5, 6, 15, 26}));
    EXPECT_EQ(blits[0]->m_rcSource, (CDeviceRect{0, 0, 1, 1}));
    EXPECT_EQ(blits[0]->m_bitmapBytes, (std::vector<uint8_t>{0x11, 0x22, 0x33, 0}));
}

TEST(EmfPlayerTest, BitmapsSetToTheDeviceCopyAtTheirOwnSize) {
    // SETDIBITSTODEVICE (80) of a 24-bit 2 x 1 bitmap at 5, 6: whole, and in a band that is passed
    // over.
    for (uint32_t nScans : {1u, 0u}) {
        SCOPED_TRACE(nScans);
        // The record has no destination size; the 2 x 1 of the source is used, so the rectangle
        // runs from (5, 6) to (7, 7). The header starts at 76, after 8 bytes and 17 words, and the
        // pixels at 76 + 40 = 116.
        std::vector<uint32_t> body{0, 0, 0, 0, 5, 6, 0, 0, 2, 1, 76, 40, 116, 8, 0, 0, nScans};
        body.insert(body.end(), {40, 2, 1, 1u | 24u << 16, 0, 0, 0, 0, 0, 0, 0x11332211, 0x00003322});
        CEmfBuilder builder;
        builder.Record(80, body);
        CRecordingDC dc;
        ASSERT_EQ(Picture(builder).Play(dc, kTarget), 0);
        const auto blits = dc.CallsOf(Op::stretchBitmap);
        ASSERT_EQ(blits.size(), nScans);
        if (nScans == 0)
            continue;
        EXPECT_EQ(blits[0]->m_rect, (CDeviceRect{5, 6, 7, 7}));
        EXPECT_EQ(blits[0]->m_rcSource, (CDeviceRect{0, 0, 2, 1}));
        EXPECT_EQ(blits[0]->m_sourceOp, CDeviceContext::SourceOp::copy);
    }
}
