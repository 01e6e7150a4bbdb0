// Alpha blending bitmaps onto images.

#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

bool Near(QRgb actual, QRgb expected) {
    return std::abs(qRed(actual) - qRed(expected)) <= 2 && std::abs(qGreen(actual) - qGreen(expected)) <= 2 &&
           std::abs(qBlue(actual) - qBlue(expected)) <= 2;
}

TEST(QtPainterDCAlpha, BlendsByConstantAndOwnAlphaMirroredAndLeavesTheStateAlone) {
    // 2 x 1, premultiplied blue, green, red, alpha: blue at half alpha, opaque red.
    const std::array<uint8_t, 8> bits{128, 0, 0, 128, 0, 0, 255, 255};
    const CDeviceBitmap bitmap{2, 1, CDeviceBitmap::Format::bgrx32, 8, bits.data()};
    const std::array<uint8_t, 8> bits24{0, 0, 255, 0, 0, 0, 0, 0};
    const CDeviceBitmap bitmap24{1, 1, CDeviceBitmap::Format::bgr24, 4, bits24.data()};
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(format);
        QImage image(60, 10, format);
        image.fill(Qt::white);
        {
            CQtPainterDC dc(image);
            dc.SetRasterOp(CDeviceContext::RasterOp::xorPen);
            // Mirrored: red on the left, blue blended on the right.
            ASSERT_TRUE(dc.AlphaBlendBitmap(bitmap, {0, 0, 2, 1}, {20, 0, 0, 10}, 255, true));
            // Half the red over white, the bitmap's own alpha not counted.
            ASSERT_TRUE(dc.AlphaBlendBitmap(bitmap24, {0, 0, 1, 1}, {20, 0, 30, 10}, 128, false));
            EXPECT_FALSE(dc.AlphaBlendBitmap(bitmap24, {0, 0, 1, 1}, {30, 0, 40, 10}, 255, true));
            EXPECT_FALSE(dc.AlphaBlendBitmap(bitmap, {0, 0, 3, 1}, {30, 0, 40, 10}, 255, false));
            // A copy afterwards is opaque again.
            ASSERT_TRUE(dc.StretchBitmap(bitmap24, {0, 0, 1, 1}, {50, 0, 60, 10}));
            EXPECT_EQ(dc.GetRasterOp(), CDeviceContext::RasterOp::xorPen);
        }
        EXPECT_TRUE(Near(image.pixel(5, 5), qRgb(255, 0, 0)));
        EXPECT_TRUE(Near(image.pixel(15, 5), qRgb(127, 127, 255)));
        EXPECT_TRUE(Near(image.pixel(25, 5), qRgb(255, 127, 127)));
        EXPECT_TRUE(Near(image.pixel(35, 5), qRgb(255, 255, 255)));
        EXPECT_TRUE(Near(image.pixel(55, 5), qRgb(255, 0, 0)));
    }
}

} // namespace
