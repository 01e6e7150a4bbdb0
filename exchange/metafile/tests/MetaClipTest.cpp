// The clip a picture starts with is its floor: a clip reset inside the picture returns to it, never
// past the clip the caller set, and SETMETARGN raises the floor for the rest of the picture.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The builder's frame of 288 reference pixels onto as many device pixels: logical is device.
constexpr CDeviceRect kTarget{0, 0, 288, 288};
constexpr CDeviceRect kViewClip{100, 100, 250, 250};
constexpr uint32_t kNullPen = 0x80000008;

// The records, then the whole picture filled black without an outline.
std::vector<uint8_t> FilledAfter(CEmfBuilder builder) {
    return builder.Record(39, {1, 0, 0, 0}).Select(1).Select(kNullPen).Record(43, {0, 0, 288, 288}).Bytes();
}

bool IsBlack(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

} // namespace

TEST(MetaClip, ClipResetsReturnToTheFloorTheCallerAndSetMetaRgnGive) {
    const std::vector<uint32_t> noRegionCopy{0, 5}; // EXTSELECTCLIPRGN, RGN_COPY without a region
    struct Case {
        const char* name;
        CEmfBuilder builder;
        bool bInsideLowCorner;  // (120, 120): inside the view's clip and the picture's small clip
        bool bInsideHighCorner; // (200, 200): inside the view's clip only
    };
    const std::vector<Case> cases = {
        {"no clip of its own", CEmfBuilder{}, true, true},
        {"intersected", CEmfBuilder{}.Record(30, {0, 0, 150, 150}), true, false},
        {"reset after an intersection", CEmfBuilder{}.Record(30, {0, 0, 150, 150}).Record(75, noRegionCopy),
         true, true},
        {"reset after SETMETARGN",
         CEmfBuilder{}.Record(30, {0, 0, 150, 150}).Record(28, {}).Record(75, noRegionCopy), true, false},
        {"SETMETARGN undone by RESTOREDC",
         CEmfBuilder{}
             .Record(33, {})
             .Record(30, {0, 0, 150, 150})
             .Record(28, {})
             .Record(34, {0xFFFFFFFF})
             .Record(75, noRegionCopy),
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMetaFileDC picture;
        ASSERT_TRUE(picture.SetBits(FilledAfter(c.builder)));
        QImage image(288, 288, QImage::Format_RGB32);
        image.fill(Qt::white);
        CQtPainterDC dc(image);
        dc.IntersectClipRect(kViewClip);
        ASSERT_EQ(picture.Play(dc, kTarget), 0);
        EXPECT_EQ(IsBlack(image, 120, 120), c.bInsideLowCorner);
        EXPECT_EQ(IsBlack(image, 200, 200), c.bInsideHighCorner);
        EXPECT_FALSE(IsBlack(image, 50, 50)) << "outside the view's clip";
        EXPECT_FALSE(IsBlack(image, 270, 270)) << "outside the view's clip";

        // Afterwards the caller's clip is as it was: the view's, no narrower, no wider.
        image.fill(Qt::white);
        dc.SetPen(CPen::Null());
        dc.SetBrush(CBrush::Solid(0));
        dc.Rectangle({0, 0, 288, 288});
        EXPECT_TRUE(IsBlack(image, 200, 200));
        EXPECT_FALSE(IsBlack(image, 50, 50));
    }
}
