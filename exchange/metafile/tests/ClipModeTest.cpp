// Regions and paths combine with the clip in each of their modes, a clip moves by its offset, and
// whatever the mode the clip stays inside the picture's meta clip and the view's clip.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "exchange/metafile/tests/RegionRecords.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

// The builder's frame of 288 reference pixels onto as many device pixels: logical is device.
constexpr CDeviceRect kTarget{0, 0, 288, 288};
constexpr CDeviceRect kViewClip{0, 0, 200, 200};
// The picture narrows its meta clip inside the view's, then clips to the left of it.
constexpr CDeviceRect kMetaClip{50, 50, 300, 300};
constexpr CDeviceRect kOwnClip{50, 50, 120, 200};
// A region of two bands, partly outside the meta clip; a path of the first alone.
const std::vector<CDeviceRect> kRegion{{100, 0, 250, 100}, {0, 150, 250, 250}};
constexpr uint32_t kNullPen = 0x80000008;
constexpr uint32_t kBlackBrush = 0x80000004;

enum : uint32_t { rgnAnd = 1, rgnOr = 2, rgnXor = 3, rgnDiff = 4, rgnCopy = 5 };

// Where the clip is probed: in the own clip or not, in the region or not, in the meta clip or not.
const std::vector<CDevicePoint> kProbes{{60, 60},   {110, 60}, {150, 60},  {230, 60}, {60, 120},
                                        {150, 120}, {10, 160}, {150, 160}, {60, 160}, {140, 60}};

CEmfBuilder ClippedPicture() {
    return CEmfBuilder{}.Record(30, {50, 50, 300, 300}).Record(28, {}).Record(30, {50, 50, 120, 200});
}

std::vector<uint32_t> RectPath(const CDeviceRect& r) {
    return {static_cast<uint32_t>(r.left), static_cast<uint32_t>(r.top), static_cast<uint32_t>(r.right + 1),
            static_cast<uint32_t>(r.bottom + 1)};
}

struct ClipCase {
    const char* name;
    CEmfBuilder builder;
    std::string inside; // '1' for each probe inside the clip
};

std::vector<ClipCase> ClipCases() {
    const auto withRegion = [](uint32_t nMode) {
        return ClippedPicture().Record(75, RegionBody({}, kRegion, {nMode}));
    };
    const auto withPath = [](uint32_t nMode) {
        return ClippedPicture()
            .Record(59, {})
            .Record(43, RectPath(kRegion[0]))
            .Record(60, {})
            .Record(67, {nMode});
    };
    return {
        {"region and", withRegion(rgnAnd), "0100000010"},
        {"region or", withRegion(rgnOr), "1110100111"},
        {"region xor", withRegion(rgnXor), "1010100101"},
        {"region diff", withRegion(rgnDiff), "1000100000"},
        {"region copy", withRegion(rgnCopy), "0110000111"},
        {"copy without a region resets to the meta clip", ClippedPicture().Record(75, {0, rgnCopy}),
         "1110110111"},
        {"and without a region is passed over", ClippedPicture().Record(75, {0, rgnAnd}), "1100100010"},
        {"unknown mode is passed over", withRegion(6), "1100100010"},
        {"region counting more rectangles than it holds is passed over",
         [] {
             std::vector<uint32_t> body = RegionBody({}, kRegion, {rgnCopy});
             body[4] = 3;
             return ClippedPicture().Record(75, body);
         }(),
         "1100100010"},
        {"offset", ClippedPicture().Record(26, {30, 0}), "0100000001"},
        // Twice the logical units per pixel: the offset is half as long in pixels.
        {"offset under the mapping",
         ClippedPicture().Record(17, {8}).Pair(9, 576, 576).Pair(11, 288, 288).Record(26, {60, 0}),
         "0100000001"},
        {"overlapping rectangles of one region count once",
         ClippedPicture().Record(75, RegionBody({}, {kRegion[0], kRegion[0], {100, 0, 150, 50}}, {rgnXor})),
         "1010100011"},
        {"offset without a clip of its own", ClippedPicture().Record(75, {0, rgnCopy}).Record(26, {30, 0}),
         "1110110111"},
        {"path and", withPath(rgnAnd), "0100000000"},
        {"path or", withPath(rgnOr), "1110100011"},
        {"path xor", withPath(rgnXor), "1010100011"},
        {"path diff", withPath(rgnDiff), "1000100010"},
        {"path copy", withPath(rgnCopy), "0110000001"},
    };
}

std::string InsideOf(const CDeviceRegion& clip) {
    std::string inside;
    for (const CDevicePoint& pt : kProbes)
        inside += clip.Contains(pt.x, pt.y) ? '1' : '0';
    return inside;
}

} // namespace

TEST(ClipMode, RecordedClipsCombineInEveryModeAndStayInsideTheMetaClip) {
    const CDeviceRegion floor =
        CDeviceRegion(kViewClip).Combined(CDeviceRegion(kMetaClip), CDeviceRegion::Combine::intersect);
    for (ClipCase& c : ClipCases()) {
        SCOPED_TRACE(c.name);
        CMetaFileDC picture;
        ASSERT_TRUE(picture.SetBits(c.builder.Record(43, {0, 0, 288, 288}).Bytes()));
        CRecordingDC dc;
        dc.IntersectClipRect(kViewClip);
        ASSERT_EQ(picture.Play(dc, kTarget), 0);
        const auto figures = dc.CallsOf(CRecordedCall::Op::rectangle);
        ASSERT_FALSE(figures.empty());
        const CDeviceRegion& clip = figures.back()->m_clip;
        EXPECT_EQ(InsideOf(clip), c.inside);
        EXPECT_EQ(clip.Combined(floor, CDeviceRegion::Combine::subtract), CDeviceRegion{})
            << "past the floor";
        EXPECT_EQ(dc.Clip(), CDeviceRegion(kViewClip)) << "the view's clip comes back";
    }
}

TEST(ClipMode, PaintedClipsCombineInEveryModeAndStayInsideTheMetaClip) {
    for (ClipCase& c : ClipCases()) {
        SCOPED_TRACE(c.name);
        CMetaFileDC picture;
        ASSERT_TRUE(picture.SetBits(
            c.builder.Select(kNullPen).Select(kBlackBrush).Record(43, {0, 0, 289, 289}).Bytes()));
        QImage image(288, 288, QImage::Format_RGB32);
        image.fill(Qt::white);
        CQtPainterDC dc(image);
        dc.IntersectClipRect(kViewClip);
        ASSERT_EQ(picture.Play(dc, kTarget), 0);
        std::string inside;
        for (const CDevicePoint& pt : kProbes)
            inside += image.pixel(pt.x, pt.y) == qRgb(0, 0, 0) ? '1' : '0';
        EXPECT_EQ(inside, c.inside);
        // Nothing outside the floor: the view's clip below and right of 200, the meta clip above
        // and left of 50.
        for (int i = 0; i < 288; ++i) {
            for (const auto& [x, y] :
                 {std::pair{i, 49}, std::pair{49, i}, std::pair{i, 200}, std::pair{200, i}})
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
        }
    }
}
