/*
 * Checks where and how an image object appears on a page, partly by pixels on a Qt image and
 * partly by the stretchBitmap calls of a recording context. BlockImageAt supplies an object whose
 * four coloured quarters make a turn, mirror or shift visible. Each test puts it on a page, draws
 * the page, and mostly asks DocToDevice of the same page where a document point has landed. That
 * question comes after drawing, because scale, origin, rotation and mirror are given to the draw
 * call and DocToDevice takes only the point. Document y grows upwards, device y downwards.
 */
#include "model/DrawPage.h"
#include "model/ImageObject.h"
#include "model/PolylineObject.h"
#include "model/tests/ImageFixtures.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr double kScale = 0.004; // 4 pixels per millimetre

// 2 x 2 blocks of 10 pixels: red, green / blue, black (blue, green, red order in memory).
constexpr uint8_t kBlocks[2][2][3] = {{{0, 0, 255}, {0, 255, 0}}, {{255, 0, 0}, {0, 0, 0}}};
// The same blocks as Qt pixels, 0xAARRGGBB with full alpha. Both tables keep the order
// [row][column] with the top row first, so a change in one needs the same change in the other.
constexpr QRgb kQBlocks[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFF000000}};

// (x, y) is the lower left corner, and the frame runs counter-clockwise from it. At 80 by 40
// millimetres and the scale used here, each block covers 160 by 80 device pixels.
std::unique_ptr<CImageObject> BlockImageAt(double x, double y, double w, double h) {
    auto pObject = std::make_unique<CImageObject>();
    pObject->m_pImage =
        MakeImage(std::make_unique<CColorImage>(), 20, 20, nullptr, [](int32_t row, int32_t k) {
            // k counts bytes: 20 pixels take 60, k / 30 picks the block and k % 3 the channel, so
            // byte 35 of row 12 is kBlocks[1][1][2]. Bytes from 60 on pad the row.
            return k < 60 ? kBlocks[row / 10][k / 30][k % 3] : uint8_t(0);
        });
    pObject->m_ptPosition = {x, y};
    pObject->m_dWidth = w;
    pObject->m_dHeight = h;
    pObject->m_ptFrame = {CPointD{x, y}, CPointD{x + w, y}, CPointD{x + w, y + h}, CPointD{x, y + h}};
    pObject->RecalcBounds();
    return pObject;
}

TEST(ImageObjectDraw, ThePictureStaysOnItsDrawingPointsWhateverTheTurnOrMirror) {
    struct Case {
        int32_t nRotation;
        bool bMirror;
    };
    for (const Case c : {Case{0, false}, Case{180, false}, Case{0, true}, Case{180, true}}) {
        CDrawPage page;
        page.m_ptExtMax = {100, 100};
        page.m_objects.push_back(BlockImageAt(10, 10, 80, 40));
        // 100 millimetres at 4 pixels each fill the 400 pixels exactly, so the whole page fits on
        // the image.
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CQtPainterDC dc(image);
            page.DrawAllForOutput(dc, kScale, {0, 0}, c.nRotation, c.bMirror);
        }
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col) {
                // One pixel inside the block's corner nearest the picture's centre, and its middle.
                for (const double inset : {0.3, 0.5}) {
                    // u and v are fractions of the picture's width and height. Inset 0.3 gives
                    // 0.35 or 0.65, inset 0.5 gives 0.25 or 0.75, so each probe lies clearly
                    // within one block.
                    const double u = (col + (col == 0 ? 1.0 - inset : inset)) / 2.0;
                    const double v = (row + (row == 0 ? 1.0 - inset : inset)) / 2.0;
                    // v counts down from the picture's top edge at y = 50, so v = 0.25 is document
                    // y = 40.
                    const CDevicePoint pt = page.DocToDevice({10 + 80 * u, 50 - 40 * v});
                    EXPECT_EQ(image.pixel(pt.x, pt.y), kQBlocks[row][col])
                        << "rotation " << c.nRotation << " mirror " << c.bMirror << " block " << row << col;
                }
            }
        // (5, 5) lies outside the picture, which starts at 10, so the white background must still
        // be there.
        EXPECT_EQ(image.pixel(page.DocToDevice({5, 5}).x, page.DocToDevice({5, 5}).y), 0xFFFFFFFF);
    }
}

