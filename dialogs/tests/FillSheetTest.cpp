/*
 * Tests the fill settings sheet, the painter of its preview and the solid colour page. The sheet
 * tests put a fill record into the page, show the sheet, move its controls and read the same
 * record back. The painter is checked in two ways: a gradient pixel by pixel against the model's
 * own gradient class, and the transparent mark through recorded drawing calls. Fill types 0, 1 and
 * 2 appear as transparent, one colour and a gradient between two colours.
 */
#include "dialogs/FillPreview.h"
#include "dialogs/GradationPage.h"
#include "dialogs/SolidColorPage.h"
#include "dialogs/SolidSetPropSheet.h"
#include "model/GradientFill.h"
#include "platform/ColorRef.h"
#include "platform/RecordingDC.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using Page = CGradationPage;

struct CSheetFixture : CQtAppFirst {
    explicit CSheetFixture(const CFillRecord& fill) : sheet(CSolidSetPropSheet::kCaptionId, nullptr) {
        // The record is stored before show(), so the controls come up with its values.
        sheet.FillPage().m_fill = fill;
        sheet.show();
    }
    template <typename T = QWidget> T& Control(int nId) { return *FindControl<T>(sheet, nId); }

    CSolidSetPropSheet sheet;
};

CFillRecord FillOfType(int nType) {
    CFillRecord fill;
    fill.m_nFillType = nType;
    return fill;
}

} // namespace

TEST(FillSheet, AnUnknownTypeShowsTransparentAndBecomesZero) {
    // 7 is no entry of the type list. The page falls back to the transparent entry, and after
    // accept() the record holds 0 instead of 7.
    CSheetFixture fixture(FillOfType(7));
    EXPECT_EQ(fixture.sheet.windowTitle(), QStringLiteral("Fill Settings"));
    EXPECT_EQ(fixture.Control<QComboBox>(Page::IDC_FILL_TYPE).currentText(), QStringLiteral("Transparent"));
    fixture.sheet.accept();
    EXPECT_EQ(fixture.sheet.FillPage().m_fill.m_nFillType, 0);
    // isVisibleTo() tells whether a control is hidden in itself, relative to the sheet, whatever
    // the state of the window.
    for (const int nId : {Page::IDC_UNUSED_GROUP, Page::IDC_UNUSED_ICON, Page::IDC_UNUSED_CHECK})
        EXPECT_FALSE(fixture.Control(nId).isVisibleTo(&fixture.sheet)) << nId;
    EXPECT_TRUE(fixture.Control<QCheckBox>(Page::IDC_UNUSED_CHECK).text().isEmpty());
}

TEST(FillSheet, TheRotationSliderKeepsAFractionUntilItMovesToAnotherDegree) {
    CFillRecord fill = FillOfType(2);
    fill.m_dRotation = 45.6;
    CSheetFixture fixture(fill);
    auto& rotation = fixture.Control<QSlider>(Page::IDC_ROTATION);
    // A reference into the page's record, so the later comparisons see each change the slider
    // makes.
    const double& dRotation = fixture.sheet.FillPage().m_fill.m_dRotation;
    // The slider has whole degrees and drops the fraction: 45.6 shows as 45, not 46.
    EXPECT_EQ(rotation.value(), 45);
    EXPECT_EQ(rotation.minimum(), -180);
    EXPECT_EQ(rotation.maximum(), 180);
    rotation.setValue(46);
    EXPECT_EQ(dRotation, 46.0);
    rotation.setValue(45);
    EXPECT_EQ(dRotation, 45.0);

    CFillRecord back = FillOfType(2);
    back.m_dRotation = 45.6;
    CSheetFixture returned(back);
    auto& returnedRotation = returned.Control<QSlider>(Page::IDC_ROTATION);
    // Going to 44 and back to 45 overwrites the stored 45.6, although the slider ends where it
    // began.
    returnedRotation.setValue(44);
    returnedRotation.setValue(45);
    EXPECT_EQ(returned.sheet.FillPage().m_fill.m_dRotation, 45.0) << "a move away and back is a move";

    CFillRecord still = FillOfType(2);
    still.m_dRotation = 45.6;
    still.m_nHorizontal = 20;
    CSheetFixture untouched(still);
    // The slider already stands at 45, and Qt sends no valueChanged for an equal value, so 45.6
    // survives. Moving the horizontal slider next must not write the rotation back from its
    // rounded position either.
    untouched.Control<QSlider>(Page::IDC_ROTATION).setValue(45);
    untouched.Control<QSlider>(Page::IDC_HORIZONTAL).setValue(30);
    EXPECT_EQ(untouched.sheet.FillPage().m_fill.m_dRotation, 45.6);
    EXPECT_EQ(untouched.sheet.FillPage().m_fill.m_nHorizontal, 30);
}

