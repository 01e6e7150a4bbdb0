// Rectangles, points and transforms at the ends of the 32-bit range on an image: nothing overflows,
// and what shows of a far rectangle is what shows of it held to a range just past the image.

#include "platform/qt/QtDeviceRect.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 60;
constexpr uint32_t kRed = 0x0000FF;
constexpr QRgb kQWhite = 0xFFFFFFFF;
constexpr QRgb kQBlack = 0xFF000000;

QImage WhiteImage() {
    TestApp(); // for the fonts
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Red where the clip lets paint through.
void FillEverything(CDeviceContext& dc) {
    dc.SetPen(CPen::Null());
    dc.SetBrush(CBrush::Solid(kRed));
    dc.Rectangle({-1, -1, kWidth + 2, kHeight + 2});
}

// Red on the left, blue on the right: which of them shows says where the stretch put its pixels.
const std::array<uint8_t, 8> kRedBlueBits{0, 0, 255, 255, 0, 0, 0, 0};
const CDeviceBitmap kRedBlue{2, 1, CDeviceBitmap::Format::bgr24, 8, kRedBlueBits.data()};

struct CRectCall {
    const char* pszName;
    std::function<void(CDeviceContext&, const CDeviceRect&)> draw;
    // Cut short, the rectangle still shows the same pixels: its figure does not bend with its box.
    bool bCuts;
    // Cut just past the image, too: the pixels do not depend on where the far edges lie.
    bool bCutsNear;
};

const std::vector<CRectCall> kRectCalls{
    {"Rectangle",
     [](CDeviceContext& dc, const CDeviceRect& r) {
         dc.SetBrush(CBrush::Solid(kRed));
         dc.Rectangle(r);
     },
     true, true},
    {"Ellipse", [](CDeviceContext& dc, const CDeviceRect& r) { dc.Ellipse(r); }, false, false},
    {"Arc",
     [](CDeviceContext& dc, const CDeviceRect& r) {
         dc.Arc(r, {0, 0}, {kWidth, kHeight});
     },
     false, false},
    {"IntersectClipRect",
     [](CDeviceContext& dc, const CDeviceRect& r) {
         dc.IntersectClipRect(r);
         FillEverything(dc);
     },
     true, true},
    {"ExcludeClipRect",
     [](CDeviceContext& dc, const CDeviceRect& r) {
         dc.ExcludeClipRect(r);
         FillEverything(dc);
     },
     true, true},
    {"SelectClipRegion",
     [](CDeviceContext& dc, const CDeviceRect& r) {
         dc.SelectClipRegion(std::span(&r, 1), CDeviceContext::ClipMode::exclusiveOr);
         FillEverything(dc);
     },
     true, true},
    {"FillRegion",
     [](CDeviceContext& dc, const CDeviceRect& r) { dc.FillRegion(std::span(&r, 1), CBrush::Solid(kRed)); },
     true, true},
    {"path of a rectangle",
     [](CDeviceContext& dc, const CDeviceRect& r) {
         dc.BeginPath();
         dc.Rectangle(r);
         ASSERT_TRUE(dc.EndPath());
         ASSERT_TRUE(dc.GetPathBounds());
         dc.SetBrush(CBrush::Solid(kRed));
         dc.StrokeAndFillPath();
     },
     true, true},
    {"clip text",
     [](CDeviceContext& dc, const CDeviceRect& r) {
         dc.SetFont({40, 0, 700, "DejaVu Sans"});
         dc.TextOut(2, 2, "WMW", &r);
         dc.TextOutWithAdvances(2, 20, "WMW", {}, &r);
     },
     true, true},
    {"StretchBitmap",
     [](CDeviceContext& dc, const CDeviceRect& r) {
         dc.StretchBitmap(kRedBlue, {0, 0, 2, 1}, r);
     },
     true, false},
    {"AlphaBlendBitmap",
     [](CDeviceContext& dc, const CDeviceRect& r) {
         dc.AlphaBlendBitmap(kRedBlue, {0, 0, 2, 1}, r, 128, false);
     },
     true, false},
};

// Each edge held to [-reach, size + reach] of its axis.
CDeviceRect HeldByHand(const CDeviceRect& rect, int32_t nReach) {
    const auto hold = [&](int32_t v, int32_t nSize) { return std::clamp(v, -nReach, nSize + nReach); };
    const bool bMirrorX = rect.right < rect.left;
    const bool bMirrorY = rect.bottom < rect.top;
    const CDeviceRect r = rect.Normalized();
    CDeviceRect held{hold(r.left, kWidth), hold(r.top, kHeight), hold(r.right, kWidth),
                     hold(r.bottom, kHeight)};
    // A mirrored blit stays mirrored.
    if (bMirrorX)
        std::swap(held.left, held.right);
    if (bMirrorY)
        std::swap(held.top, held.bottom);
    return held;
}

QImage Drawn(const CRectCall& call, const CDeviceRect& rect) {
    QImage image = WhiteImage();
    CQtPainterDC dc(image);
    call.draw(dc, rect);
    return image;
}

} // namespace

