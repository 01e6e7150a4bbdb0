// Played texts in the pixels of a Qt image.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage Played(const CEmfBuilder& builder) {
    TestApp();
    QImage image(288, 288, QImage::Format_RGB32);
    image.fill(Qt::white);
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(builder.Bytes()));
    CQtPainterDC dc(image);
    EXPECT_EQ(picture.Play(dc, {0, 0, 288, 288}), 0);
    return image;
}

QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(EmfTextPixels, APageWithItsYAxisUpWritesTheSameUprightText) {
    // The same text at the same place on the screen: once with y down, once on a page whose y axis
    // runs up (window 288 x 288 onto a viewport of 288 x -288 from the bottom).
    auto written = [](CEmfBuilder& builder, int32_t y) -> CEmfBuilder& {
        return builder.Font(1, {.nHeight = -40, .face = u"DejaVu Sans"})
            .Select(1)
            .Record(22, {24})
            .ExtTextOut({.x = 40, .y = y, .text = u"FgL", .nOptions = 4, .clip = {0, 0, 288, 288}});
    };
    CEmfBuilder down;
    CEmfBuilder up;
    up.Record(17, {8}).Pair(9, 288, 288).Pair(11, 288, -288).Pair(12, 0, 288);
    const QImage downImage = Played(written(down, 100));
    const QImage upImage = Played(written(up, 188));
    const QRect box = InkBox(downImage);
    ASSERT_GT(box.width(), 40);
    ASSERT_EQ(InkBox(upImage), box);
    int nDiffering = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            nDiffering += downImage.pixel(x, y) != upImage.pixel(x, y);
    EXPECT_EQ(nDiffering, 0) << "a mirrored F, g or L would differ";
    // The baseline on the point: the capitals above it, the descent of the g below.
    EXPECT_LT(box.top(), 100 - 20);
    EXPECT_GE(box.bottom(), 100 + 3);
    EXPECT_LT(box.bottom(), 100 + 15);
}

} // namespace
