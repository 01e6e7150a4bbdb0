#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kQRed = 0xFFFF0000;
constexpr QRgb kQBlue = 0xFF0000FF;
constexpr QRgb kQGreen = 0xFF00FF00;

// The picture played one reference pixel to one image pixel onto green.
QImage Played(const CEmfBuilder& builder) {
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(builder.Bytes()));
    QImage image(288, 288, QImage::Format_RGB32);
    image.fill(kQGreen);
    {
        CQtPainterDC dc(image);
        EXPECT_EQ(picture.Play(dc, {0, 0, 288, 288}), 0);
    }
    return image;
}

TEST(EmfPatternPlay, AMonoBrushTilesInThePicturesTextAndBackgroundColoursFromItsOrigin) {
    // A 2 x 2 1-bit bitmap stored bottom-up: the bottom row 1 0, the top row 0 1.
    CEmfBuilder builder;
    builder
        .Record(24, {0x0000FF}) // text red
        .Record(25, {0xFF0000}) // background blue
        .Record(18, {1})        // transparent: the mono brush minds no mode
        .Record(13, {1, 0})     // the origin one pixel to the right
        .Record(93, {1, 0, 32, 48, 80, 8, 40, 2, 2, 1 | 1 << 16, 0, 0, 0, 0, 2, 0, 0, 0xFFFFFF, 0x80, 0x40})
        .Select(1)
        .Select(0x80000008) // NULL_PEN
        .Record(43, {0, 0, 21, 21});
    const QImage image = Played(builder);
    for (int y = 0; y < 20; ++y)
        for (int x = 1; x < 20; ++x)
            ASSERT_EQ(image.pixel(x, y), (x - 1 + y) % 2 ? kQBlue : kQRed) << x << "," << y;
    EXPECT_EQ(image.pixel(25, 5), kQGreen);
}

TEST(EmfPatternPlay, AHatchOfAFreshPictureFillsItsGapsWithWhite) {
    CEmfBuilder builder;
    builder.Record(39, {1, 2, 0x0000FF, 0}).Select(1).Select(0x80000008).Record(43, {0, 0, 21, 21});
    const QImage opaque = Played(builder);
    builder.Record(18, {1}).Record(43, {30, 0, 51, 21});
    const QImage both = Played(builder);
    int nRed = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_TRUE(opaque.pixel(x, y) == kQRed || opaque.pixel(x, y) == 0xFFFFFFFF) << x << "," << y;
            nRed += opaque.pixel(x, y) == kQRed;
        }
    }
    EXPECT_EQ(nRed, 32) << "two rows of the horizontal hatch";
    for (int y = 0; y < 16; ++y)
        for (int x = 30; x < 46; ++x)
            ASSERT_TRUE(both.pixel(x, y) == kQRed || both.pixel(x, y) == kQGreen)
                << "transparent " << x << "," << y;
}

} // namespace
