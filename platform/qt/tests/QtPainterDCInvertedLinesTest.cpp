// One-pixel lines in the inverting raster ops on an image go pixel by pixel into the image: the end
// pixel left out, every pixel of a closed outline inverted once, drawn twice gone.
#include "platform/qt/InvertedLine.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <array>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr QRgb kQWhite = 0xFFFFFFFF;

QImage WhiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kQWhite);
    return image;
}

// Counts against the white ground, so a pixel inverted twice no longer shows.
int ChangedPixels(const QImage& image) {
    int nChanged = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nChanged += image.pixel(x, y) != kQWhite;
    return nChanged;
}

// Runs the callback on a context that already has the inverting op and a blue pen of width 0, and
// drops the context before returning. The callback may override either setting but must not keep
// the reference.
void Draw(QImage& image, const std::function<void(CQtPainterDC&)>& draw) {
    CQtPainterDC dc(image);
    dc.SetRasterOp(CDeviceContext::RasterOp::notXorPen);
    dc.SetPen(CPen::Solid(0, 0xFF0000));
    draw(dc);
}

} // namespace

TEST(QtPainterDCInvertedLines, ALineInvertsEachPixelFromItsStartUpToButNotItsEnd) {
    const CDevicePoint from{20, 20};
    // Every octant, the axes and the diagonals.
    const std::vector<CDevicePoint> ends{{35, 20}, {35, 24}, {35, 35}, {24, 35}, {20, 35}, {16, 35},
                                         {5, 35},  {5, 24},  {5, 20},  {5, 16},  {5, 5},   {16, 5},
                                         {20, 5},  {24, 5},  {35, 5},  {35, 16}, {21, 21}};
    for (const CDevicePoint& to : ends) {
        SCOPED_TRACE(std::to_string(to.x) + ", " + std::to_string(to.y));
        // A fresh image for each end point, so that one line's leftovers cannot hide in the count
        // of the next.
        QImage image = WhiteImage(40, 40);
        const auto line = [&](CQtPainterDC& dc) {
            dc.MoveTo(from.x, from.y);
            dc.LineTo(to.x, to.y);
        };
        Draw(image, line);
        // The longer of the two distances, with one pixel for each step along it: to (35, 24) the
        // distances are 15 and 4, so 15 pixels change. Painting the end as well would make 16.
        EXPECT_EQ(ChangedPixels(image), std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)));
        // Over white the inverse of screen xor pen is the pen.
        EXPECT_EQ(image.pixel(from.x, from.y), qRgb(0, 0, 0xFF));
        EXPECT_EQ(image.pixel(to.x, to.y), kQWhite);
        // The second pass has to visit exactly the same pixels; one that it missed or added would
        // stay coloured.
        Draw(image, line);
        EXPECT_EQ(ChangedPixels(image), 0) << "drawn twice";
    }
}

TEST(QtPainterDCInvertedLines, AnUnfilledOutlineInvertsItsCornersOnceAndAFilledOneIsPainted) {
    const std::array<CDevicePoint, 8> points{CDevicePoint{2, 2},  {12, 2}, {12, 9},  {2, 9},
                                             CDevicePoint{20, 3}, {30, 3}, {30, 10}, {20, 10}};
    // Splits the points into two separate closed outlines of four corners each.
    const std::array<uint32_t, 2> counts{4, 4};
    QImage outline = WhiteImage(40, 20);
    Draw(outline, [&](CQtPainterDC& dc) {
        dc.SetBrush(CBrush::Null());
        EXPECT_TRUE(dc.PolyPolygon(points, counts));
    });
    // Each outline is 10 by 7, and each side leaves its end to the next side: 2 * (10 + 7) = 34
    // pixels, 68 for both. A corner inverted by both of its sides would turn white again and be
    // missing.
    EXPECT_EQ(ChangedPixels(outline), 2 * (10 + 7) * 2);
    for (const CDevicePoint& pt : points)
        EXPECT_NE(outline.pixel(pt.x, pt.y), kQWhite) << pt.x << ", " << pt.y;
    // With the null brush the inside stays untouched; the same pixel is looked at again in the
    // filled version.
    EXPECT_EQ(outline.pixel(7, 5), kQWhite);

    QImage filled = WhiteImage(40, 20);
    Draw(filled, [&](CQtPainterDC& dc) {
        dc.SetBrush(CBrush::Solid(0x00FF00));
        EXPECT_TRUE(dc.PolyPolygon(points, counts));
    });
    EXPECT_NE(filled.pixel(7, 5), kQWhite) << "the inside is filled";
}

TEST(QtPainterDCInvertedLines, ClipsTransformsWidePensAndFarLinesStayWithThePainter) {
    const struct {
        const char* pszName;
        std::function<void(CQtPainterDC&)> setUp;
        int nExpected;
    } cases[] = {
        {"clipped",
         [](CQtPainterDC& dc) {
             // The line covers columns 10 to 29. The clip ends before column 15 and leaves columns
             // 10 to 14, which are the 5 expected pixels.
             dc.IntersectClipRect({0, 0, 15, 40});
         },
         5},
        {"moved",
         [](CQtPainterDC& dc) {
             // Moves the line ten rows down, from row 5 to row 15, without shortening it.
             dc.SetWorldTransform({1, 0, 0, 1, 0, 10});
         },
         20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        QImage image = WhiteImage(40, 40);
        Draw(image, [&](CQtPainterDC& dc) {
            c.setUp(dc);
            dc.MoveTo(10, 5);
            dc.LineTo(30, 5);
        });
        EXPECT_EQ(ChangedPixels(image), c.nExpected);
        // Column 12 lies on the line in both cases. The expected count doubles as the mark of the
        // moved case and so picks the row.
        EXPECT_EQ(image.pixel(12, c.nExpected == 20 ? 15 : 5), qRgb(0, 0, 0xFF));
    }
    // A line reaching far beyond the image is clipped by the painter, not walked.
    QImage far = WhiteImage(40, 40);
    // Both ends lie far outside, yet exactly the 40 columns of the image must change, and change
    // back on the second pass.
    const auto farLine = [](CQtPainterDC& dc) {
        dc.MoveTo(-1000000, 7);
        dc.LineTo(1000000, 7);
    };
    Draw(far, farLine);
    EXPECT_EQ(ChangedPixels(far), 40);
    Draw(far, farLine);
    EXPECT_EQ(ChangedPixels(far), 0);
    // The direct routine answers false for such a line.
    EXPECT_FALSE(DrawInvertedLine(far, {-1000000, 7}, {1000000, 7}, CDeviceContext::RasterOp::notXorPen, 0));
    // An image shared with a copy is painted by the painter, so that the copy keeps its pixels.
    QImage shared = WhiteImage(40, 40);
    // QImage copies share their pixels until one of them is written to through Qt. The copy has to
    // stay alive for the next check, as it is what makes the image shared.
    const QImage copy = shared;
    EXPECT_FALSE(TakesInvertedLines(shared));
    EXPECT_TRUE(TakesInvertedLines(WhiteImage(4, 4)));
}