TEST(QtPainterDCFar, RectanglesAtTheEndsOfTheRangeShowWhatTheyShowHeldToTheFarReach) {
    constexpr int32_t kMin = INT32_MIN;
    constexpr int32_t kMax = INT32_MAX;
    const std::vector<std::pair<const char*, CDeviceRect>> rects{
        {"the whole range", {kMin, kMin, kMax, kMax}},
        {"the whole range mirrored", {kMax, kMax, kMin, kMin}},
        {"from the far left into the image", {kMin, 10, 60, 50}},
        {"from the far left, mirrored", {60, 10, kMin, 50}},
        {"from the image to the far right", {10, 10, kMax, 50}},
        {"from the far top to the far bottom", {10, kMin, 50, kMax}},
        {"from the far bottom, mirrored", {10, kMax, 50, 20}},
        {"one far corner to the other across the image", {kMin + 1, kMax - 1, kMax - 1, kMin + 1}},
        {"empty at the low end", {kMin, kMin, kMin, kMin}},
        {"empty at the high end", {kMax, 0, kMax, 30}},
        {"wholly far left", {kMin, 0, -(1 << 30) - 5, 30}},
    };
    for (const CRectCall& call : kRectCalls) {
        for (const auto& [pszRect, rect] : rects) {
            SCOPED_TRACE(std::string(call.pszName) + ", " + pszRect);
            const QImage far = Drawn(call, rect);
            if (call.bCuts) {
                EXPECT_EQ(far, Drawn(call, HeldByHand(rect, kFarReach)));
            }
            if (call.bCutsNear) {
                EXPECT_EQ(far, Drawn(call, HeldByHand(rect, 8)));
            }
        }
    }
}

TEST(QtPainterDCFar, FarRectanglesPaintTheirPartOnTheImage) {
    // Left of x = 60 across the rows 10 to 49: the fill and the clip show just that; the blit from
    // the far left shows its right pixel there, mirrored its left one.
    const CDeviceRect fromFarLeft{INT32_MIN, 10, 60, 50};
    const auto expectPart = [&](const QImage& image, QRgb inside) {
        for (const QPoint at : {QPoint(0, 10), QPoint(59, 10), QPoint(0, 49), QPoint(59, 49), QPoint(30, 30)})
            EXPECT_EQ(image.pixel(at), inside) << at.x() << "," << at.y();
        for (const QPoint at : {QPoint(60, 30), QPoint(30, 9), QPoint(30, 50)})
            EXPECT_EQ(image.pixel(at), kQWhite) << at.x() << "," << at.y();
    };
    {
        SCOPED_TRACE("clip");
        QImage image = WhiteImage();
        CQtPainterDC dc(image);
        dc.IntersectClipRect(fromFarLeft);
        FillEverything(dc);
        expectPart(image, qRgb(255, 0, 0));
    }
    {
        SCOPED_TRACE("blit");
        QImage image = WhiteImage();
        CQtPainterDC dc(image);
        ASSERT_TRUE(dc.StretchBitmap(kRedBlue, {0, 0, 2, 1}, fromFarLeft));
        expectPart(image, qRgb(0, 0, 255));
    }
    {
        SCOPED_TRACE("mirrored blit");
        QImage image = WhiteImage();
        CQtPainterDC dc(image);
        ASSERT_TRUE(dc.StretchBitmap(kRedBlue, {0, 0, 2, 1}, {60, 10, INT32_MIN, 50}));
        expectPart(image, qRgb(255, 0, 0));
    }
}

