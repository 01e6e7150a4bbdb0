/*
 * Shows the splash over a plain widget to check that a second request adds no second window, that
 * a key press dismisses it, and that nothing appears once it is disabled, then paints it into an
 * image to measure its text margin.
 */
#include "app/SplashPicture.h"
#include "app/SplashWnd.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

TEST(Splash, AKeyEndsTheSplashAndGoesNoFurther) {
    TestApp();
    QWidget frame;
    auto* pEdit = new QLineEdit(&frame);
    frame.show();
    pEdit->setFocus();
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(&frame, 2057);
    ASSERT_TRUE(CSplashWnd::Current());
    CSplashWnd::ShowSplashScreen(&frame, 2057); // one at a time
    int nSplashes = 0;
    for (QObject* pChild : frame.children())
        nSplashes += dynamic_cast<CSplashWnd*>(pChild) != nullptr;
    EXPECT_EQ(nSplashes, 1);

    // The first key is spent on closing the splash, so the edit stays empty although it has the
    // focus; the second arrives as a plain "a".
    QTest::keyClick(pEdit, Qt::Key_A);
    EXPECT_FALSE(CSplashWnd::Current());
    EXPECT_TRUE(pEdit->text().isEmpty());
    QTest::keyClick(pEdit, Qt::Key_A);
    EXPECT_EQ(pEdit->text(), "a");

    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(&frame, 2057);
    EXPECT_FALSE(CSplashWnd::Current());
}

TEST(Splash, TheTextLinesEndThirtyNinePixelsFromTheRightEdge) {
    TestApp();
    const QPixmap picture = SplashPicture();
    QImage image(picture.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintSplash(painter, picture, 2057);
    painter.end();

    // The text band: the lines start at 95; the picture has nothing white there right of centre.
    int nRightmost = -1;
    for (int y = 95; y < 95 + 4 * QFontMetrics(QApplication::font()).height() + 8; ++y)
        for (int x = picture.width() / 2; x < picture.width(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                nRightmost = std::max(nRightmost, x);
    // With a picture 400 pixels wide, the rightmost bright pixel must lie from 357 to 361.
    EXPECT_LE(nRightmost, picture.width() - 39);
    EXPECT_GE(nRightmost, picture.width() - 39 - 4);
}
