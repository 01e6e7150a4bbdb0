/*
 * Checks how the colour button paints its swatch and when it repaints. The first two tests paint
 * into a recording DC and compare the calls and the pen and brush in force. The gradient test
 * paints into an image and compares it with one drawn by the gradient model. The last test shows
 * the button in a real window and counts paint events.
 */
#include "dialogs/ColorButton.h"

#include "dialogs/tests/PaintEventCount.h"
#include "model/GradientFill.h"
#include "platform/ColorRef.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using Op = CRecordedCall::Op;
constexpr CDeviceRect kSquare{0, 0, 20, 20};

std::vector<Op> OpsOf(const CRecordingDC& dc) {
    std::vector<Op> ops;
    for (const CRecordedCall& call : dc.Calls())
        ops.push_back(call.m_op);
    return ops;
}

} // namespace

TEST(ColorButton, NoneIsWhiteWithARedTwoPixelDiagonal) {
    TestApp();
    CColorButton button;
    CRecordingDC dc;
    button.PaintSwatch(dc, kSquare);

    const auto rectangles = dc.CallsOf(Op::rectangle);
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0]->m_rect, kSquare);
    EXPECT_EQ(rectangles[0]->m_state.m_brush, CBrush::Solid(0xFFFFFF));
    const auto lines = dc.CallsOf(Op::lineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_state.m_pen, CPen::Solid(2, RgbColor(255, 0, 0)));
    // The diagonal runs from the bottom left pixel (0, 19) to the top right one (19, 0), since the
    // last pixel of a 20 wide square is 19.
    EXPECT_EQ(lines[0]->m_points, (std::vector<CDevicePoint>{{19, 0}}));
    EXPECT_EQ(dc.CallsOf(Op::moveTo)[0]->m_points, (std::vector<CDevicePoint>{{0, 19}}));
    // The caller's state comes back.
    EXPECT_EQ(OpsOf(dc).front(), Op::saveDC);
    EXPECT_EQ(OpsOf(dc).back(), Op::restoreDC);
}

TEST(ColorButton, DisabledShowsTheFaceWhateverTheKindAndSolidItsColour) {
    TestApp();
    CColorButton button;
    // Read while the button is still enabled, so the disabled swatch is compared with the colour
    // of the enabled face.
    const uint32_t crFace = RgbColor(uint8_t(button.palette().color(QPalette::Button).red()),
                                     uint8_t(button.palette().color(QPalette::Button).green()),
                                     uint8_t(button.palette().color(QPalette::Button).blue()));
    for (const int nKind : {0, 1, 2}) {
        button.SetFill(nKind, RgbColor(1, 2, 3));
        button.setEnabled(false);
        CRecordingDC disabled;
        button.PaintSwatch(disabled, kSquare);
        // The exact list of calls also proves that no diagonal and no gradient is drawn, whichever
        // kind is set.
        EXPECT_EQ(OpsOf(disabled),
                  (std::vector{Op::saveDC, Op::setPen, Op::setBrush, Op::rectangle, Op::restoreDC}))
            << nKind;
        EXPECT_EQ(disabled.CallsOf(Op::rectangle)[0]->m_state.m_brush, CBrush::Solid(crFace));

        button.setEnabled(true);
        CRecordingDC enabled;
        button.PaintSwatch(enabled, kSquare);
        // The fill colour is expected of kind 1 only; for 0 and 2 the enabled painting runs
        // without a comparison.
        if (nKind == 1) {
            EXPECT_EQ(enabled.CallsOf(Op::rectangle)[0]->m_state.m_brush, CBrush::Solid(RgbColor(1, 2, 3)));
        }
    }
}

TEST(ColorButton, GradientSwatchIsTheModelsGradientPixelForPixel) {
    TestApp();
    CColorButton button;
    button.SetGradient(0, RgbColor(255, 0, 0), RgbColor(0, 0, 255));
    button.SetFill(CColorButton::kindGradient, 0);
    const CDeviceRect square{0, 0, 64, 64};
    QImage swatch(64, 64, QImage::Format_RGB32);
    // Both images start out black, so pixels that neither painter touches compare equal.
    swatch.fill(Qt::black);
    {
        // The block destroys the DC before the image is read.
        CQtPainterDC dc(swatch);
        button.PaintSwatch(dc, square);
    }
    QImage expected(64, 64, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        CQtPainterDC dc(expected);
        CGradientFill gradient;
        gradient.m_nKind = 0;
        gradient.m_crFirst = RgbColor(255, 0, 0);
        gradient.m_crSecond = RgbColor(0, 0, 255);
        gradient.m_nParamA = 0;
        gradient.m_nParamB = 0;
        gradient.m_rect = square;
        gradient.Draw(&dc);
    }
    EXPECT_EQ(swatch, expected);
    // Two images left black would be equal as well; different opposite corners show that a
    // gradient is there.
    EXPECT_NE(swatch.pixel(0, 0), swatch.pixel(63, 63)) << "the gradient painted nothing";
}

TEST(ColorButton, EqualValuesCauseNoRepaint) {
    TestApp();
    CColorButton button;
    button.resize(30, 30);
    button.SetFill(1, RgbColor(9, 9, 9));
    button.SetGradient(0, 1, 2);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    // Lets the paints caused by showing the window pass before counting starts.
    QApplication::processEvents();
    CPaintEventCount paints(button);

    button.SetFill(1, RgbColor(9, 9, 9));
    button.SetGradient(0, 1, 2);
    // A repaint is queued, not immediate, so the events must run before a count of zero means
    // anything.
    QApplication::processEvents();
    EXPECT_EQ(paints.Count(), 0);

    // One step of blue is enough of a change. The paint event comes later, hence the wait.
    button.SetFill(1, RgbColor(9, 9, 10));
    EXPECT_TRUE(PumpUntil([&] { return paints.Count() > 0; }));
}