TEST(QtPainterDCFar, FiguresThroughFarPointsDrawTheirPartOnTheImage) {
    constexpr int32_t kMin = INT32_MIN;
    constexpr int32_t kMax = INT32_MAX;
    QImage image = WhiteImage();
    {
        CQtPainterDC dc(image);
        dc.MoveTo(kMin, 5);
        dc.LineTo(kMax, 5);
        const std::array<CDevicePoint, 2> across{CDevicePoint{kMin, 10}, CDevicePoint{kMax, 10}};
        ASSERT_TRUE(dc.Polyline(across));
        // A triangle with two far corners whose long edge runs along y = 40.
        dc.SetPen(CPen::Null());
        dc.SetBrush(CBrush::Solid(0));
        const std::array<CDevicePoint, 3> triangle{CDevicePoint{kMin, 40}, CDevicePoint{kMax, 40},
                                                   CDevicePoint{0, kMax}};
        ASSERT_TRUE(dc.Polygon(triangle));
        const std::array<CDevicePoint, 4> curve{CDevicePoint{kMin, kMin}, CDevicePoint{kMax, kMin},
                                                CDevicePoint{kMin, kMax}, CDevicePoint{kMax, kMax}};
        EXPECT_TRUE(dc.PolyBezier(curve));
        const std::array<CDevicePoint, 3> pixels{CDevicePoint{kMin, 0}, CDevicePoint{0, kMax},
                                                 CDevicePoint{kMax, kMax}};
        dc.SetPixels(pixels, 0);
        dc.SetPixel(kMin, kMin, 0);
        dc.SetBrushOrigin({kMin, kMax});
        dc.IntersectClipRect({0, 0, 10, 10});
        dc.OffsetClip(kMax, kMin);
    }
    for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(image.pixel(x, 5), kQBlack) << x;
        ASSERT_EQ(image.pixel(x, 10), kQBlack) << x;
        ASSERT_EQ(image.pixel(x, 45), kQBlack) << x;
        ASSERT_EQ(image.pixel(x, 0), kQWhite) << x << ": no far pixel lands on the image";
    }
}

TEST(QtPainterDCFar, TransformsBeyondTheDoublesAreRefused) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    QImage image = WhiteImage();
    CQtPainterDC dc(image);
    const CWorldTransform scaled{2, 0, 0, 2, 5, 5};
    ASSERT_TRUE(dc.SetWorldTransform(scaled));
    for (const CWorldTransform& xform :
         {CWorldTransform{kInf, 0, 0, 1, 0, 0}, CWorldTransform{1, 0, 0, 1, kNaN, 0},
          CWorldTransform{1, kNaN, 0, 1, 0, 0}, CWorldTransform{1e200, 0, 0, 1e200, 0, 0},
          CWorldTransform{1, 0, 0, 1, 0, -kInf}}) {
        EXPECT_FALSE(dc.SetWorldTransform(xform));
        EXPECT_EQ(dc.GetWorldTransform(), scaled);
    }
    EXPECT_TRUE(dc.SetWorldTransform({1e100, 0, 0, 1e100, 0, 0})) << "large, but within the doubles";
}

