// Inverted rectangles, alpha blends and decoded bitmaps played into a QImage.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/BlitRecords.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace blit_records;

// The builder's frame is 288 reference pixels square: played 1:1.
constexpr int kSize = 288;
constexpr QRgb kBackground = 0xFF0000C8; // blue 200

QImage Played(const CEmfBuilder& builder) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kBackground);
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(builder.Bytes()));
    {
        CQtPainterDC dc(image);
        EXPECT_EQ(picture.Play(dc, {0, 0, kSize, kSize}), 0);
    }
    return image;
}

::testing::AssertionResult Near(QRgb actual, QRgb expected, int nTolerance = 2) {
    if (std::abs(qRed(actual) - qRed(expected)) <= nTolerance &&
        std::abs(qGreen(actual) - qGreen(expected)) <= nTolerance &&
        std::abs(qBlue(actual) - qBlue(expected)) <= nTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::hex << (actual & 0xFFFFFF) << " is not near " << (expected & 0xFFFFFF);
}

TEST(EmfBlitPixelsTest, DestinationInvertInvertsWhateverTheBrush) {
    // BITBLT (76) without a bitmap over 10, 10, 20 x 20 under the null brush, then again over its
    // left half.
    CEmfBuilder builder;
    builder.Select(0x80000005)
        .Record(76, BitBlt({10, 10, 20, 20}, 0x00550009))
        .Record(76, BitBlt({10, 10, 10, 20}, 0x00550009));
    const QImage image = Played(builder);
    EXPECT_TRUE(Near(image.pixel(5, 15), kBackground));
    EXPECT_TRUE(Near(image.pixel(15, 15), kBackground));
    EXPECT_TRUE(Near(image.pixel(25, 15), qRgb(255, 255, 55)));
    EXPECT_TRUE(Near(image.pixel(25, 29), qRgb(255, 255, 55)));
    EXPECT_TRUE(Near(image.pixel(29, 15), qRgb(255, 255, 55)));
    EXPECT_TRUE(Near(image.pixel(25, 30), kBackground));
    EXPECT_TRUE(Near(image.pixel(30, 15), kBackground));
}

TEST(EmfBlitPixelsTest, AlphaBlendsWeighSourceAndSurface) {
    // A 3 x 1 32-bit source, premultiplied: red 100 at alpha 128, opaque white, and red 200 at
    // alpha 100 (above its alpha: counts as 100), over blue 200, each stretched to 10 x 10.
    const Words source = {0x80640000, 0xFFFFFFFF, 0x64C80000};
    struct Case {
        const char* pszName;
        uint32_t nBlend;
        QRgb expected[3];
    };
    const std::vector<Case> cases = {
        {"own alpha", Blend(255, true), {qRgb(100, 0, 100), qRgb(255, 255, 255), qRgb(100, 0, 122)}},
        {"constant alpha", Blend(128, false), {qRgb(50, 0, 100), qRgb(128, 128, 228), qRgb(100, 0, 100)}},
        {"both", Blend(128, true), {qRgb(50, 0, 150), qRgb(128, 128, 228), qRgb(50, 0, 161)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CEmfBuilder builder;
        builder.Record(114,
                       StretchBlt({10, 10, 30, 10}, c.nBlend, {0, 0, 3, 1}, InfoHeader(3, 1, 32), source));
        const QImage image = Played(builder);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(Near(image.pixel(15 + 10 * k, 15), c.expected[k]));
        }
        EXPECT_TRUE(Near(image.pixel(45, 15), kBackground));
    }
}

} // namespace
