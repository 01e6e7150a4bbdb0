// Regions are filled with a brush of their own or the one selected, framed and inverted, exactly
// on their rectangles' pixels.

#include "exchange/metafile/EmfRecordTypes.h"
#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "exchange/metafile/tests/RegionRecords.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Op = CRecordedCall::Op;
using Rop = CDeviceContext::RasterOp;

// The builder's frame of 288 reference pixels onto as many device pixels.
constexpr CDeviceRect kTarget{0, 0, 288, 288};
// The top bit of an enhanced metafile handle marks a stock object, and the low bits number it; 4
// is the black brush.
constexpr uint32_t kBlackBrush = 0x80000004;
// An L of two rectangles.
const std::vector<CDeviceRect> kEll{{10, 10, 50, 20}, {10, 20, 20, 60}};
// The bounds that come before the data size in fill, frame, invert and paint records. They stay
// zero here, while the expected pixels come from the rectangles.
const std::vector<uint32_t> kBounds{0, 0, 0, 0};

// A solid red brush made as handle 1, and a blue one selected as handle 2.
CEmfBuilder WithBrushes() {
    // Colours are 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue. Blue stays selected on
    // purpose: a red fill proves that the record's own handle was used, a blue one that the
    // selection was.
    return CEmfBuilder{}.Record(39, {1, 0, 0x0000FF, 0}).Record(39, {2, 0, 0xFF0000, 0}).Select(2);
}

} // namespace

// Each case plays one region record into a recording context and looks at the fill it caused. A
// rectangle played afterwards shows that brush and raster operation are back to what they were.
TEST(RegionPaint, EachPaintFillsItsRegionWithItsBrushAndRasterOperation) {
    struct Case {
        const char* name;
        CEmfBuilder builder;
        std::optional<uint32_t> crBrush;   // the fill's colour; nothing: no fill
        Rop rop;                           // in force while it fills
        std::vector<CDevicePoint> inside;  // pixels the fill covers
        std::vector<CDevicePoint> outside; // pixels of the region it leaves
    };
    // The first pixel of the L and the last one of each arm. Right and bottom edges are exclusive,
    // so the arm {10, 10, 50, 20} ends at pixel (49, 19) and the arm {10, 20, 20, 60} at (19, 59).
    const std::vector<CDevicePoint> corners{{10, 10}, {49, 19}, {19, 59}};
    // In the frame cases the words after the brush handle are the strip's width and height. Width
    // 2 covers columns 10, 11 and 18, 19 of the lower arm, height 3 covers rows 10 to 12 and 17 to
    // 19 of the upper one. The scaled case maps 576 logical units onto 288, so 4 by 6 units come
    // out as the same 2 by 3 pixels while the rectangles stay unscaled.
    const std::vector<Case> cases = {
        {"fill with a made brush",
         WithBrushes().Record(emrFillRgn, RegionBody(kBounds, kEll, {1})),
         0x0000FF,
         Rop::copyPen,
         corners,
         {}},
        {"fill with a stock brush",
         WithBrushes().Record(emrFillRgn, RegionBody(kBounds, kEll, {kBlackBrush})),
         0,
         Rop::copyPen,
         corners,
         {}},
        {"fill with a handle that holds no brush",
         WithBrushes().Record(emrFillRgn, RegionBody(kBounds, kEll, {5})),
         std::nullopt,
         Rop::copyPen,
         {},
         {}},
        {"paint with the selected brush",
         WithBrushes().Record(emrPaintRgn, RegionBody(kBounds, kEll)),
         0xFF0000,
         Rop::copyPen,
         corners,
         {}},
        {"invert",
         WithBrushes().Record(emrInvertRgn, RegionBody(kBounds, kEll)),
         0,
         Rop::notDest,
         corners,
         {}},
        {"frame two across and three down",
         WithBrushes().Record(emrFrameRgn, RegionBody(kBounds, kEll, {1, 2, 3})),
         0x0000FF,
         Rop::copyPen,
         {{10, 10}, {11, 30}, {18, 30}, {30, 12}, {30, 17}, {22, 18}},
         {{12, 13}, {30, 13}, {12, 56}, {17, 56}}},
        // Twice the logical units per reference pixel: the frame is half as wide.
        {"frame of a scaled mapping",
         WithBrushes()
             .Record(17, {8})
             .Pair(9, 576, 576)
             .Pair(11, 288, 288)
             .Record(emrFrameRgn, RegionBody(kBounds, kEll, {1, 4, 6})),
         0x0000FF,
         Rop::copyPen,
         {{11, 30}, {30, 17}},
         {{12, 13}, {30, 16}}},
        {"region counting more rectangles than it holds",
         [] {
             std::vector<uint32_t> body = RegionBody(kBounds, kEll, {1});
             // Word 8 is the rectangle count: four words of bounds, the data size, the brush
             // handle, then the data header's size and type come before it. The count rises from 2
             // to 3 with no rectangle added, and the record must then paint nothing.
             body[8] = 3;
             return WithBrushes().Record(emrFillRgn, body);
         }(),
         std::nullopt,
         Rop::copyPen,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMetaFileDC picture;
        // The case is const and Record changes its builder, hence the copy. Record 43 is the
        // rectangle that reveals the state left behind.
        ASSERT_TRUE(picture.SetBits(CEmfBuilder(c.builder).Record(43, {0, 0, 1, 1}).Bytes()));
        CRecordingDC dc;
        ASSERT_EQ(picture.Play(dc, kTarget), 0);
        const auto fills = dc.CallsOf(Op::fillRegion);
        // A record that cannot be painted is skipped without failing the picture: Play has still
        // returned 0 above.
        ASSERT_EQ(fills.size(), c.crBrush ? 1u : 0u);
        if (!c.crBrush)
            continue;
        // For the inversion the recorded brush is black although blue is selected; notDest flips
        // the destination and takes no colour from the brush.
        EXPECT_EQ(fills[0]->m_brush, CBrush::Solid(*c.crBrush));
        EXPECT_EQ(fills[0]->m_state.m_rop, c.rop);
        EXPECT_EQ(fills[0]->m_state.m_transform, CWorldTransform{}) << "regions are in reference pixels";
        // Membership is tested on the union of the recorded rectangles, so the test does not
        // depend on how the fill was split up.
        const CDeviceRegion filled(fills[0]->m_rects);
        for (const CDevicePoint& pt : c.inside)
            EXPECT_TRUE(filled.Contains(pt.x, pt.y)) << pt.x << ", " << pt.y;
        for (const CDevicePoint& pt : c.outside)
            EXPECT_FALSE(filled.Contains(pt.x, pt.y)) << pt.x << ", " << pt.y;
        EXPECT_FALSE(filled.Contains(50, 10)) << "the right edge lies outside";
        EXPECT_FALSE(filled.Contains(10, 60)) << "the bottom edge lies outside";
        const auto after = dc.CallsOf(Op::rectangle);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0]->m_state.m_rop, Rop::copyPen);
        EXPECT_EQ(after[0]->m_state.m_brush, CBrush::Solid(0xFF0000)) << "the selected brush stays";
    }
}

