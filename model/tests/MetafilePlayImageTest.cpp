// Pictures played onto an image: what the recorded calls cannot show, the pixels.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kQWhite = 0xFFFFFFFF;
constexpr QRgb kQRed = 0xFFFF0000;
constexpr QRgb kQBlue = 0xFF0000FF;

QImage Played(const CEmfBuilder& builder, const CDeviceRect& target) {
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(builder.Bytes()));
    QImage image(288, 288, QImage::Format_RGB32);
    image.fill(kQWhite);
    CQtPainterDC dc(image);
    EXPECT_EQ(picture.Play(dc, target), 0);
    return image;
}

TEST(MetafilePlayImageTest, PensBrushesHolesAndClipsShowInThePixels) {
    CEmfBuilder builder;
    builder.Pen(1, 0, 4, 0x0000FF)
        .Select(1)
        .Record(39, {2, 0, 0xFF0000, 0})
        .Select(2)
        .Record(43, {10, 10, 100, 100})
        .Select(0x80000008) // the null pen
        .PolyPoly16(
            91, {4, 4}, 8,
            {{120, 10}, {280, 10}, {280, 170}, {120, 170}, {160, 50}, {240, 50}, {240, 130}, {160, 130}})
        .Record(30, {0, 200, 50, 288})
        .Record(43, {0, 200, 288, 288});
    const QImage image = Played(builder, {0, 0, 288, 288});
    struct Probe {
        const char* what;
        int x;
        int y;
        QRgb rgb;
    };
    const Probe probes[] = {
        {"rectangle inside", 55, 55, kQBlue},    {"rectangle pen", 10, 55, kQRed},
        {"outside figures", 110, 55, kQWhite},   {"polygon ring", 130, 90, kQBlue},
        {"hole stays a hole", 200, 90, kQWhite}, {"inside the clip", 30, 250, kQBlue},
        {"outside the clip", 100, 250, kQWhite},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.rgb) << p.what;

    // A target half the size, mirrored: the rectangle's inside moves to the right-hand quarter.
    const QImage mirrored = Played(builder, {144, 0, 0, 144});
    EXPECT_EQ(mirrored.pixel(144 - 27, 27), kQBlue);
    EXPECT_EQ(mirrored.pixel(27, 27), kQWhite);
    EXPECT_EQ(mirrored.pixel(144 - 27, 200), kQWhite); // nothing below the target
}

} // namespace
