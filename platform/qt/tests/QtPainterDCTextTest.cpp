/*
 * Paints text and a hatched rectangle through CQtPainterDC into white in-memory images and checks
 * the pixels left behind. Each test draws inside its own block, so the device context is destroyed
 * before the image is read. Text is checked by the box around its ink against the extent the
 * context itself reported, so no exact glyph shapes are assumed.
 */
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kQWhite = 0xFFFFFFFF;

// Fonts need the application.
QImage WhiteImage(int w, int h) {
    TestApp();
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The smallest box of the pixels that are not white; empty when there are none.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kQWhite) {
                // Uniting with the initial null rectangle yields the pixel itself, so the first
                // hit needs no special case.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(QtPainterDCText, TextHangsBelowItsReferencePointAndKeepsToTheClip) {
    QImage whole = WhiteImage(300, 80);
    QImage clipped = WhiteImage(300, 80);
    const CDcFont font{30, 0, 400, "DejaVu Sans"};
    CDeviceSize extent;
    {
        CQtPainterDC dc(whole);
        ASSERT_TRUE(dc.SetFont(font));
        extent = dc.GetTextExtent("HHHHHH");
        dc.TextOut(10, 20, "HHHHHH");
    }
    {
        CQtPainterDC dc(clipped);
        dc.SetFont(font);
        const CDeviceRect clip{0, 0, 60, 80};
        dc.TextOut(10, 20, "HHHHHH", &clip);
    }
    EXPECT_NEAR(extent.cy, 30, 1) << "a positive height is the cell's";
    // The text has to be wider than 60, or the clip ending at x = 60 might cut nothing off.
    EXPECT_GT(extent.cx, 60);

    const QRect ink = InkBox(whole);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), 20);
    EXPECT_LT(ink.bottom(), 20 + extent.cy);
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 10 + extent.cx);

    const QRect clippedInk = InkBox(clipped);
    ASSERT_FALSE(clippedInk.isEmpty());
    EXPECT_LT(clippedInk.right(), 60);
    // The clip must cut pixels off without shifting the text.
    EXPECT_EQ(clippedInk.left(), ink.left());
}

TEST(QtPainterDCText, EscapementTurnsTheTextCounterClockwise) {
    QImage image = WhiteImage(100, 300);
    CDeviceSize extent;
    {
        CQtPainterDC dc(image);
        // The escapement counts tenths of a degree, so 900 is a quarter turn.
        dc.SetFont({30, 900, 400, "DejaVu Sans"});
        extent = dc.GetTextExtent("HHHHHH");
        dc.TextOut(20, 250, "HHHHHH");
    }
    // Turned a quarter counter-clockwise the text runs up from the point and its cell lies right of it.
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.bottom(), 250);
    EXPECT_GE(ink.top(), 250 - extent.cx);
    // Unturned text would be no higher than its cell of about 30 pixels, so more than 60 shows
    // that the turn happened.
    EXPECT_GT(ink.height(), 60);
    EXPECT_GE(ink.left(), 20);
    EXPECT_LT(ink.right(), 20 + extent.cy);
}

TEST(QtPainterDCText, TextColourAndHatchBrush) {
    QImage image = WhiteImage(120, 60);
    {
        CQtPainterDC dc(image);
        // Colours carry red in the lowest byte, so 0x0000FF comes out as the QRgb 0xFFFF0000.
        dc.SetTextColor(0x0000FF); // red
        dc.SetFont({30, 0, 400, "DejaVu Sans"});
        dc.TextOut(0, 0, "H");
        dc.SetPen(CPen::Null());
        dc.SetBrush(CBrush::DiagCross(0xC0C0C0));
        dc.Rectangle({60, 0, 101, 41});
    }
    bool bRed = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            bRed = bRed || image.pixel(x, y) == 0xFFFF0000;
        }
    }
    EXPECT_TRUE(bRed);

    int nGrey = 0;
    int nWhite = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 60; x < 100; ++x) {
            nGrey += image.pixel(x, y) == 0xFFC0C0C0;
            nWhite += image.pixel(x, y) == kQWhite;
        }
    }
    EXPECT_GT(nGrey, 100) << "the hatch lines";
    EXPECT_GT(nWhite, 400) << "the hatch leaves the pixels between its lines";
    // The scan covers columns 60 to 99 and rows 0 to 39; a blended or outline pixel would make the
    // sum fall short of 1600.
    EXPECT_EQ(nGrey + nWhite, 40 * 40) << "only the hatch colour and what was there";
    EXPECT_EQ(image.pixel(105, 20), kQWhite);
}

} // namespace