TEST(QtPainterDCFar, ATextCrushedThinAndStretchedFarIsLeftOut) {
    const auto written = [](const CWorldTransform& xform) {
        QImage image = WhiteImage();
        CQtPainterDC dc(image);
        dc.SetFont({20, 0, 400, "DejaVu Sans"});
        EXPECT_TRUE(dc.SetWorldTransform(xform));
        dc.TextOut(0, 0, "\u2588"); // a full block, inked across its cell
        dc.TextOutWithAdvances(0, 0, "\u2588", {});
        return image;
    };
    // Each glyph a fraction of a pixel across and some 50,000 pixels along.
    EXPECT_EQ(written({1, 2500, 0, 1e-3, 0, 30}), WhiteImage());
    EXPECT_NE(written({1, 0, 0, 1, 0, 30}), WhiteImage());
    EXPECT_NE(written({1000, 0, 0, 1000, -5000, -5000}), WhiteImage()) << "large, but not crushed";
}

TEST(QtPainterDCFar, AFarPathWithMoreDashesThanQtDrawsWidensAsASolidLine) {
    // A line across the image and a curve that swings far out and back, one-pixel dashes along
    // both: many more than the image could show, at a scale where Qt itself would go on dashing
    // them without end.
    QImage image = WhiteImage();
    {
        CQtPainterDC dc(image);
        ASSERT_TRUE(dc.SetWorldTransform({1.0 / 128, 0, 0, 1.0 / 128, 0, 20}));
        dc.BeginPath();
        dc.MoveTo(INT32_MIN, 0);
        dc.LineTo(INT32_MAX, 0);
        const std::array<CDevicePoint, 4> curve{
            CDevicePoint{INT32_MAX, INT32_MIN}, CDevicePoint{1 << 30, 1 << 30},
            CDevicePoint{-INT32_MAX, -(1 << 30)}, CDevicePoint{-(1 << 30), -INT32_MAX}};
        ASSERT_TRUE(dc.PolyBezier(curve));
        ASSERT_TRUE(dc.EndPath());
        dc.SetPen({CPen::Style::dash, 0, 0});
        ASSERT_TRUE(dc.WidenPath());
        dc.SetBrush(CBrush::Solid(0));
        ASSERT_TRUE(dc.FillPath());
    }
    for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(image.pixel(x, 20), kQBlack) << x;
}

TEST(QtPainterDCFar, ClipsLaidOnEachOtherUnderAShrinkingTransformKeepTheirPixels) {
    // The same clips in device pixels, given in logical units ever smaller: a region, a rectangle
    // that cuts it and a rectangle out of it.
    const auto clipped = [](double dScale) {
        QImage image = WhiteImage();
        CQtPainterDC dc(image);
        const CDeviceRect region{0, 0, 70, 50};
        dc.SelectClipRegion(std::span(&region, 1), CDeviceContext::ClipMode::replace);
        EXPECT_TRUE(dc.SetWorldTransform({dScale, 0, 0, dScale, 0, 0}));
        const auto logical = [&](int32_t v) { return static_cast<int32_t>(std::lround(v / dScale)); };
        dc.IntersectClipRect({logical(10), logical(10), logical(60), logical(40)});
        dc.ExcludeClipRect({logical(20), logical(20), logical(30), logical(30)});
        EXPECT_TRUE(dc.SetWorldTransform({}));
        FillEverything(dc);
        return image;
    };
    const QImage plain = clipped(1.0);
    EXPECT_EQ(plain.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(plain.pixel(59, 39), qRgb(255, 0, 0));
    EXPECT_EQ(plain.pixel(25, 25), kQWhite);
    EXPECT_EQ(plain.pixel(60, 39), kQWhite);
    for (const double dScale : {1e-4, 1e-7})
        EXPECT_EQ(clipped(dScale), plain) << dScale;
}
