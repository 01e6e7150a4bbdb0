/*
 * Checks what drawing objects have in common: defaults, attribute records, copying, colour and
 * layer lookup, rotation, hit tests, and the pen and brush used for drawing. Objects are built in
 * place and their public fields set directly, so derived values such as bounds must be
 * recalculated explicitly. Several tests walk a table of cases. Those on pens and brushes go
 * through SetUpOf, which runs BeginDraw and EndDraw on a recording context and returns what was
 * selected in between.
 */
#include "common/AciColors.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "platform/RecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <typeinfo>
#include <vector>

namespace {

// Corners run round the rectangle from (x0, y0), so index 2 lies diagonally opposite index 0;
// tests that read [2] rely on this order.
std::array<CPointD, 4> Box(double x0, double y0, double x1, double y1) {
    return {CPointD{x0, y0}, CPointD{x1, y0}, CPointD{x1, y1}, CPointD{x0, y1}};
}

TEST(DrawObject, NewObjectHasTheDefaults) {
    const CLineObject o;
    // 256 is the index that ResolveColor replaces with the layer's colour, so a new object follows
    // its layer until given an index of its own.
    EXPECT_EQ(o.m_nColorIndex, 256);
    EXPECT_EQ(o.m_nGroupId, -1);
    EXPECT_EQ(o.m_nSourceIndex, -1);
    EXPECT_EQ(o.m_nLineWidth, 1);
    EXPECT_EQ(o.m_crFill, 0xFFFFFFu);
    EXPECT_EQ(o.m_crGradientSecond, 0xFFFFFFu);
    EXPECT_EQ(o.m_nGradientA, 50);
    EXPECT_EQ(o.m_nGradientB, 50);
    EXPECT_TRUE(o.m_strLayer.empty());
}

TEST(DrawObject, AttributeRecordsStartAsANewObjectAndMapFieldForField) {
    CLineObject o;
    EXPECT_EQ(o.GetLineAttributes(), CLineAttributes{});
    EXPECT_EQ(o.GetFillRecord(), CFillRecord{});

    const CLineAttributes line{0x123456, 3, 12};
    // No value occurs twice within a record, so two members swapped in the mapping would show up.
    const CFillRecord fill{2, 0x0000FF, 1, 0x00FF00, 0xFF0000, 10, 90, -45.5};
    o.SetLineAttributes(line);
    o.SetFillRecord(fill);
    EXPECT_EQ(o.m_crPen, 0x123456u);
    EXPECT_EQ(o.m_nLineStyle, 3);
    EXPECT_EQ(o.m_nLineWidth, 12);
    EXPECT_EQ(o.m_nFillMode, 2);
    EXPECT_EQ(o.m_crFill, 0x0000FFu);
    EXPECT_EQ(o.m_nGradientKind, 1);
    EXPECT_EQ(o.m_crGradientFirst, 0x00FF00u);
    EXPECT_EQ(o.m_crGradientSecond, 0xFF0000u);
    EXPECT_EQ(o.m_nGradientA, 10);
    EXPECT_EQ(o.m_nGradientB, 90);
    EXPECT_EQ(o.m_dGradientAngle, -45.5);
    EXPECT_EQ(o.GetLineAttributes(), line);
    EXPECT_EQ(o.GetFillRecord(), fill);
}

TEST(DrawObject, CopyMovesPositionsAndKeepsAttributes) {
    CPolylineObject source;
    source.m_strLayer = "Cut";
    source.m_nColorIndex = 3;
    source.m_nGroupId = 9;
    source.m_bOutput = true;
    source.m_bReverse = true;
    source.m_nSourceIndex = 4;
    source.m_crPen = 0x112233;
    source.m_nFillMode = CDrawObject::fmSolid;
    source.m_ptFrame = Box(0, 0, 10, 10);
    source.m_rcBounds = {1, 2, 3, 4};
    source.m_nCornerMark = {1, 1, 1, 1};
    source.m_nFlags = 1;
    source.m_vertices = {{0, 0, 0.5, 1, 1}, {10, 10, 0, 1, 1}};

    CPolylineObject copy;
    // The offset moves frame, bounds and vertices alike: frame corner 2 goes from (10, 10) to (15,
    // 8), minX from 1 to 6, maxY from 4 to 2. The bulge describes shape, not position, and stays
    // 0.5; node marks are not carried over.
    copy.CopyShape(source, {5, -2});
    EXPECT_EQ(copy.m_strLayer, "Cut");
    EXPECT_EQ(copy.m_nColorIndex, 3);
    EXPECT_EQ(copy.m_nGroupId, 9);
    EXPECT_TRUE(copy.m_bOutput);
    EXPECT_TRUE(copy.m_bReverse);
    EXPECT_EQ(copy.m_nSourceIndex, 4);
    EXPECT_EQ(copy.m_crPen, 0x112233u);
    EXPECT_EQ(copy.m_nFillMode, CDrawObject::fmSolid);
    EXPECT_EQ(copy.m_ptFrame[2].x, 15);
    EXPECT_EQ(copy.m_ptFrame[2].y, 8);
    EXPECT_EQ(copy.m_rcBounds.minX, 6);
    EXPECT_EQ(copy.m_rcBounds.maxY, 2);
    EXPECT_EQ(copy.m_nCornerMark[0], 0) << "marks stay the copy's own";
    EXPECT_EQ(copy.m_nFlags, 1);
    ASSERT_EQ(copy.m_vertices.size(), 2u);
    EXPECT_EQ(copy.m_vertices[0].x, 5);
    EXPECT_EQ(copy.m_vertices[0].y, -2);
    EXPECT_EQ(copy.m_vertices[0].bulge, 0.5);
    EXPECT_EQ(copy.m_vertices[0].nNodeMark, 0);

    CLineObject line;
    line.m_ptStart = {1, 1};
    line.m_ptEnd = {2, 3};
    CLineObject lineCopy;
    lineCopy.CopyShape(line, {5, -2});
    EXPECT_EQ(lineCopy.m_ptEnd.x, 7);
    EXPECT_EQ(lineCopy.m_ptEnd.y, 1);

    CRectObject rect;
    rect.m_ptCorner = Box(0, 0, 1, 1);
    CRectObject rectCopy;
    rectCopy.CopyShape(rect, {5, -2});
    EXPECT_EQ(rectCopy.m_ptCorner[2].x, 6);
    EXPECT_EQ(rectCopy.m_ptCorner[2].y, -1);
    // CopyShape accepts a drawing object of another type at compile time, so the mismatch is only
    // found at run time.
    EXPECT_THROW(rectCopy.CopyShape(line, {0, 0}), std::bad_cast) << "a shape copies from its own type";
}

// Index 256 takes both number and colour from the layer: on layer 0 the object ends with 5 and
// 0xABCDEF. Indices 1 and 255 keep their number and set the pen through AciToRgb. 0 and 300 have
// no table colour and leave the pen at 0x010101.
TEST(DrawObject, ResolveColorTakesTheLayerOrTheIndexTable) {
    CLayerList layers;
    CLayer layer;
    layer.m_strName = "0";
    layer.m_nColorIndex = 5;
    layer.m_crColor = 0xABCDEF;
    layers.AddTail(layer);
    const struct {
        int32_t nColorIndex;
        int32_t nLayerIndex;
        int32_t nExpectedIndex;
        uint32_t crExpected;
    } cases[] = {
        {256, 0, 5, 0xABCDEF},    {256, 1, 256, 0x010101}, // no such layer: unchanged
        {256, -1, 256, 0x010101}, {1, 0, 1, AciToRgb(1)},  {255, 0, 255, AciToRgb(255)},
        {0, 0, 0, 0x010101},      {300, 0, 300, 0x010101},
    };
    for (const auto& c : cases) {
        CLineObject o;
        o.m_nColorIndex = c.nColorIndex;
        o.m_nLayerIndex = c.nLayerIndex;
        o.m_crPen = 0x010101;
        o.ResolveColor(layers);
        EXPECT_EQ(o.m_nColorIndex, c.nExpectedIndex) << c.nColorIndex << " on layer " << c.nLayerIndex;
        EXPECT_EQ(o.m_crPen, c.crExpected) << c.nColorIndex << " on layer " << c.nLayerIndex;
    }
}

TEST(DrawObject, FindLayerIndexMatchesTheName) {
    CLayerList layers;
    for (const char* psz : {"0", "Cut", "cut"}) {
        CLayer layer;
        layer.m_strName = psz;
        layers.AddTail(layer);
    }
    CLineObject o;
    o.m_strLayer = "cut";
    o.m_bOutput = true;
    o.FindLayerIndex(layers);
    // Names are compared with case, so "cut" skips the "Cut" at index 1.
    EXPECT_EQ(o.m_nLayerIndex, 2);
    EXPECT_FALSE(o.m_bOutput);
    // Without a match both fields keep their old values: the index 2 is left over from the search
    // before and does not mean the layer exists.
    o.m_strLayer = "Missing";
    o.m_bOutput = true;
    o.FindLayerIndex(layers);
    EXPECT_EQ(o.m_nLayerIndex, 2);
    EXPECT_TRUE(o.m_bOutput);
}

// The edge from frame corner 0 to corner 1 points at 30 degrees. 30.5 is half a degree off and is
// pulled to 30, while 30.05 is close enough to be kept. So is -149.95, being 0.05 from the
// opposite direction, -150. A rotation of exactly 0 also stays, although the edge is 30 degrees
// away.
TEST(DrawObject, RotationSnapsToTheFirstFrameEdge) {
    const double c30 = std::cos(30.0 * std::numbers::pi / 180.0);
    const double s30 = std::sin(30.0 * std::numbers::pi / 180.0);
    const struct {
        double dRotation;
        CPointD ptCorner1;
        bool bChanged;
        double dExpected;
    } cases[] = {
        {30.05, {c30, s30}, false, 30.05},     {30.5, {c30, s30}, true, 30.0},
        {-149.95, {c30, s30}, false, -149.95}, // along the edge the other way round
        {0.0, {c30, s30}, false, 0.0},         {12.0, {0.0, 0.0}, false, 12.0}, // no edge to follow
    };
    for (const auto& c : cases) {
        CRectObject o;
        o.m_dRotation = c.dRotation;
        o.m_ptFrame[1] = c.ptCorner1;
        EXPECT_EQ(o.UpdateRotationFromFrame(), c.bChanged) << c.dRotation;
        EXPECT_DOUBLE_EQ(o.m_dRotation, c.dExpected);
    }
}

TEST(DrawObject, IntersectsRectTakesEitherCornerOrder) {
    CRectObject o;
    o.m_ptCorner = Box(1, 1, 5, 5);
    o.RecalcBounds();
    EXPECT_TRUE(o.IntersectsRect(0, 0, 6, 6, 0, 0));
    EXPECT_TRUE(o.IntersectsRect(6, 6, 0, 0, 0, 0)) << "right to left, top to bottom";
    // The whole object has to lie inside the rectangle: its left edge at 1 is outside a range that
    // starts at 2, so overlapping is not enough.
    EXPECT_FALSE(o.IntersectsRect(2, 0, 6, 6, 0, 0));
    // The object sticks out by 0.2 on each side, and 0.25 is allowed.
    EXPECT_TRUE(o.IntersectsRect(1.2, 1.2, 4.8, 4.8, 0.25, 0.25)) << "out by less than the tolerance";
    o.m_bDeleted = true;
    EXPECT_FALSE(o.IntersectsRect(0, 0, 6, 6, 0, 0));
}

TEST(DrawObject, FrameHitGrowsTheFrameByTheTolerance) {
    const std::array<CPointD, 4> square = Box(0, 0, 10, 10);
    // The same square wound the other way. If growing depended on the winding, this frame would
    // shrink and (10.5, 5) would miss.
    const std::array<CPointD, 4> clockwise = {square[0], square[3], square[2], square[1]};
    // A diamond: the square turned by 45 degrees about (5, 5).
    const double d = 5.0 * std::sqrt(2.0);
    const std::array<CPointD, 4> diamond = {CPointD{5, 5 - d}, CPointD{5 + d, 5}, CPointD{5, 5 + d},
                                            CPointD{5 - d, 5}};
    // Corners 1 and 2 coincide, as do 3 and 0, so there is no area to grow. The reach is smaller
    // here: 0.6 already misses, though a full frame moves its edges out by about 0.707.
    const std::array<CPointD, 4> segment = {CPointD{0, 0}, CPointD{10, 0}, CPointD{10, 0}, CPointD{0, 0}};
    // The point (9.5, 9.5) is inside the diamond's upright bounding box but about 1.36 from its
    // nearest edge, so comparing bounds alone would wrongly report a hit.
    const struct {
        const char* pszName;
        std::array<CPointD, 4> corners;
        CPointD pt;
        bool bHit;
    } cases[] = {
        {"inside", square, {5, 5}, true},
        {"on a corner", square, {10, 10}, true},
        {"within the tolerance", square, {10.5, 5}, true},
        {"beyond the tolerance", square, {10.8, 5}, false},
        // Edges move out by sqrt(0.5^2 + 0.5^2), corners along their bisector.
        {"grown corner", square, {10.49, 10.49}, true},
        {"clockwise frame", clockwise, {10.5, 5}, true},
        {"turned frame", diamond, {5 + d + 0.6, 5}, true},
        {"turned frame, outside", diamond, {9.5, 9.5}, false},
        {"collapsed to a segment", segment, {5, 0.4}, true},
        {"collapsed, beyond", segment, {5, 0.6}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDrawObject::HitFrame(c.pt, 0.5, 0.5, c.corners), c.bHit) << c.pszName;
}

// The pen and brush that BeginDraw sets, as the recording context saw them.
struct CDrawSetUp {
    CPen pen;
    CBrush brush;
    CDeviceContext::RasterOp rop;
};

// The scale is set first because the pen width depends on it. The selection is copied out before
// EndDraw, which puts the context's previous pen, brush and raster mode back and clears the
// object's pen half width. Each caller gets that restoring checked as well.
CDrawSetUp SetUpOf(CDrawObject& o, double dScale, bool bPath) {
    CDrawPage page;
    page.m_dScale = dScale;
    CRecordingDC dc;
    o.BeginDraw(dc, page, bPath);
    const CDrawSetUp setUp{dc.GetPen(), dc.GetBrush(), dc.GetRasterOp()};
    o.EndDraw(dc, page, bPath);
    EXPECT_EQ(dc.GetPen(), CPen{});
    EXPECT_EQ(dc.GetBrush(), CBrush{});
    EXPECT_EQ(dc.GetRasterOp(), CDeviceContext::RasterOp::copyPen);
    EXPECT_EQ(o.m_nPenHalfWidth, 0);
    return setUp;
}

// Solid pens follow width * scale * 100, so 25 at 0.004 gives 10, and a result of 0 is raised to
// 1. Dotted and dashed pens stay 1 wide even for an object width of 10.
TEST(DrawObject, PenFollowsStyleWidthAndScale) {
    const struct {
        int32_t nStyle;
        int32_t nWidth;
        double dScale;
        CPen::Style style;
        int32_t nPenWidth;
    } cases[] = {
        {CDrawObject::lsSolid, 1, 0.01, CPen::Style::solid, 1},
        {CDrawObject::lsSolid, 10, 0.01, CPen::Style::solid, 10},
        {CDrawObject::lsSolid, 0, 0.01, CPen::Style::solid, 1},
        {CDrawObject::lsSolid, 25, 0.004, CPen::Style::solid, 10},
        {CDrawObject::lsDot, 10, 0.01, CPen::Style::dot, 1},
        {CDrawObject::lsDash, 10, 0.01, CPen::Style::dash, 1},
        {CDrawObject::lsDashDot, 10, 0.01, CPen::Style::dashDot, 1},
        {CDrawObject::lsDashDotDot, 10, 0.01, CPen::Style::dashDotDot, 1},
        {CDrawObject::lsNull, 10, 0.01, CPen::Style::null, 1},
        {9, 10, 0.01, CPen::Style::solid, 10}, // not a style: drawn solid
        {-1, 10, 0.01, CPen::Style::solid, 10},
    };
    for (const auto& c : cases) {
        CLineObject o;
        o.m_nLineStyle = c.nStyle;
        o.m_nLineWidth = c.nWidth;
        o.m_crPen = 0x00FF00;
        const CDrawSetUp setUp = SetUpOf(o, c.dScale, false);
        EXPECT_EQ(setUp.pen, (CPen{c.style, c.nPenWidth, 0x00FF00})) << c.nStyle << " " << c.nWidth;
        EXPECT_EQ(setUp.brush, CBrush::Null());
    }
}

TEST(DrawObject, BrushFollowsTheFillModeInAPath) {
    CRectObject o;
    o.m_crFill = 0x123456;
    o.m_nFillMode = CDrawObject::fmSolid;
    EXPECT_EQ(SetUpOf(o, 0.01, true).brush, CBrush::Solid(0x123456));
    EXPECT_EQ(SetUpOf(o, 0.01, false).brush, CBrush::Null()) << "no path, no fill";
    // Gradient bands are painted separately inside the path, so a brush selected here would cover
    // them at the final stroke.
    o.m_nFillMode = CDrawObject::fmGradient;
    EXPECT_EQ(SetUpOf(o, 0.01, true).brush, CBrush::Null());
}

// Selection overrides the object's own pen and fill colours. With notXorPen, drawing the same
// shape a second time restores the pixels beneath it.
TEST(DrawObject, SelectedObjectDrawsInverted) {
    CRectObject o;
    o.m_bSelected = true;
    o.m_nFillMode = CDrawObject::fmSolid;
    const CDrawSetUp setUp = SetUpOf(o, 0.01, true);
    EXPECT_EQ(setUp.pen, CPen::Solid(0, 0xFF0000));
    EXPECT_EQ(setUp.brush, CBrush::Solid(0));
    EXPECT_EQ(setUp.rop, CDeviceContext::RasterOp::notXorPen);
}

} // namespace
