/*
 * Works the line setting dialog without a user: the fixture sets style, width and unit, shows the
 * dialog, and the tests edit its controls, call accept or reject and read the members back. The
 * width member counts tenths of a millimetre, so 12 is shown as 1.2, and inches affect only the
 * text shown and typed. Unit 0 is millimetres and unit 1 inches. The list of widths and the
 * reading of typed text are also tested as plain functions. Messages go to a scripted prompter, so
 * an answer is queued before each accept that should be refused.
 */
#include "dialogs/LineSettingDlg.h"

#include "dialogs/LineStyleCombo.h"
#include "dialogs/LineWidthText.h"
#include "dialogs/tests/ScopedSeparator.h"
#include "platform/ColorRef.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The prompter is declared before the dialog because the dialog's constructor takes it. Members
// are destroyed in reverse, so it also outlives the dialog.
struct CLineDialogFixture : CQtAppFirst {
    explicit CLineDialogFixture(int nStyle, int nWidth, int nUnit = 0) : dialog(nullptr, prompter) {
        // The members are filled in before show because the controls take their first contents
        // from them.
        dialog.m_nStyle = nStyle;
        dialog.m_nWidth = nWidth;
        dialog.m_nUnit = nUnit;
        dialog.show();
    }
    QComboBox& Width() { return *FindControl<QComboBox>(dialog, CLineSettingDlg::IDC_WIDTH); }
    CLineStyleCombo& Style() { return *FindControl<CLineStyleCombo>(dialog, CLineSettingDlg::IDC_STYLE); }
    QStringList WidthTexts() {
        QStringList texts;
        for (int i = 0; i < Width().count(); ++i)
            texts << Width().itemText(i);
        return texts;
    }

    CScriptedPrompter prompter;
    CLineSettingDlg dialog;
};

} // namespace

TEST(LineSettingDlg, AWidthOutsideThePresetsIsListedInItsPlaceAndSelected) {
    CLineDialogFixture fixture(0, 12);
    const QStringList texts = fixture.WidthTexts();
    ASSERT_EQ(texts.size(), 29);
    const int nOwn = int(texts.indexOf(QStringLiteral("1.2")));
    // indexOf gives -1 for a missing text, and 0 would leave no entry before it for the next check
    // to read.
    ASSERT_GT(nOwn, 0);
    EXPECT_EQ(texts[nOwn - 1], QStringLiteral("1.0"));
    EXPECT_EQ(texts[nOwn + 1], QStringLiteral("1.5"));
    EXPECT_EQ(fixture.Width().currentIndex(), nOwn);
    EXPECT_EQ(FindControl<QLabel>(fixture.dialog, CLineSettingDlg::IDC_UNIT)->text(), QStringLiteral("mm"));

    CLineDialogFixture preset(0, 15);
    EXPECT_EQ(preset.WidthTexts().size(), 28);
    EXPECT_EQ(preset.Width().currentText(), QStringLiteral("1.5"));
}

TEST(LineSettingDlg, InchesListTheDoubledPresetOnce) {
    // 254 tenths of a millimetre are 25.4 mm, exactly one inch, hence the selected 1.00.
    const CWidthChoices choices = BuildWidthChoices(254, 1);
    EXPECT_EQ(choices.m_items.size(), 27u);
    EXPECT_EQ(std::count_if(choices.m_items.begin(), choices.m_items.end(),
                            [](const CWidthChoice& item) { return item.m_strText == "0.10"; }),
              1);
    EXPECT_EQ(choices.m_items.front().m_strText, "0.01");
    EXPECT_EQ(choices.m_items.back().m_strText, "1.00");
    EXPECT_EQ(choices.m_items[size_t(choices.m_nSelected)].m_strText, "1.00");
}

TEST(LineSettingDlg, TypedWidthsReadInTheUnitAndTheUsersSeparator) {
    struct CCase {
        const char* m_pszText;
        int m_nUnit;
        char m_cSeparator;
        std::optional<int> m_nWidth;
    };
    // Results are cut to whole tenths, not rounded: 0,25 mm is 2.5 tenths and gives 2, while 0.02
    // inch is 0.508 mm and gives 5. The limits 0.1 and 50 mm are themselves valid. A point is
    // refused while the comma is the separator.
    for (const CCase& row :
         {CCase{"0,25", 0, ',', 2}, CCase{"0.25", 0, ',', std::nullopt}, CCase{"50", 0, '.', 500},
          CCase{"50.1", 0, '.', std::nullopt}, CCase{"0.1", 0, '.', 1}, CCase{"0.05", 0, '.', std::nullopt},
          CCase{"0.02", 1, '.', 5}, CCase{"abc", 0, '.', std::nullopt}}) {
        CSeparator separator(row.m_cSeparator);
        EXPECT_EQ(ParseLineWidth(row.m_pszText, row.m_nUnit), row.m_nWidth) << row.m_pszText;
    }
}

