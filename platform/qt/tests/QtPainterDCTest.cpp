/*
 * Draws with the painter context into small images and checks single pixels, which pins down the
 * exact edges of figures, clips, bitmaps and raster ops. Most tests draw in an inner block, so
 * that the context is gone before the image is read, and then probe the first pixel inside and the
 * first one outside an edge. Pen, brush, raster op, clip and transform are state of the context
 * and have to be set before the figure they apply to. The raster op tests run shared figures over
 * a varied ground, so that drawing twice can be compared with the original.
 */
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
constexpr uint32_t kBlue = 0xFF0000; // 0x00BBGGRR
// QRgb holds red in the high colour byte and a full alpha on top, the reverse order of the
// context's colours above: kRed 0x0000FF comes out as kQRed 0xFFFF0000.
constexpr QRgb kQWhite = 0xFFFFFFFF;
constexpr QRgb kQBlack = 0xFF000000;
constexpr QRgb kQRed = 0xFFFF0000;
constexpr QRgb kQBlue = 0xFF0000FF;

QImage WhiteImage(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    image.fill(Qt::white);
    return image;
}

// The columns of row y that are not white.
std::vector<int> InkedColumns(const QImage& image, int y) {
    std::vector<int> xs;
    for (int x = 0; x < image.width(); ++x) {
        // Exact comparison: even a faint tint from a smoothed edge would count as ink.
        if (image.pixel(x, y) != kQWhite) {
            xs.push_back(x);
        }
    }
    return xs;
}