TEST(ImageObjectDraw, AClippedPaintShowsTheSamePixelsAsTheWholeOne) {
    // The clip covers the middle of the picture, where the four blocks meet.
    const CDeviceRect clip{150, 230, 250, 330};
    CDrawPage page;
    page.m_ptExtMax = {100, 100};
    page.m_objects.push_back(BlockImageAt(10, 10, 80, 40));
    page.m_dScale = kScale;
    page.SetClipRect(clip);
    // The surface is only as large as the clip, so its pixel (0, 0) is device point (150, 230).
    // The blocks meet at document (50, 30), which is device (200, 400 - 120).
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CQtPainterDC dc(image);
        page.DrawAllForOutput(dc, kScale, {0, 0}, 0, false);
    }
    // The blocks meet at device (200, 280): the surface's (50, 50).
    const std::pair<QPoint, QRgb> probes[] = {{{48, 48}, kQBlocks[0][0]}, {{51, 48}, kQBlocks[0][1]},
                                              {{48, 51}, kQBlocks[1][0]}, {{51, 51}, kQBlocks[1][1]},
                                              {{2, 2}, kQBlocks[0][0]},   {{97, 97}, kQBlocks[1][1]}};
    // The probes at 48 and 51 sit close on both sides of the meeting point, so a shift of a few
    // pixels caused by clipping gives a wrong colour.
    for (const auto& [point, colour] : probes)
        EXPECT_EQ(image.pixel(point), colour) << point.x() << "," << point.y();
}

TEST(ImageObjectDraw, AQuarterTurnedPageShowsTheFrameButNoPicture) {
    for (const bool bSelected : {false, true}) {
        CDrawPage page;
        page.m_ptExtMax = {100, 100};
        page.m_objects.push_back(BlockImageAt(10, 10, 80, 40));
        page.m_objects[0]->m_bSelected = bSelected;
        CRecordingDC dc;
        page.DrawAll(dc, kScale, {0, 0}, 90);
        EXPECT_TRUE(dc.CallsOf(CRecordedCall::Op::stretchBitmap).empty()) << bSelected;
        EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::lineTo).empty(), false) << bSelected;
        // The context goes on recording, so the check below sees the calls of both draws. It works
        // because the quarter-turned draw was just shown to add no bitmap.
        page.DrawAll(dc, kScale, {0, 0}, 0);
        EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::stretchBitmap).empty(), bSelected)
            << "a selected image shows only its frame";
    }
}

TEST(ImageObjectDraw, AnEnlargedPictureIsDrawnOneCellAtATimeOnAccumulatedEdges) {
    // 1100 x 700 pixels at 2 device pixels each: cells of 512, 512, 76 across and 512, 188 down.
    CDrawPage page;
    page.m_ptExtMax = {1000, 1000};
    auto pObject = BlockImageAt(10, 10, 550, 350);
    // Only the picture is replaced, the frame stays: 550 millimetres are 2200 device pixels for
    // 1100 picture pixels, hence 2 for each.
    pObject->m_pImage = MakeImage(std::make_unique<CColorImage>(), 1100, 700, nullptr,
                                  [](int32_t y, int32_t k) { return uint8_t(y + k); });
    page.m_objects.push_back(std::move(pObject));
    CRecordingDC dc;
    page.DrawAllForOutput(dc, kScale, {0, 0}, 0, false);
    const CDevicePoint corner = page.DocToDevice({10, 10});
    const auto calls = dc.CallsOf(CRecordedCall::Op::stretchBitmap);
    ASSERT_EQ(calls.size(), 6u);
    // Cell edges in device pixels from the picture's left and top: 512 * 2, 1024 * 2 and 1100 * 2
    // across, 512 * 2 and 700 * 2 down.
    const int32_t xs[] = {0, 1024, 2048, 2200};
    const int32_t ys[] = {0, 1024, 1400};
    for (size_t i = 0; i < calls.size(); ++i) {
        // Cells come left to right, then top to bottom: call 4 is column 1 of row 1, from 1024 to
        // 2048 across and 1024 to 1400 down.
        const size_t c = i % 3;
        const size_t r = i / 3;
        // corner is the picture's lower left, so its top lies 1400 pixels higher.
        EXPECT_EQ(calls[i]->m_rect, (CDeviceRect{corner.x + xs[c], corner.y - 1400 + ys[r],
                                                 corner.x + xs[c + 1], corner.y - 1400 + ys[r + 1]}))
            << i;
        // Each bitmap holds just its own cell; the last one is 76 by 188 pixels.
        EXPECT_EQ(calls[i]->m_nBitmapWidth, (xs[c + 1] - xs[c]) / 2) << i;
        EXPECT_EQ(calls[i]->m_nBitmapHeight, (ys[r + 1] - ys[r]) / 2) << i;
        EXPECT_TRUE(calls[i]->m_bBottomUp);
        EXPECT_EQ(calls[i]->m_bitmapFormat, CDeviceBitmap::Format::bgr24);
    }
}

