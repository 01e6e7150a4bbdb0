/*
 * Draws a small page through the Qt painter into a 400 x 400 image and compares single pixels.
 * Document points are millimetres with y upwards while pixel rows run downwards, so at kScale a
 * point (x, y) lands at (4x, 4(100 - y)). The first test checks the page's own drawing after a
 * trip through a PNG file. The second draws a selection over the page twice and expects the second
 * pass to restore the image.
 */
#include "model/DrawPage.h"
#include "model/DrawSelection.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/tests/TempDir.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr double kScale = 0.004; // 4 pixels per millimetre
// The model's colours keep red in the low byte, Qt's QRgb keeps it in bits 16 to 23. The checks
// use the second set of constants, so a swap of the two orders on the way to the image turns red
// into blue and fails.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr QRgb kQWhite = 0xFFFFFFFF;
constexpr QRgb kQBlack = 0xFF000000;
constexpr QRgb kQRed = 0xFFFF0000;
constexpr QRgb kQGreen = 0xFF00FF00;
constexpr QRgb kQBlue = 0xFF0000FF;

// Corners run counter-clockwise in document space from (x0, y0). Corner 0 of Box(10, 10, 40, 40)
// is thus the lower left one, at pixel (40, 360).
std::array<CPointD, 4> Box(double x0, double y0, double x1, double y1) {
    return {CPointD{x0, y0}, CPointD{x1, y0}, CPointD{x1, y1}, CPointD{x0, y1}};
}

QImage WhiteImage() {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A 100 x 100 mm page: a filled rectangle, a line and a closed half disc of a bulge.
void FillPage(CDrawPage& page) {
    page.m_ptExtMax = {100, 100};
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = Box(10, 10, 40, 40);
    pRect->m_ptFrame = pRect->m_ptCorner;
    pRect->m_nFillMode = CDrawObject::fmSolid;
    pRect->m_crFill = kRed;
    pRect->m_nLineWidth = 5; // half a millimetre: 2 pixels
    page.m_objects.push_back(std::move(pRect));

    auto pLine = std::make_unique<CLineObject>();
    pLine->m_ptStart = {50, 10};
    pLine->m_ptEnd = {90, 10};
    pLine->m_crPen = kBlue;
    page.m_objects.push_back(std::move(pLine));

    auto pPolyline = std::make_unique<CPolylineObject>();
    pPolyline->m_vertices = {{50, 50, 1.0}, {90, 50}}; // the lower half of the circle about (70, 50)
    // Closes the polyline with a straight side from (90, 50) back to (50, 50); the render test
    // looks for it at row 200.
    pPolyline->m_nFlags = 1;
    pPolyline->m_nFillMode = CDrawObject::fmSolid;
    pPolyline->m_crFill = kGreen;
    page.m_objects.push_back(std::move(pPolyline));
}

// Both ends of the row range count. The slack of a row either way lets a curve or thin side be
// rasterised next to its exact position without failing.
bool AnyOf(const QImage& image, int x, int y0, int y1, QRgb rgb) {
    for (int y = y0; y <= y1; ++y) {
        if (image.pixel(x, y) == rgb)
            return true;
    }
    return false;
}

TEST(DrawPageRender, PageRendersThroughThePainter) {
    CDrawPage page;
    FillPage(page);
    QImage image = WhiteImage();
    {
        CQtPainterDC dc(image);
        page.m_nOutputMode = CDrawPage::omScreen;
        page.DrawAllForOutput(dc, kScale, {0, 0}, 0, false);
    }
    const CTempDir dir;
    const std::string strPath = dir.File("page.png");
    ASSERT_TRUE(image.save(QString::fromStdString(strPath), "PNG"));
    const QImage png(QString::fromStdString(strPath));
    ASSERT_EQ(png.size(), image.size());

    // Rectangle: x 40..160, y 240..360 pixels.
    EXPECT_EQ(png.pixel(40, 300), kQBlack) << "left side";
    EXPECT_EQ(png.pixel(100, 300), kQRed) << "inside the fill";
    EXPECT_EQ(png.pixel(100, 200), kQWhite);
    // Line at y = 360 from x = 200 to 360.
    EXPECT_EQ(png.pixel(280, 360), kQBlue);
    EXPECT_EQ(png.pixel(280, 362), kQWhite);
    // Half disc about (280, 200) of radius 80 below its straight edge.
    EXPECT_EQ(png.pixel(280, 240), kQGreen) << "inside the fill";
    EXPECT_TRUE(AnyOf(png, 280, 279, 281, kQBlack)) << "bottom of the arc";
    EXPECT_TRUE(AnyOf(png, 250, 199, 201, kQBlack)) << "the closing side";
    EXPECT_EQ(png.pixel(280, 300), kQWhite) << "below the arc";
    EXPECT_EQ(png.pixel(280, 150), kQWhite) << "above the closing side";
}

TEST(DrawPageRender, SelectionHandlesUndoThemselves) {
    CDrawPage page;
    FillPage(page);
    QImage image = WhiteImage();
    {
        CQtPainterDC dc(image);
        page.DrawAllForOutput(dc, kScale, {0, 0}, 0, false);
    }
    // A deep copy, so the drawing that follows in the image can't change the pixels it is compared
    // with.
    const QImage before = image.copy();

    // The selection set holds the working copy of the rectangle, drawn highlighted with its nodes.
    CDrawSelection selection;
    selection.m_ptExtMax = page.m_ptExtMax;
    auto pCopy = std::make_unique<CRectObject>();
    pCopy->CopyShape(*page.m_objects[0], {0, 0});
    pCopy->m_bSelected = true;
    selection.m_objects.push_back(std::move(pCopy));

    {
        CQtPainterDC dc(image);
        selection.DrawAll(dc, kScale, {0, 0}, 0);
    }
    EXPECT_NE(image, before);
    EXPECT_NE(image.pixel(41, 359), before.pixel(41, 359)) << "the handle at corner 0";
    {
        // A new device context for the second pass: undoing the highlight may rest only on the
        // pixels in the image, not on state kept by the first context.
        CQtPainterDC dc(image);
        selection.DrawAll(dc, kScale, {0, 0}, 0);
    }
    EXPECT_EQ(image, before) << "drawn twice, the highlight and the handles are gone";
}

} // namespace