TEST(FillSheet, RowsFollowTheType) {
    CSheetFixture fixture(FillOfType(1));
    const auto shown = [&](int nId) { return fixture.Control(nId).isVisibleTo(&fixture.sheet); };
    EXPECT_TRUE(shown(Page::IDC_FILL_SWATCH));
    EXPECT_TRUE(shown(Page::IDC_FILL_MODIFY));
    // The single colour and the gradient's start colour share one line of the page, so one of them
    // has to be hidden while the other shows.
    EXPECT_EQ(fixture.Control(Page::IDC_FILL_SWATCH).y(), fixture.Control(Page::IDC_START_SWATCH).y());
    for (const int nId : {Page::IDC_START_SWATCH, Page::IDC_END_SWATCH, Page::IDC_HORIZONTAL,
                          Page::IDC_VERTICAL, Page::IDC_ROTATION})
        EXPECT_FALSE(shown(nId)) << nId;

    // Here setting the index from code is enough to switch the rows and store the type; no
    // activated signal is emitted.
    fixture.Control<QComboBox>(Page::IDC_FILL_TYPE).setCurrentIndex(2);
    EXPECT_FALSE(shown(Page::IDC_FILL_SWATCH));
    for (const int nId : {Page::IDC_START_SWATCH, Page::IDC_END_MODIFY, Page::IDC_ROTATION})
        EXPECT_TRUE(shown(nId)) << nId;
    EXPECT_EQ(fixture.sheet.FillPage().m_fill.m_nFillType, 2);

    fixture.Control<QComboBox>(Page::IDC_FILL_TYPE).setCurrentIndex(0);
    for (const int nId : {Page::IDC_FILL_SWATCH, Page::IDC_START_SWATCH, Page::IDC_ROTATION})
        EXPECT_FALSE(shown(nId)) << nId;
}

TEST(FillPreview, GradientIsTheModelsGradientAndTransparentARedDiagonal) {
    TestApp();
    CFillRecord fill = FillOfType(2);
    fill.m_crStart = RgbColor(0, 128, 0);
    fill.m_crEnd = RgbColor(255, 255, 0);
    fill.m_nHorizontal = 30;
    fill.m_nVertical = 70;
    fill.m_dRotation = 30.0;
    const CDeviceRect square{4, 4, 104, 104};
    QImage preview(108, 108, QImage::Format_RGB32);
    // A new QImage has undefined pixels. Both images start white because the comparison also
    // covers the 4 pixel border around the square.
    preview.fill(Qt::white);
    {
        // The block ends the painter's life before the image is compared.
        CQtPainterDC dc(preview);
        PaintFillPreview(dc, square, fill);
    }
    QImage expected(108, 108, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        CQtPainterDC dc(expected);
        CGradientFill gradient;
        gradient.m_nKind = 0;
        gradient.m_crFirst = fill.m_crStart;
        gradient.m_crSecond = fill.m_crEnd;
        // The horizontal value goes to the first parameter and the vertical one to the second. The
        // unequal 30 and 70 would reveal a swap.
        gradient.m_nParamA = 30;
        gradient.m_nParamB = 70;
        gradient.m_dAngle = 30.0;
        gradient.m_rect = square;
        gradient.Draw(&dc);
    }
    EXPECT_EQ(preview, expected);

    CRecordingDC dc;
    PaintFillPreview(dc, square, FillOfType(0));
    const auto lines = dc.CallsOf(CRecordedCall::Op::lineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_state.m_pen, CPen::Solid(3, RgbColor(255, 0, 0)));
    // The right and bottom edges of the square lie outside it, so the diagonal runs from (4, 103)
    // to (103, 4), not to 104.
    EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::moveTo)[0]->m_points[0], (CDevicePoint{4, 103}));
    EXPECT_EQ(lines[0]->m_points[0], (CDevicePoint{103, 4}));
}

TEST(FillPreview, TheSquareIsTheLargestThatFitsLessEightCentred) {
    TestApp();
    CFillRecord fill;
    CFillPreview preview(fill);
    preview.resize(120, 80);
    // The smaller side decides: 80 - 8 = 72. Centred in 120 x 80 that gives left (120 - 72) / 2 =
    // 24 and top 4, hence right 96 and bottom 76.
    EXPECT_EQ(preview.PreviewSquare(), (CDeviceRect{24, 4, 96, 76}));
}

TEST(SolidColorPage, NoFillDisablesTheColourAndSetsTheSwitch) {
    TestApp();
    CSolidColorPage page;
    page.m_nFillSwitch = 0;
    page.m_crColor = RgbColor(7, 8, 9);
    // Called directly because this page is never shown, and after the members are set, since it
    // fills the controls from them.
    page.OnInitDialog();
    auto* pNoFill = FindControl<QCheckBox>(page, CSolidColorPage::IDC_NO_FILL);
    // The switch and the check box are opposites: 0 means "no fill" is checked, and clearing the
    // box stores 1.
    EXPECT_TRUE(pNoFill->isChecked());
    EXPECT_FALSE(FindControl(page, CSolidColorPage::IDC_MODIFY)->isEnabled());
    // Colour parts are padded with spaces to three characters.
    EXPECT_EQ(FindControl<QLabel>(page, CSolidColorPage::IDC_GREEN)->text(), QStringLiteral("  8"));
    pNoFill->setChecked(false);
    EXPECT_EQ(page.m_nFillSwitch, 1);
    EXPECT_TRUE(FindControl(page, CSolidColorPage::IDC_SWATCH)->isEnabled());
}