TEST(QtPainterDC, LinesLeaveOutTheirLastPoint) {
    QImage image = WhiteImage(20, 10);
    {
        CQtPainterDC dc(image);
        dc.MoveTo(2, 1);
        dc.LineTo(9, 1);
        // The corner (6, 4) ends the first segment but starts the second, so it is painted; only
        // (6, 8) is left out.
        const std::array<CDevicePoint, 3> pts{CDevicePoint{2, 4}, CDevicePoint{6, 4}, CDevicePoint{6, 8}};
        ASSERT_TRUE(dc.Polyline(pts));
        // The position is still the end of the LineTo above.
        EXPECT_EQ(dc.GetCurrentPosition(), (CDevicePoint{9, 1})) << "a polyline keeps the position";
    }
    EXPECT_EQ(InkedColumns(image, 1), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(image.pixel(2, 1), kQBlack);
    EXPECT_EQ(InkedColumns(image, 4), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(InkedColumns(image, 7), (std::vector<int>{6}));
    EXPECT_EQ(InkedColumns(image, 8), (std::vector<int>{})) << "the polyline's last point";
}

TEST(QtPainterDC, RectangleStaysInsideItsBox) {
    QImage image = WhiteImage(30, 12);
    {
        CQtPainterDC dc(image);
        dc.SetBrush(CBrush::Solid(kRed));
        // No pen is set, so the outline comes in the context's initial black. The right and bottom
        // edges of the box are exclusive.
        dc.Rectangle({2, 2, 10, 8});
        dc.SetPen(CPen::Null());
        dc.Rectangle({14, 2, 22, 8});
    }
    // Outlined: pen on columns 2 and 9 and rows 2 and 7, brush inside, nothing on column 10 or row 8.
    EXPECT_EQ(InkedColumns(image, 2), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(image.pixel(9, 5), kQBlack);
    EXPECT_EQ(image.pixel(5, 7), kQBlack);
    EXPECT_EQ(image.pixel(3, 3), kQRed);
    EXPECT_EQ(image.pixel(8, 6), kQRed);
    EXPECT_EQ(image.pixel(10, 5), kQWhite);
    EXPECT_EQ(image.pixel(5, 8), kQWhite);
    // With a null pen the fill stops one short of the right and bottom edges.
    EXPECT_EQ(image.pixel(14, 2), kQRed);
    EXPECT_EQ(image.pixel(20, 6), kQRed);
    EXPECT_EQ(image.pixel(21, 5), kQWhite);
    EXPECT_EQ(image.pixel(16, 7), kQWhite);
}

TEST(QtPainterDC, EllipseAndArcStayInsideTheirBox) {
    QImage image = WhiteImage(50, 30);
    {
        CQtPainterDC dc(image);
        dc.SetBrush(CBrush::Solid(kRed));
        // A box of 21 has a middle pixel, 10, so the curve touches the sides exactly at columns 0
        // and 20 and at row 20.
        dc.Ellipse({0, 0, 21, 21});
        // Counter-clockwise from the right end to the left end: the upper half.
        dc.Arc({25, 0, 46, 21}, {50, 10}, {0, 10});
    }
    EXPECT_EQ(image.pixel(10, 10), kQRed);
    EXPECT_EQ(image.pixel(0, 10), kQBlack);
    EXPECT_EQ(image.pixel(20, 10), kQBlack);
    EXPECT_EQ(image.pixel(10, 20), kQBlack);
    EXPECT_EQ(image.pixel(21, 10), kQWhite);
    EXPECT_EQ(image.pixel(10, 21), kQWhite);
    EXPECT_EQ(image.pixel(1, 1), kQWhite) << "outside the curve";

    EXPECT_EQ(image.pixel(35, 0), kQBlack) << "top of the arc";
    // The 10 is the lowest point of the ellipse; the arc's columns 25 to 45 add nothing in this
    // row.
    EXPECT_EQ(InkedColumns(image, 20), (std::vector<int>{10})) << "no lower half";
    EXPECT_EQ(image.pixel(35, 10), kQWhite) << "an arc is not filled";
}

TEST(QtPainterDC, FilledPathKeepsToTheClip) {
    QImage image = WhiteImage(40, 40);
    {
        CQtPainterDC dc(image);
        dc.IntersectClipRect({10, 10, 30, 30});
        dc.SetBrush(CBrush::Solid(kBlue));
        // Until EndPath the calls add to the path instead of painting, so the pen leaves no black
        // in the image.
        dc.BeginPath();
        dc.MoveTo(0, 0);
        dc.LineTo(40, 0);
        dc.LineTo(40, 40); // left open: the fill closes it
        dc.EndPath();
        // The bounds are those of the path itself; the narrower clip does not cut them.
        EXPECT_EQ(dc.GetPathBounds(), (CDeviceRect{0, 0, 40, 40}));
        ASSERT_TRUE(dc.FillPath());
    }
    // The triangle holds the points whose column is greater than their row: (25, 12) is in, (12,
    // 25) is out.
    EXPECT_EQ(image.pixel(25, 12), kQBlue) << "inside the triangle and the clip";
    EXPECT_EQ(image.pixel(29, 10), kQBlue);
    EXPECT_EQ(image.pixel(30, 12), kQWhite) << "the clip's right edge lies outside";
    EXPECT_EQ(image.pixel(35, 5), kQWhite) << "inside the triangle, outside the clip";
    EXPECT_EQ(image.pixel(12, 25), kQWhite) << "inside the clip, outside the triangle";
}

TEST(QtPainterDC, ClipPathNarrowsAndRestoreWidensAgain) {
    QImage image = WhiteImage(40, 20);
    {
        CQtPainterDC dc(image);
        dc.SetPen(CPen::Null());
        dc.SetBrush(CBrush::Solid(kRed));
        dc.BeginPath();
        dc.Ellipse({0, 0, 20, 20});
        dc.EndPath();
        // The save happens while the finished path is still there and before the clip is set, so
        // the restore can undo both.
        ASSERT_EQ(dc.SaveDC(), 1);
        ASSERT_TRUE(dc.SelectClipPath());
        // With the null pen the fill stops one short, so 41 by 21 is what it takes to cover all 40
        // by 20 pixels. Only the clip holds the red back.
        dc.Rectangle({0, 0, 41, 21});
        ASSERT_TRUE(dc.RestoreDC(-1));
        // The restore brought back the path that the clip had used up, and no clip.
        dc.SetBrush(CBrush::Solid(kBlue));
        // Blue over the red ellipse shows that the path is back. Under the null pen there is no
        // outline to cover its edge.
        ASSERT_TRUE(dc.StrokeAndFillPath());
        dc.Rectangle({30, 0, 41, 21});
    }
    EXPECT_EQ(image.pixel(10, 10), kQBlue);
    EXPECT_EQ(image.pixel(1, 1), kQWhite) << "outside the ellipse, inside the first rectangle";
    EXPECT_EQ(image.pixel(25, 10), kQWhite);
    EXPECT_EQ(image.pixel(35, 10), kQBlue) << "no clip after the restore";
}

TEST(QtPainterDC, WorldTransformMapsFiguresAndPathBounds) {
    QImage image = WhiteImage(40, 40);
    {
        CQtPainterDC dc(image);
        // The last two values are the shift: the line from (0, 0) to (5, 0) lands in row 10,
        // columns 20 to 24.
        ASSERT_TRUE(dc.SetWorldTransform({1.0, 0.0, 0.0, 1.0, 20.0, 10.0}));
        dc.MoveTo(0, 0);
        dc.LineTo(5, 0);
        dc.BeginPath();
        dc.Rectangle({0, 0, 4, 4});
        dc.EndPath();
        // Bounds come in device coordinates. The outline of a box of 4 runs through pixels 0 to 3,
        // hence 20 to 23 and 10 to 13.
        EXPECT_EQ(dc.GetPathBounds(), (CDeviceRect{20, 10, 23, 13}));
        // A matrix of zeros squeezes everything into one point and cannot be inverted; it is
        // refused.
        EXPECT_FALSE(dc.SetWorldTransform({0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
        // After the reset, coordinates are device pixels again, as row 30 shows.
        dc.ResetWorldTransform();
        dc.MoveTo(0, 30);
        dc.LineTo(3, 30);
    }
    EXPECT_EQ(InkedColumns(image, 10), (std::vector<int>{20, 21, 22, 23, 24}));
    EXPECT_EQ(InkedColumns(image, 30), (std::vector<int>{0, 1, 2}));
}

// The rows of column x that are not white.
int InkedRows(const QImage& image, int x) {
    int nRows = 0;
    for (int y = 0; y < image.height(); ++y)
        nRows += image.pixel(x, y) != kQWhite;
    return nRows;
}

TEST(QtPainterDC, WidePensKeepTheirDeviceWidthUnderAScaledTransform) {
    for (const double dScale : {0.25, 1.0, 4.0}) {
        SCOPED_TRACE(dScale);
        QImage image = WhiteImage(40, 40);
        {
            CQtPainterDC dc(image);
            ASSERT_TRUE(dc.SetWorldTransform({dScale, 0.0, 0.0, dScale, 0.0, 0.0}));
            // If the transform scaled the pen, the width of 5 would come out as 1.25 at scale 0.25
            // and as 20 at scale 4.
            dc.SetPen(CPen::Solid(5, kBlack));
            // Across the image at device row 20.
            dc.MoveTo(0, static_cast<int32_t>(20 / dScale));
            // Dividing by the scale cancels the transform: at 0.25 the line runs in row 80, at 4
            // in row 5, and both map to device row 20.
            dc.LineTo(static_cast<int32_t>(40 / dScale), static_cast<int32_t>(20 / dScale));
        }
        EXPECT_EQ(InkedRows(image, 20), 5);
    }
}

TEST(QtPainterDC, StyledPensLeaveGaps) {
    QImage image = WhiteImage(40, 3);
    {
        CQtPainterDC dc(image);
        dc.SetPen({CPen::Style::dash, 1, kBlack});
        dc.MoveTo(0, 1);
        dc.LineTo(40, 1);
    }
    const std::vector<int> inked = InkedColumns(image, 1);
    std::vector<int> expected;
    for (int x = 0; x < 40; ++x) {
        // The dash repeats every 24 pixels, 18 inked and 6 blank: columns 0 to 17 and 24 to 39 are
        // inked, 18 to 23 are not.
        if (x % 24 < 18) {
            expected.push_back(x);
        }
    }
    EXPECT_EQ(inked, expected);
}

TEST(QtPainterDC, StretchesBitmapsByNearestPixelAsAPlainCopy) {
    // Two by two pixels, rows top-down: red, blue / black, white; the fourth byte is not alpha.
    const std::array<uint8_t, 16> bits{0, 0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0};
    // A row takes 8 bytes, two pixels of four bytes each.
    const CDeviceBitmap bitmap{2, 2, CDeviceBitmap::Format::bgrx32, 8, bits.data()};
    const std::array<uint8_t, 8> bits24{0, 0, 255, 255, 0, 0, 0, 0}; // red, blue, 2 padding bytes
    // Two pixels of three bytes make 6; the row is padded to 8, so the stride cannot be worked out
    // from the width alone.
    const CDeviceBitmap bitmap24{2, 1, CDeviceBitmap::Format::bgr24, 8, bits24.data()};
    QImage image = WhiteImage(40, 30);
    {
        CQtPainterDC dc(image);
        // Set so that the check after the copies can tell whether StretchBitmap leaves the
        // caller's raster op in force.
        dc.SetRasterOp(CDeviceContext::RasterOp::notXorPen);
        ASSERT_TRUE(dc.StretchBitmap(bitmap, {0, 0, 2, 2}, {0, 0, 20, 20}));
        // Takes just the second pixel, so the source offset has to be honoured in the three-byte
        // format too.
        ASSERT_TRUE(dc.StretchBitmap(bitmap24, {1, 0, 2, 1}, {30, 0, 35, 5}));
        // The source reaches column 3 of a bitmap two wide and is refused.
        EXPECT_FALSE(dc.StretchBitmap(bitmap, {1, 1, 3, 2}, {0, 0, 20, 20}));
        EXPECT_EQ(dc.GetRasterOp(), CDeviceContext::RasterOp::notXorPen);
    }
    EXPECT_EQ(image.pixel(0, 0), kQRed);
    EXPECT_EQ(image.pixel(9, 9), kQRed);
    // Each source pixel covers 10 by 10, so the colour changes between columns 9 and 10 with no
    // blend.
    EXPECT_EQ(image.pixel(10, 9), kQBlue);
    EXPECT_EQ(image.pixel(9, 10), kQBlack);
    EXPECT_EQ(image.pixel(19, 19), kQWhite);
    EXPECT_EQ(image.pixel(20, 5), kQWhite);
    EXPECT_EQ(qAlpha(image.pixel(19, 0)), 255);
    EXPECT_EQ(image.pixel(32, 2), kQBlue);
    EXPECT_EQ(image.pixel(35, 2), kQWhite);
}

TEST(QtPainterDC, StretchesIndexedBottomUpBitmapsInvertedAndMirrored) {
    // 1-bit, 3 x 2, bottom-up: the bottom row (first in memory) is black, white, white; the top row
    // white, white, black. Entry 0 black, entry 1 white.
    const std::array<uint8_t, 8> mono{0x60, 0, 0, 0, 0xC0, 0, 0, 0};
    const std::array<uint8_t, 8> monoTable{0, 0, 0, 0, 255, 255, 255, 0};
    // Each row takes 4 bytes although it holds only three bits. The last value marks the rows as
    // stored bottom-up.
    CDeviceBitmap bitmap1{3, 2, CDeviceBitmap::Format::mono1, 4, mono.data(), monoTable.data(), 2, true};
    // 8-bit, 2 x 1, top-down, indexes 1 and 7 into a table of two entries: 7 reads black.
    const std::array<uint8_t, 4> indexed{1, 7, 0, 0};
    const std::array<uint8_t, 8> table{0, 0, 0, 0, 0, 0, 255, 0}; // black, red
    CDeviceBitmap bitmap8{2, 1, CDeviceBitmap::Format::indexed8, 4, indexed.data(), table.data(), 2, false};

    // One stretch of a whole bitmap, with the points to look at afterwards. The bitmap is held by
    // pointer, so a later change to it would show in the case as well.
    struct Case {
        const char* name;
        const CDeviceBitmap* bitmap;
        // A left edge greater than the right one mirrors: with {30, 0, 0, 20} the first source
        // column lands in columns 20 to 29.
        CDeviceRect dest;
        CDeviceContext::SourceOp op;
        std::vector<std::pair<QPoint, QRgb>> probes;
    };
    const std::vector<Case> cases{
        {"mono bottom-up",
         &bitmap1,
         {0, 0, 30, 20},
         CDeviceContext::SourceOp::copy,
         {{{5, 5}, kQWhite}, {{25, 5}, kQBlack}, {{5, 15}, kQBlack}, {{25, 15}, kQWhite}}},
        {"mono mirrored",
         &bitmap1,
         {30, 0, 0, 20},
         CDeviceContext::SourceOp::copy,
         {{{5, 5}, kQBlack}, {{25, 5}, kQWhite}, {{5, 15}, kQWhite}}},
        {"mono inverted",
         &bitmap1,
         {0, 0, 30, 20},
         CDeviceContext::SourceOp::invertedCopy,
         {{{5, 5}, kQBlack}, {{25, 5}, kQWhite}}},
        {"indexed short table",
         &bitmap8,
         {0, 0, 20, 10},
         CDeviceContext::SourceOp::copy,
         {{{5, 5}, kQRed}, {{15, 5}, kQBlack}}},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage(40, 30);
        {
            CQtPainterDC dc(image);
            ASSERT_TRUE(
                dc.StretchBitmap(*c.bitmap, {0, 0, c.bitmap->m_nWidth, c.bitmap->m_nHeight}, c.dest, c.op))
                << c.name;
        }
        // The probes sit in the middle of the 10 by 10 blocks, away from their borders.
        for (const auto& [point, colour] : c.probes)
            EXPECT_EQ(image.pixel(point), colour) << c.name << " at " << point.x() << "," << point.y();
    }
    // Only after the loop, because a case above points to this very bitmap and needs its table.
    bitmap8.m_nColorCount = 0;
    QImage image = WhiteImage(4, 4);
    CQtPainterDC dc(image);
    EXPECT_FALSE(dc.StretchBitmap(bitmap8, {0, 0, 2, 1}, {0, 0, 4, 4})) << "indexed without a table";
}

TEST(QtPainterDC, RefusesImagesWithoutRasterOperations) {
    QImage rgb888(4, 4, QImage::Format_RGB888);
    EXPECT_THROW(CQtPainterDC{rgb888}, std::invalid_argument);
    // A default-constructed QImage is null and gives the painter nothing to draw on.
    QImage null;
    EXPECT_THROW(CQtPainterDC(null, CDeviceCaps::Technology::image), std::invalid_argument);

    QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
    // 11811 dots per metre times 0.0254 is 299.9994 per inch, so the resolution has to be rounded;
    // cutting it off would report 299.
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(11811);
    const CQtPainterDC dc(image);
    EXPECT_EQ(dc.GetDeviceCaps(), (CDeviceCaps{CDeviceCaps::Technology::image, 300, 300, 64, 32}));
}

// An image with varied pixels, so that an operation that only looks right on white fails.
QImage Pattern(QImage::Format format) {
    QImage image(32, 32, format);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Each channel varies in its own way: (31, 31) gets 248, 248 and 961 % 256 = 193. All
            // pixels are opaque.
            image.setPixel(x, y, qRgb(x * 8, y * 8, (x * y) % 256));
        }
    }
    return image;
}

struct CRopFigure {
    const char* name;
    std::function<void(CDeviceContext&)> draw;
};

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<CRopFigure>& RopFigures() {
    static const std::vector<CRopFigure> figures{
        {"lines",
         [](CDeviceContext& dc) {
             dc.MoveTo(1, 1);
             // The first line leaves out its end (30, 20) and the second starts there, so the
             // joint is painted once. Painting it twice would cancel it under xor.
             dc.LineTo(30, 20);
             dc.LineTo(3, 28);
         }},
        {"polygon",
         [](CDeviceContext& dc) {
             const std::array<CDevicePoint, 4> pts{CDevicePoint{2, 2}, CDevicePoint{28, 5},
                                                   CDevicePoint{20, 29}, CDevicePoint{4, 18}};
             // Replaces the pen from DrawWithRop, so that the fill alone is tested.
             dc.SetPen(CPen::Null());
             dc.Polygon(pts);
         }},
        {"path",
         [](CDeviceContext& dc) {
             dc.BeginPath();
             dc.Ellipse({3, 3, 29, 25});
             dc.EndPath();
             dc.FillPath();
         }},
        {"square handle",
         [](CDeviceContext& dc) {
             const std::array<CDevicePoint, 5> pts{CDevicePoint{10, 10}, CDevicePoint{16, 10},
                                                   CDevicePoint{16, 16}, CDevicePoint{10, 16},
                                                   CDevicePoint{10, 10}};
             // The first point is repeated to close the square: it is painted as a start and left
             // out as the end.
             dc.Polyline(pts);
         }},
    };
    return figures;
}

void DrawWithRop(QImage& image, CDeviceContext::RasterOp rop, const CRopFigure& figure) {
    CQtPainterDC dc(image);
    dc.SetRasterOp(rop);
    // Pen and brush are set before the figure is drawn, so a figure may put its own in their
    // place.
    dc.SetPen(CPen::Solid(0, kBlue));
    dc.SetBrush(CBrush::Solid(0x40A0C0));
    figure.draw(dc);
}

TEST(QtPainterDC, XorModesDrawnTwiceRestoreThePixels) {
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        // The first two mix in the pen or brush colour, while notDest just inverts what is there;
        // all three undo themselves.
        for (const auto rop : {CDeviceContext::RasterOp::notXorPen, CDeviceContext::RasterOp::xorPen,
                               CDeviceContext::RasterOp::notDest}) {
            for (const CRopFigure& figure : RopFigures()) {
                SCOPED_TRACE(std::string(figure.name) + " format " + std::to_string(format) + " rop " +
                             std::to_string(static_cast<int>(rop)));
                const QImage original = Pattern(format);
                // The copy shares its pixels until the painter writes to it, which detaches it and
                // leaves the original as it was.
                QImage image = original;
                DrawWithRop(image, rop, figure);
                // Without this check a figure that painted nothing at all would pass the next one.
                EXPECT_NE(image, original) << "drawn once";
                DrawWithRop(image, rop, figure);
                EXPECT_EQ(image, original) << "drawn twice";
            }
        }
    }
}

TEST(QtPainterDC, RasterOpsCombineWithTheScreenAsTheirNamesSay) {
    // Three different channel values, so that a mixed-up channel order shows. In blue, 0x1E xor
    // 0xFF is 0xE1, and inverting that gives 0x1E back; where the pen has 0, xor keeps the screen
    // and notXor inverts it.
    const QRgb screen = qRgb(0x0A, 0xC8, 0x1E);
    struct CCase {
        CDeviceContext::RasterOp rop;
        QRgb expected;
    };
    // The pen is blue (0, 0, 0xFF).
    for (const CCase& c : {CCase{CDeviceContext::RasterOp::copyPen, qRgb(0, 0, 0xFF)},
                           CCase{CDeviceContext::RasterOp::xorPen, qRgb(0x0A, 0xC8, 0xE1)},
                           CCase{CDeviceContext::RasterOp::notXorPen, qRgb(0xF5, 0x37, 0x1E)},
                           CCase{CDeviceContext::RasterOp::notDest, qRgb(0xF5, 0x37, 0xE1)}}) {
        QImage image(4, 1, QImage::Format_RGB32);
        image.fill(screen);
        {
            CQtPainterDC dc(image);
            dc.SetPen(CPen::Solid(1, kBlue));
            dc.SetRasterOp(c.rop);
            dc.MoveTo(0, 0);
            dc.LineTo(4, 0);
        }
        EXPECT_EQ(image.pixel(1, 0), c.expected) << static_cast<int>(c.rop);
    }
}

} // namespace

TEST(QtPainterDC, PixelsLandWhereTheirPointsMapWhateverThePenAndRasterOp) {
    // The last point lies left of the image and is dropped, except where the transform brings it
    // in.
    const std::vector<CDevicePoint> points{{0, 0}, {3, 1}, {7, 5}, {11, 2}, {-1, 3}};
    struct Case {
        const char* pszState;
        std::function<void(CQtPainterDC&)> setUp;
        // As (x, y), in device pixels.
        std::vector<std::pair<int, int>> expected;
        CDevicePoint ptLine; // where a short line is drawn afterwards, clear of the pixels
    };
    const Case cases[] = {
        {"plain", [](CQtPainterDC&) {}, {{0, 0}, {3, 1}, {7, 5}, {11, 2}}, {14, 8}},
        {"scaled and moved",
         [](CQtPainterDC& dc) {
             // Mapped points are rounded down: (7, 5) gives 12.5 and 8.5 and lands on (12, 8), and
             // (-1, 3) gives 0.5 and 5.5 and lands on (0, 5).
             dc.SetWorldTransform({1.5, 0, 0, 1.5, 2, 1});
         },
         {{2, 1}, {6, 2}, {12, 8}, {18, 4}, {0, 5}},
         {14, 8}},
        {"clipped",
         [](CQtPainterDC& dc) {
             // Keeps columns 1 to 7 and rows 0 to 5, which drops (0, 0) and (11, 2).
             dc.IntersectClipRect({1, 0, 8, 6});
         },
         {{3, 1}, {7, 5}},
         {2, 4}},
        {"xor and a wide pen",
         [](CQtPainterDC& dc) {
             // Red put through xor over white would come out as cyan, and a pen of 5 would leave a
             // blob; single pure red pixels show that neither applies.
             dc.SetRasterOp(CDeviceContext::RasterOp::xorPen);
             dc.SetPen(CPen::Solid(5, kBlue));
         },
         {{0, 0}, {3, 1}, {7, 5}, {11, 2}},
         {14, 8}},
    };
    for (const Case& c : cases) {
        // One at a time and all at once set the same pixels, and nothing else.
        for (const bool bBatch : {false, true}) {
            QImage image = WhiteImage(30, 16);
            {
                CQtPainterDC dc(image);
                c.setUp(dc);
                if (bBatch) {
                    dc.SetPixels(points, kRed);
                } else {
                    for (const CDevicePoint& pt : points)
                        dc.SetPixel(pt.x, pt.y, kRed);
                }
                // The pen in force draws as before.
                dc.MoveTo(c.ptLine.x, c.ptLine.y);
                // Drawn after the pixels, so that a pen or raster op left changed by them would
                // show.
                dc.LineTo(c.ptLine.x + 2, c.ptLine.y);
            }
            // Red pixels as (y, x), row by row.
            std::vector<std::pair<int, int>> inked;
            // Going row by row yields pairs already in (y, x) order, so only the expected list has
            // to be swapped and sorted.
            for (int y = 0; y < image.height(); ++y)
                for (const int x : InkedColumns(image, y))
                    if (image.pixel(x, y) == kQRed)
                        inked.emplace_back(y, x);
            std::vector<std::pair<int, int>> expected;
            for (const auto& [x, y] : c.expected)
                expected.emplace_back(y, x);
            std::sort(expected.begin(), expected.end());
            bool bPenInk = false;
            // Anything inked that is not red must come from the line, whether black or the xor of
            // blue with white.
            for (int y = 0; y < image.height(); ++y)
                for (const int x : InkedColumns(image, y))
                    bPenInk = bPenInk || image.pixel(x, y) != kQRed;
            EXPECT_TRUE(bPenInk) << c.pszState << ": the pen draws again";
            EXPECT_EQ(inked, expected) << c.pszState << (bBatch ? ", at once" : ", one by one");
        }
    }
}