TEST(LineSettingDlg, OkWithAWidthOutOfRangeNamesTheRangeAndStays) {
    CLineDialogFixture fixture(0, 10);
    fixture.prompter.QueueAnswer(IDOK);
    fixture.Width().setEditText(QStringLiteral("60"));
    fixture.dialog.accept();
    ASSERT_EQ(fixture.prompter.Shown().size(), 1u);
    EXPECT_EQ(fixture.prompter.Shown()[0].m_strText, "Please input a value in the range 0.1 to 50.0.");
    EXPECT_EQ(fixture.prompter.Shown()[0].m_icon, PromptIcon::exclamation);
    EXPECT_TRUE(fixture.dialog.isVisible());
    // A refused OK writes nothing back to the member.
    EXPECT_EQ(fixture.dialog.m_nWidth, 10);

    // The limits stay 0.1 and 50 mm and are only shown in inches: 0.1 / 25.4 rounds to 0.00 and 50
    // / 25.4 to 1.97. Three inches are 76.2 mm and so too wide.
    CLineDialogFixture inch(0, 10, 1);
    inch.prompter.QueueAnswer(IDOK);
    inch.Width().setEditText(QStringLiteral("3"));
    inch.dialog.accept();
    ASSERT_EQ(inch.prompter.Shown().size(), 1u);
    EXPECT_EQ(inch.prompter.Shown()[0].m_strText, "Please input a value in the range 0.00 to 1.97.");
}

TEST(LineSettingDlg, TheSilentCheckNeverPromptsSoTheDialogCanBeLeft) {
    CLineDialogFixture fixture(0, 10);
    // No answer is queued here, as CheckWidth(false) reports a bad width by its return value
    // alone.
    for (const char* pszText : {"", "60"}) {
        fixture.Width().setEditText(QString::fromLatin1(pszText));
        EXPECT_FALSE(fixture.dialog.CheckWidth(false)) << pszText;
    }
    EXPECT_TRUE(fixture.prompter.Shown().empty());
    fixture.dialog.reject();
    EXPECT_EQ(fixture.dialog.result(), QDialog::Rejected);

    CLineDialogFixture empty(0, 10);
    // The same empty field does prompt, once, when accept makes the check.
    empty.prompter.QueueAnswer(IDOK);
    empty.Width().setEditText(QString());
    empty.dialog.accept();
    ASSERT_EQ(empty.prompter.Shown().size(), 1u);
    EXPECT_EQ(empty.prompter.Shown()[0].m_stringId, 1607u);
}

TEST(LineSettingDlg, OnlySolidLinesCheckTheWidth) {
    CLineDialogFixture fixture(0, 10);
    // Style 3 is not a solid line, so the width box is disabled. OK then neither checks nor stores
    // its text, and the member keeps 10 despite the 999.
    fixture.Style().setCurrentIndex(3);
    EXPECT_FALSE(fixture.Width().isEnabled());
    fixture.Width().setEditText(QStringLiteral("999"));
    fixture.dialog.accept();
    EXPECT_EQ(fixture.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(fixture.dialog.m_nStyle, 3);
    EXPECT_EQ(fixture.dialog.m_nWidth, 10);

    CLineDialogFixture comma(0, 10);
    // The separator changes after the dialog is already open, so accept has to use the one in
    // force when it reads the text.
    CSeparator separator(',');
    comma.Width().setEditText(QStringLiteral("0,25"));
    comma.dialog.accept();
    EXPECT_EQ(comma.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(comma.dialog.m_nWidth, 2);
}

TEST(LineSettingDlg, NoLineDisablesTheColour) {
    // Style 5 is the entry for no line. Going back to style 0 must enable the colour controls at
    // once, without reopening the dialog.
    CLineDialogFixture fixture(5, 10);
    EXPECT_FALSE(FindControl(fixture.dialog, CLineSettingDlg::IDC_MODIFY)->isEnabled());
    EXPECT_FALSE(FindControl(fixture.dialog, CLineSettingDlg::IDC_SWATCH)->isEnabled());
    fixture.Style().setCurrentIndex(0);
    EXPECT_TRUE(FindControl(fixture.dialog, CLineSettingDlg::IDC_MODIFY)->isEnabled());
}

TEST(LineSettingDlg, ModifyReturnsTheColourAndTheCustomColours) {
    CLineDialogFixture fixture(0, 10);
    fixture.dialog.m_customColors.fill(RgbColor(1, 2, 3));
    QColor seenStart;
    QColor seenCustom;
    // The click below does not return until the colour chooser closes, so the steps for the
    // chooser are queued first and run inside its event loop. The captured locals are still alive
    // then.
    QTimer::singleShot(0, [&] {
        auto* pChooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pChooser, nullptr);
        seenStart = pChooser->currentColor();
        // Qt keeps the custom colours for the whole application, not per chooser. The dialog
        // therefore has to load its own array into them before the chooser opens and read them
        // back afterwards.
        seenCustom = QColorDialog::customColor(5);
        QColorDialog::setCustomColor(5, QColor(10, 20, 30));
        pChooser->setCurrentColor(QColor(200, 100, 50));
        pChooser->accept();
    });
    fixture.dialog.m_crColor = RgbColor(9, 8, 7);
    FindControl<QPushButton>(fixture.dialog, CLineSettingDlg::IDC_MODIFY)->click();
    EXPECT_EQ(seenStart, QColor(9, 8, 7));
    EXPECT_EQ(seenCustom, QColor(1, 2, 3));
    EXPECT_EQ(fixture.dialog.m_crColor, RgbColor(200, 100, 50));
    EXPECT_EQ(fixture.dialog.m_customColors[5], RgbColor(10, 20, 30));
    EXPECT_EQ(fixture.dialog.m_customColors[4], RgbColor(1, 2, 3));
    EXPECT_EQ(FindControl<QLabel>(fixture.dialog, CLineSettingDlg::IDC_RED)->text(), QStringLiteral("200"));
    // Colour values are padded to three characters, so 50 has a leading space and 200 has none.
    EXPECT_EQ(FindControl<QLabel>(fixture.dialog, CLineSettingDlg::IDC_BLUE)->text(), QStringLiteral(" 50"));
}
