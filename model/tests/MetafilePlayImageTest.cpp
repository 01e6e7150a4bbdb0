// Pictures played onto an image: what the recorded calls cannot show, the pixels.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

// QRgb holds red in the high colour byte, while the colours given to the picture hold it in the
// low one: 0x0000FF there shows up as kQRed here, and 0xFF0000 as kQBlue.
constexpr QRgb kQWhite = 0xFFFFFFFF;
constexpr QRgb kQRed = 0xFFFF0000;
constexpr QRgb kQBlue = 0xFF0000FF;

// The image starts out white, so a white pixel means that the picture left it alone or that a clip
// kept it out.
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
    // At this target picture units equal pixels. The point (200, 90) lies inside both outlines of
    // the polygon and stays white, while (130, 90) lies inside the outer one only. The last
    // rectangle spans the full width, but the clip before it ends at x 50, so (30, 250) is painted
    // and (100, 250) is not.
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
    // The target runs from 144 down to 0, so picture x lands at 144 - x / 2: the point (54, 54)
    // inside the rectangle comes out at (117, 27).
    EXPECT_EQ(mirrored.pixel(144 - 27, 27), kQBlue);
    // This pixel comes from picture point (234, 54), which lies in the polygon's hole.
    EXPECT_EQ(mirrored.pixel(27, 27), kQWhite);
    EXPECT_EQ(mirrored.pixel(144 - 27, 200), kQWhite); // nothing below the target
}

} // namespace

namespace {

// EXTSELECTCLIPRGN of the rectangles (reference pixels) in the mode; none resets the clip.
CEmfBuilder& ClipRegion(CEmfBuilder& builder, uint32_t nMode, const std::vector<CDeviceRect>& rects) {
    // The first word is the size of the region data in bytes, a header of 32 plus 16 for each
    // rectangle: 48 for one, 0 when there is none.
    std::vector<uint32_t> body{rects.empty() ? 0u : static_cast<uint32_t>(32 + 16 * rects.size()), nMode};
    if (!rects.empty()) {
        // The region header: its own size, the type, the number of rectangles, their size in bytes
        // and a bounding box left at zero.
        body.insert(body.end(),
                    {32, 1, static_cast<uint32_t>(rects.size()), uint32_t(16 * rects.size()), 0, 0, 0, 0});
        for (const CDeviceRect& r : rects)
            body.insert(body.end(),
                        {uint32_t(r.left), uint32_t(r.top), uint32_t(r.right), uint32_t(r.bottom)});
    }
    return builder.Record(75, body);
}

// The view's clip is set on the device before playing, then each case changes the clip from within
// the picture and a blue rectangle is drawn over everything. A pixel therefore turns blue just
// where the picture's clip and the view's clip overlap.
TEST(MetafilePlayImageTest, ClipRecordsNeverReachPastTheClipThePictureStartedIn) {
    struct Case {
        const char* name;
        std::function<void(CEmfBuilder&)> clip;
        std::vector<std::pair<QPoint, QRgb>> probes;
    };
    const QPoint inView{60, 60}; // inside the view's clip (0..144 square)
    const QPoint outsideView{200, 60};
    const std::vector<Case> cases = {
        {"reset after a narrowing",
         [](CEmfBuilder& b) {
             // The point (60, 60) lies outside the narrowed 10 by 10 clip, so blue there proves
             // the reset; white at (200, 60) shows that it went back to the view's clip and not to
             // no clip at all.
             ClipRegion(b.Record(30, {0, 0, 10, 10}), 5, {});
         },
         {{inView, kQBlue}, {outsideView, kQWhite}}},
        {"a copied region replaces the picture's clip, within the view's",
         [](CEmfBuilder& b) {
             // Blue at (60, 60) shows that the old narrow clip is gone, white at (40, 40) that the
             // new region starts at 50.
             ClipRegion(b.Record(30, {0, 0, 10, 10}), 5, {{50, 50, 288, 288}});
         },
         {{inView, kQBlue}, {{40, 40}, kQWhite}, {outsideView, kQWhite}}},
        {"and",
         [](CEmfBuilder& b) {
             ClipRegion(b, 1, {{70, 0, 288, 288}});
         },
         {{inView, kQWhite}, {{100, 60}, kQBlue}}},
        {"difference",
         [](CEmfBuilder& b) {
             // Only the square from 50 to 70 is taken out, so (60, 60) turns white and (100, 60)
             // beside it stays blue.
             ClipRegion(b, 4, {{50, 50, 70, 70}});
         },
         {{inView, kQWhite}, {{100, 60}, kQBlue}, {outsideView, kQWhite}}},
        {"excluded rectangle",
         [](CEmfBuilder& b) {
             b.Record(29, {50, 50, 70, 70});
         },
         {{inView, kQWhite}, {{100, 60}, kQBlue}}},
        {"restored with the state",
         [](CEmfBuilder& b) {
             b.Record(33, {}).Record(30, {0, 0, 10, 10}).Record(34, {0xFFFFFFFF});
         },
         {{inView, kQBlue}, {outsideView, kQWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEmfBuilder builder;
        // The null pen keeps an outline from colouring pixels near the edges; only the brush
        // paints.
        builder.Record(39, {1, 0, 0xFF0000, 0}).Select(1).Select(0x80000008);
        c.clip(builder);
        builder.Record(43, {0, 0, 288, 288});
        CMetaFileDC picture;
        ASSERT_TRUE(picture.SetBits(builder.Bytes()));
        QImage image(288, 288, QImage::Format_RGB32);
        image.fill(kQWhite);
        {
            // The enclosing block destroys the device before any pixel is read from the image.
            CQtPainterDC dc(image);
            dc.IntersectClipRect({0, 0, 144, 144}); // the view's clip
            ASSERT_EQ(picture.Play(dc, {0, 0, 288, 288}), 0);
            // Afterwards the view's clip holds as before.
            dc.SetBrush(CBrush::Solid(0x0000FF));
            dc.SetPen(CPen::Null());
            // Red across the full width at the bottom. If playing had left the view's clip
            // widened, (200, 284) would be red and not white.
            dc.Rectangle({0, 280, 288, 288});
        }
        for (const auto& [at, rgb] : c.probes)
            EXPECT_EQ(image.pixel(at), rgb) << at.x() << "," << at.y();
        EXPECT_EQ(image.pixel(200, 284), kQWhite);
    }
}

} // namespace

namespace {

// At double size the point (7, 9) lands on (14, 18). A scaled dot would cover a block of two by
// two, so the neighbours are checked to be still white. The target is larger than the image, but
// the points used lie within it.
TEST(MetafilePlayImageTest, APixelSetsOneDevicePixelWhateverTheScale) {
    CEmfBuilder builder;
    builder
        .Record(20, {7}) // the xor raster operation does not touch it
        .Record(15, {7, 9, 0x00FF00})
        .Record(15, {25, 30, 0x0000FF});
    const QImage image = Played(builder, {0, 0, 576, 576}); // twice the picture's size
    EXPECT_EQ(image.pixel(14, 18), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(50, 60), kQRed);
    for (const QPoint& neighbour : {QPoint(15, 18), QPoint(14, 19), QPoint(51, 61), QPoint(51, 60)})
        EXPECT_EQ(image.pixel(neighbour), kQWhite) << neighbour.x() << "," << neighbour.y();
}

} // namespace
