// Inverted rectangles, alpha blends and decoded bitmaps played into a QImage.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/BlitRecords.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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

TEST(EmfBlitPixelsTest, DestinationsAndClipsReachingTheEndOfTheRangeShowTheirPartOnTheImage) {
    // A 2 x 1 bitmap, red then blue, stretched right to left from x = 60 to 60 - 2^31, so that
    // its red pixel lies nearest, under a clip from -2^31 to x = 40; then the same clip given the
    // other way round, and a blit to the far right's end from x = 100.
    constexpr int32_t kMin = INT32_MIN;
    const CEmfBuilder::CDib farLeft{2, 1, 24, 0, {}, {0xFFFF0000, 0}, {0, 0, 2, 1}, {60, 10, kMin, 20}};
    const CEmfBuilder::CDib farRight{
        2, 1, 24, 0, {}, {0xFFFF0000, 0}, {0, 0, 2, 1}, {100, 40, INT32_MAX - 100, 20}};
    CEmfBuilder builder;
    builder.Record(33, {})
        .Record(30, {uint32_t(kMin), uint32_t(kMin), 40, uint32_t(INT32_MAX)})
        .StretchDib(farLeft)
        .Record(34, {uint32_t(-1)})
        .Record(33, {})
        .Record(30, {40, uint32_t(INT32_MAX), uint32_t(kMin), 0})
        .StretchDib(farRight)
        .Record(34, {uint32_t(-1)});
    const QImage image = Played(builder);
    for (const int x : {0, 20, 39}) {
        EXPECT_TRUE(Near(image.pixel(x, 10), qRgb(255, 0, 0))) << x;
        EXPECT_TRUE(Near(image.pixel(x, 29), qRgb(255, 0, 0))) << x;
    }
    EXPECT_TRUE(Near(image.pixel(40, 20), kBackground)) << "the clip";
    EXPECT_TRUE(Near(image.pixel(20, 9), kBackground));
    EXPECT_TRUE(Near(image.pixel(20, 30), kBackground));
    // The second clip, normalized, is the same; the blit lies right of it.
    EXPECT_TRUE(Near(image.pixel(120, 50), kBackground));
    // Unclipped, the far right blit shows its red pixel from x = 100 on.
    CEmfBuilder unclipped;
    unclipped.StretchDib(farRight);
    const QImage right = Played(unclipped);
    EXPECT_TRUE(Near(right.pixel(100, 40), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(right.pixel(kSize - 1, 59), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(right.pixel(99, 50), kBackground));
}

TEST(EmfBlitPixelsTest, EveryBitmapFormShowsItsPicture) {
    // make_dibs_emf.py's tiles, 48 pixels square, four to a row: quadrants red, green, blue and
    // yellow, or the 1-bit form's checker of 12-pixel squares, navy first.
    constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 160, 0), kBlue = qRgb(0, 0, 255),
                   kYellow = qRgb(255, 220, 0), kNavy = qRgb(0, 0, 128), kOrange = qRgb(255, 140, 0);
    struct Case {
        const char* pszFile;
        int nTile;
        const char* pszForm;
        bool bChecker;
    };
    const std::vector<Case> cases = {
        {"dibs.emf", 0, "1 bit", true},           {"dibs.emf", 1, "4 bit", false},
        {"dibs.emf", 2, "8 bit", false},          {"dibs.emf", 3, "16 bit 5-5-5", false},
        {"dibs.emf", 4, "24 bit", false},         {"dibs.emf", 5, "32 bit", false},
        {"dibs.emf", 6, "32 bit fields", false},  {"dibs.emf", 7, "24 bit top-down", false},
        {"dibs.emf", 8, "8 bit top-down", false}, {"dibs_coded.emf", 0, "16 bit fields 5-6-5", false},
        {"dibs_coded.emf", 1, "RLE4", false},     {"dibs_coded.emf", 2, "RLE8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszForm);
        CMetaFileDC picture;
        ASSERT_EQ(picture.Load(std::string(VOLTARI_TEST_DATA_DIR) + "/" + c.pszFile), 0);
        QImage image(kSize, 216, QImage::Format_RGB32);
        image.fill(kBackground);
        {
            CQtPainterDC dc(image);
            ASSERT_EQ(picture.Play(dc, {0, 0, kSize, 216}), 0);
        }
        const int x = 12 + 70 * (c.nTile % 4);
        const int y = 12 + 68 * (c.nTile / 4);
        const int nAt = c.bChecker ? 6 : 12;
        const int nStep = c.bChecker ? 12 : 24;
        const QRgb expected[4] = {c.bChecker ? kNavy : kRed, c.bChecker ? kOrange : kGreen,
                                  c.bChecker ? kOrange : kBlue, c.bChecker ? kNavy : kYellow};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            // Colours of fewer than 8 bits a channel come back within their step.
            EXPECT_TRUE(
                Near(image.pixel(x + nAt + nStep * (k % 2), y + nAt + nStep * (k / 2)), expected[k], 6));
        }
        // The tile's corners are its own, and nothing lies outside it.
        EXPECT_TRUE(Near(image.pixel(x, y), expected[0], 6));
        EXPECT_TRUE(Near(image.pixel(x + 47, y + 47), c.bChecker ? expected[0] : expected[3], 6));
        EXPECT_TRUE(Near(image.pixel(x - 1, y - 1), kBackground));
        EXPECT_TRUE(Near(image.pixel(x + 48, y + 48), kBackground));
    }
}

} // namespace
