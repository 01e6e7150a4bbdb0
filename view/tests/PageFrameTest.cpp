/*
 * Draws a page frame with its shadow into a small bitmap and probes single pixels on both sides of
 * the edges, so that a shift by one pixel fails.
 */
#include "view/PageFrame.h"

#include "platform/qt/QtPainterDC.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(PageFrame, TheShadowLiesRightAndBelowOffsetByItsWidth) {
    TestApp();
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        CQtPainterDC dc(image);
        DrawPageFrame(dc, {10, 10, 110, 60}, kPageFrameColor, 3);
    }
    const auto isFrame = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == kPageFrameColor; };
    // The outline: [10, 110) x [10, 60).
    EXPECT_TRUE(isFrame(10, 30) && isFrame(109, 30) && isFrame(50, 10) && isFrame(50, 59));
    EXPECT_FALSE(isFrame(50, 30));
    // The shadow: three pixels right of and below the sheet, starting three pixels in.
    for (int x = 110; x <= 112; ++x)
        EXPECT_TRUE(isFrame(x, 13) && isFrame(x, 62)) << x;
    EXPECT_FALSE(isFrame(113, 30));
    // The right strip starts at y = 10 + 3, so row 12 is still blank.
    EXPECT_FALSE(isFrame(111, 12));
    EXPECT_TRUE(isFrame(13, 62));
    EXPECT_FALSE(isFrame(12, 62));
    EXPECT_FALSE(isFrame(50, 63));
    EXPECT_FALSE(isFrame(9, 30));
}
