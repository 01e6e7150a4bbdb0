/*
 * Plays a small EMF picture through the page into a recording context and checks where its strokes
 * land. Mapped applies the transform recorded with a call to points of the picture, which gives
 * their device positions. The tests cover placing and turning the box, the clip, and a metafile
 * object that is drawn, has pens suppressed and is then selected.
 */
#include "exchange/metafile/MetaFileDC.h"
#include "model/DrawPage.h"
#include "model/MetafileObject.h"
#include "platform/RecordingDC.h"
#include "platform/tests/FileBytes.h"

#include <gtest/gtest.h>

namespace {

using Op = CRecordedCall::Op;

// Three strokes of 288 reference pixels square on a 25.4 mm frame: a four-point outline, a
// three-point one and a two-point one, each with its own pen.
std::vector<uint8_t> CutPicture() {
    return ReadFileBytes(std::string(VOLTARI_TEST_DATA_DIR) +
                         "/../../../exchange/metafile/tests/data/cut.emf");
}

CMetaFileDC Picture() {
    CMetaFileDC picture;
    // A fatal ASSERT_TRUE cannot be used in a function that returns a value.
    EXPECT_TRUE(picture.SetBits(CutPicture()));
    return picture;
}

// Map changes x and y in place; they are copies, so the caller's values are unaffected.
CDevicePoint Mapped(const CRecordedCall& call, double x, double y) {
    call.m_state.m_transform.Map(x, y);
    return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

TEST(DrawPageMetafileTest, TheBoxStandsOnItsLowerLeftCornerAndTurnsWithThePage) {
    struct Case {
        const char* name;
        int32_t nRotation;
        bool bMirror;
        int nResult;
        CDevicePoint topLeft;     // where the picture's top-left lands
        CDevicePoint bottomRight; // and its bottom-right
    };
    // The lower-left corner (100, 400) stays fixed. Upright, the top is at 400 - 288 = 112; a half
    // turn puts it at 400 + 288 = 688 and the right side at 100 - 288 = -188. Quarter turns return
    // 0 and draw nothing.
    const Case cases[] = {
        {"upright", 0, false, 1, {100, 112}, {388, 400}},
        {"half turn", 180, false, 1, {100, 688}, {-188, 400}},
        {"mirrored", 0, true, 1, {100, 112}, {-188, 400}},
        {"quarter turn", 90, false, 0, {}, {}},
        {"three quarters", 270, false, 0, {}, {}},
    };
    const CMetaFileDC picture = Picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawPage page;
        page.m_nRotation = c.nRotation;
        page.m_bMirror = c.bMirror;
        CRecordingDC dc;
        EXPECT_EQ(page.DrawMetafile(dc, picture, 100, 400, 288, 288, 0.0), c.nResult);
        const auto polylines = dc.CallsOf(Op::polyline);
        if (c.nResult == 0) {
            EXPECT_TRUE(dc.Calls().empty());
            continue;
        }
        ASSERT_EQ(polylines.size(), 3u);
        EXPECT_EQ(Mapped(*polylines[0], 0, 0), c.topLeft);
        EXPECT_EQ(Mapped(*polylines[0], 288, 288), c.bottomRight);
        EXPECT_EQ(dc.GetWorldTransform(), CWorldTransform{});
        // SaveDC returns the new depth, so 1 means that playing left no saved state behind.
        EXPECT_EQ(dc.SaveDC(), 1);
    }
}

TEST(DrawPageMetafileTest, NothingIsDrawnOutsideTheClip) {
    const CMetaFileDC picture = Picture();
    CDrawPage page;
    page.SetClipRect(CDeviceRect{1000, 1000, 1100, 1100});
    CRecordingDC dc;
    EXPECT_EQ(page.DrawMetafile(dc, picture, 100, 400, 288, 288, 0.0), 0);
    EXPECT_TRUE(dc.Calls().empty());
    // A box that reaches into the clip plays, moved by the clip's origin.
    EXPECT_EQ(page.DrawMetafile(dc, picture, 1050, 1200, 288, 288, 0.0), 1);
    // The box spans 1050 to 1338 across and 912 to 1200 down, so it overlaps the clip in both
    // directions.
    EXPECT_EQ(dc.CallsOf(Op::polyline).size(), 3u);
}

TEST(DrawPageMetafileTest, APlacedPictureShowsUnlessSelectedAndItsSuppressedPensStayOff) {
    CDrawPage page;
    page.m_dScale = 0.01;
    CMetafileObject object;
    object.m_ptPosition = {10, 20};
    object.m_size = {25.4, 25.4};
    object.m_pMetaFile = std::make_unique<CMetaFileDC>(Picture());
    object.RecalcBounds();

    CRecordingDC dc;
    ASSERT_TRUE(object.Draw(dc, page));
    auto polylines = dc.CallsOf(Op::polyline);
    ASSERT_EQ(polylines.size(), 3u);
    // 25.4 mm at 10 device units a millimetre: the picture's 288 pixels become 254 units.
    const CDevicePoint corner = page.DocToDevice(object.m_ptPosition);
    // Picture y runs downwards, so (0, 288) is the lower-left corner, which sits on the object's
    // position.
    EXPECT_EQ(Mapped(*polylines[0], 0, 288), corner);
    EXPECT_EQ(Mapped(*polylines[0], 288, 0), (CDevicePoint{corner.x + 254, corner.y - 254}));

    // The first two pens are the cut lines: switched off, their strokes draw nothing.
    object.m_pMetaFile->SuppressPens({0, -1.0, 0.0, 0xFAFAF9, 0});
    object.m_pMetaFile->SuppressPens({0, -1.0, 0.0, 0xFAF9FA, 0});
    dc.Clear();
    ASSERT_TRUE(object.Draw(dc, page));
    polylines = dc.CallsOf(Op::polyline);
    // Suppressed strokes are still played, only with a null pen, so the count stays at three.
    ASSERT_EQ(polylines.size(), 3u);
    EXPECT_EQ(polylines[0]->m_state.m_pen.m_style, CPen::Style::null);
    EXPECT_EQ(polylines[1]->m_state.m_pen.m_style, CPen::Style::null);
    EXPECT_EQ(polylines[2]->m_state.m_pen.m_style, CPen::Style::solid);

    object.m_bSelected = true;
    dc.Clear();
    ASSERT_TRUE(object.Draw(dc, page));
    EXPECT_TRUE(dc.CallsOf(Op::polyline).empty());
    // A selected object is shown by four lines in place of the picture.
    EXPECT_EQ(dc.CallsOf(Op::lineTo).size(), 4u);
}

} // namespace