TEST(RegionPaint, PaintsLandOnTheRegionsPixelsOnTheSurface) {
    // Plays a picture onto a fresh 288 by 288 image whose columns 0 to 29 are black and the rest
    // white. The L spans columns 10 to 49 and so crosses both colours.
    const auto played = [](const CEmfBuilder& builder) {
        CMetaFileDC picture;
        EXPECT_TRUE(picture.SetBits(builder.Bytes()));
        QImage image(288, 288, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The left half black beforehand, for the inversion to show.
        for (int y = 0; y < 288; ++y)
            for (int x = 0; x < 30; ++x)
                image.setPixel(x, y, qRgb(0, 0, 0));
        CQtPainterDC dc(image);
        EXPECT_EQ(picture.Play(dc, kTarget), 0);
        return image;
    };
    // Pixel pairs straddle each edge: (49, 19) is the last red one of the upper arm, with (50, 19)
    // and (49, 20) still white. Below the lower arm, (10, 60) keeps the black it had beforehand.
    const QImage filled = played(WithBrushes().Record(emrFillRgn, RegionBody(kBounds, kEll, {1})));
    EXPECT_EQ(filled.pixel(31, 10), qRgb(255, 0, 0));
    EXPECT_EQ(filled.pixel(49, 19), qRgb(255, 0, 0));
    EXPECT_EQ(filled.pixel(50, 19), qRgb(255, 255, 255));
    EXPECT_EQ(filled.pixel(49, 20), qRgb(255, 255, 255));
    EXPECT_EQ(filled.pixel(10, 59), qRgb(255, 0, 0));
    EXPECT_EQ(filled.pixel(10, 60), qRgb(0, 0, 0));

    const QImage inverted = played(WithBrushes().Record(emrInvertRgn, RegionBody(kBounds, kEll)));
    EXPECT_EQ(inverted.pixel(15, 40), qRgb(255, 255, 255)) << "black turns white";
    EXPECT_EQ(inverted.pixel(35, 15), qRgb(0, 0, 0)) << "white turns black";
    EXPECT_EQ(inverted.pixel(15, 60), qRgb(0, 0, 0)) << "outside stays";
    EXPECT_EQ(inverted.pixel(35, 20), qRgb(255, 255, 255)) << "outside stays";

    // The right strip is two pixels wide, columns 48 and 49, so 47 stays white. The bottom strip
    // of the upper arm is three high, rows 17 to 19, so 16 stays white.
    const QImage framed = played(WithBrushes().Record(emrFrameRgn, RegionBody(kBounds, kEll, {1, 2, 3})));
    EXPECT_EQ(framed.pixel(48, 15), qRgb(255, 0, 0));
    EXPECT_EQ(framed.pixel(47, 15), qRgb(255, 255, 255));
    EXPECT_EQ(framed.pixel(35, 17), qRgb(255, 0, 0));
    EXPECT_EQ(framed.pixel(35, 16), qRgb(255, 255, 255));
}