TEST(ImageObjectDraw, TheOutlineNarrowsThePictureUnlessItIsShownSelected) {
    for (const bool bShowSelected : {false, true}) {
        CDrawPage page;
        page.m_ptExtMax = {100, 100};
        auto pObject = BlockImageAt(10, 10, 80, 40);
        // A triangle over the left half: the right blocks fall outside it.
        auto pOutline = std::make_unique<CPolylineObject>();
        pOutline->m_nFlags = 1;
        pOutline->m_vertices = {{10, 10, 0, 0, 0}, {50, 10, 0, 0, 0}, {10, 50, 0, 0, 0}};
        // The outline's selection and the page's switch change together, so the test covers both
        // on and both off, not one alone.
        pOutline->m_bSelected = bShowSelected;
        pObject->m_pTraceResult = std::move(pOutline);
        page.m_objects.push_back(std::move(pObject));
        page.m_bShowTraceResults = bShowSelected;
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CQtPainterDC dc(image);
            page.DrawAllForOutput(dc, kScale, {0, 0}, 0, false);
        }
        // The slanted side is the line x + y = 60: (15, 15) is inside, in the lower left block,
        // and (80, 40) is outside, in the upper right one.
        const CDevicePoint inside = page.DocToDevice({15, 15});
        const CDevicePoint outside = page.DocToDevice({80, 40});
        EXPECT_EQ(image.pixel(inside.x, inside.y), kQBlocks[1][0]) << bShowSelected;
        EXPECT_EQ(image.pixel(outside.x, outside.y), bShowSelected ? kQBlocks[0][1] : 0xFFFFFFFF)
            << bShowSelected;
    }
}

TEST(ImageObjectDraw, ThePictureFillsItsFrameToThePixelsThePagePlacesItsCornersAt) {
    // At 4 pixels a millimetre the corners fall at 40.9 and 361.3 across: the frame spans 321 pixels
    // where the width alone scales to 320.4 (and likewise down).
    struct Case {
        int32_t nRotation;
        bool bMirror;
    };
    for (const Case c : {Case{0, false}, Case{180, false}, Case{0, true}, Case{180, true}}) {
        CDrawPage page;
        page.m_ptExtMax = {100, 100};
        page.m_objects.push_back(BlockImageAt(10.225, 10.225, 80.1, 40.1));
        CRecordingDC dc;
        // The origin is not zero, so drawing and DocToDevice have to apply it alike for the
        // rectangles to agree.
        page.DrawAllForOutput(dc, kScale, {7, 3}, c.nRotation, c.bMirror);
        const auto calls = dc.CallsOf(CRecordedCall::Op::stretchBitmap);
        ASSERT_FALSE(calls.empty());
        // A turned or mirrored picture may come with its edges swapped. Each rectangle is put in
        // order first, since the union below takes left and top as the smaller values.
        CDeviceRect drawn = calls[0]->m_rect.Normalized();
        for (const auto* pCall : calls) {
            const CDeviceRect rect = pCall->m_rect.Normalized();
            drawn = {std::min(drawn.left, rect.left), std::min(drawn.top, rect.top),
                     std::max(drawn.right, rect.right), std::max(drawn.bottom, rect.bottom)};
        }
        const CDevicePoint near = page.DocToDevice({10.225, 10.225});
        const CDevicePoint far = page.DocToDevice({90.325, 50.325});
        // Turning or mirroring changes which corner is left or upper, so the expected rectangle is
        // sorted as well.
        EXPECT_EQ(drawn, (CDeviceRect{std::min(near.x, far.x), std::min(near.y, far.y),
                                      std::max(near.x, far.x), std::max(near.y, far.y)}))
            << "rotation " << c.nRotation << " mirror " << c.bMirror;
    }
}

} // namespace
