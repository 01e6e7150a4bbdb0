/*
 * Checks the grid dialog, which stores its spacing in millimetres but shows and accepts it in
 * millimetres or inches, with the decimal separator in force. Typing stores a valid spacing at
 * once and passes over an invalid one silently; accepting the dialog checks again and reports a
 * refusal through the scripted prompter. The fixture fills in the members before showing the
 * dialog, and the tests compare both the controls and the stored grid.
 */
#include "dialogs/GridSettingDlg.h"

#include "dialogs/tests/ScopedSeparator.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct CGridDialog : CQtAppFirst {
    explicit CGridDialog(int nUnit, double dSpacing = 10.0) : dialog(nullptr, prompter) {
        dialog.m_nUnit = nUnit;
        dialog.m_grid.m_dSpacing = dSpacing;
        // Show Grid is on, so the type controls start enabled.
        dialog.m_grid.m_bShowGrid = 1;
        dialog.show();
    }
    template <typename T> T& Control(int nId) { return *FindControl<T>(dialog, nId); }
    QLineEdit& Spacing() { return Control<QLineEdit>(CGridSettingDlg::IDC_SPACING); }

    CScriptedPrompter prompter;
    CGridSettingDlg dialog;
};

} // namespace

TEST(GridSettingDlg, ShowsTheSpacingInTheUnit) {
    CGridDialog mm(0, 12.7);
    // Millimetres are shown whole, with the fraction dropped: 12.7 gives "12".
    EXPECT_EQ(mm.Spacing().text(), QStringLiteral("12"));
    EXPECT_EQ(mm.Control<QLabel>(CGridSettingDlg::IDC_UNIT).text(), QStringLiteral("mm"));
    EXPECT_EQ(mm.Spacing().maxLength(), 10);
    // Set before the inch dialog is shown, so its text is made with the comma: 12.7 / 25.4 = 0.5,
    // shown as "0,50".
    CSeparator comma(',');
    CGridDialog inch(1, 12.7);
    EXPECT_EQ(inch.Spacing().text(), QStringLiteral("0,50"));
    EXPECT_EQ(inch.Control<QLabel>(CGridSettingDlg::IDC_UNIT).text(), QStringLiteral("inch"));
}

TEST(GridSettingDlg, OkTakesTheSpacingInTheUnitOrNamesTheRange) {
    struct Case {
        int nUnit;
        char cSeparator;
        const char* pszText;
        std::optional<double> dStored;
        const char* pszMessage; // when refused
    };
    // The range is checked before the fraction is dropped: 1000.5 is refused although it would
    // shorten to 1000. Millimetres keep no decimals, inches two: 0.567 becomes 0.56, and 0.56 *
    // 25.4 = 14.224. Empty text has a message of its own, while "abc", or a point where a comma is
    // expected, gets the range message. The limits in that message use the current unit and
    // separator.
    const Case cases[] = {
        {0, '.', "12.9", 12.0, nullptr},
        {0, '.', "1000", 1000.0, nullptr},
        {0, '.', "0.5", std::nullopt, "Please input a value in the range 1 to 1000."},
        {0, '.', "1000.5", std::nullopt, "Please input a value in the range 1 to 1000."},
        {0, '.', "", std::nullopt, "That value is invalid."},
        {0, '.', "abc", std::nullopt, "Please input a value in the range 1 to 1000."},
        {0, ',', "12,9", 12.0, nullptr},
        {0, ',', "12.9", std::nullopt, "Please input a value in the range 1 to 1000."},
        {1, '.', "0.5", 12.7, nullptr},
        {1, '.', "0.567", 14.224, nullptr},
        {1, '.', "0.04", 1.016, nullptr},
        {1, '.', "0.03", std::nullopt, "Please input a value in the range 0.04 to 39.37."},
        {1, ',', "39,38", std::nullopt, "Please input a value in the range 0,04 to 39,37."},
    };
    for (const Case& c : cases) {
        CSeparator separator(c.cSeparator);
        CGridDialog fixture(c.nUnit, 7.0);
        // An answer is queued just for the rows that expect a message.
        if (!c.dStored)
            fixture.prompter.QueueAnswer(IDOK);
        // Read before the text changes, because typing can already alter the stored spacing.
        const double dShown = fixture.dialog.m_grid.m_dSpacing;
        fixture.Spacing().setText(QString::fromLatin1(c.pszText));
        fixture.dialog.accept();
        if (c.dStored) {
            EXPECT_EQ(fixture.dialog.result(), QDialog::Accepted) << c.pszText;
            EXPECT_DOUBLE_EQ(fixture.dialog.m_grid.m_dSpacing, *c.dStored) << c.pszText;
            EXPECT_TRUE(fixture.prompter.Shown().empty()) << c.pszText;
            continue;
        }
        EXPECT_TRUE(fixture.dialog.isVisible()) << c.pszText;
        ASSERT_EQ(fixture.prompter.Shown().size(), 1u) << c.pszText;
        EXPECT_EQ(fixture.prompter.Shown()[0].m_strText, c.pszMessage) << c.pszText;
        EXPECT_EQ(fixture.prompter.Shown()[0].m_icon, PromptIcon::exclamation);
        // The refused text is left fully selected, so the next key typed replaces it.
        EXPECT_EQ(fixture.Spacing().selectedText(), fixture.Spacing().text()) << c.pszText;
        EXPECT_EQ(fixture.dialog.m_grid.m_dSpacing, dShown) << c.pszText;
    }
}

TEST(GridSettingDlg, TypingChecksSilently) {
    CGridDialog fixture(0);
    fixture.Spacing().setText(QStringLiteral("25"));
    EXPECT_EQ(fixture.dialog.m_grid.m_dSpacing, 25.0);
    fixture.Spacing().setText(QStringLiteral("2500"));
    // 2500 is above 1000, so the last valid spacing stays and no message appears until the dialog
    // is accepted.
    EXPECT_EQ(fixture.dialog.m_grid.m_dSpacing, 25.0);
    EXPECT_TRUE(fixture.prompter.Shown().empty());
}

TEST(GridSettingDlg, TheTypeControlsFollowShowGridAndKeepTheirValues) {
    CGridDialog fixture(0);
    auto& type = fixture.Control<QComboBox>(CGridSettingDlg::IDC_TYPE);
    auto& label = fixture.Control<QLabel>(CGridSettingDlg::IDC_TYPE_LABEL);
    ASSERT_EQ(type.count(), 2);
    EXPECT_EQ(type.itemText(0), QStringLiteral("Line"));
    EXPECT_EQ(type.itemText(1), QStringLiteral("Dot"));
    EXPECT_EQ(type.itemData(1).toInt(), 1);
    // The index alone does not count as a user's choice in Qt, so activated is sent as well.
    type.setCurrentIndex(1);
    emit type.activated(1);
    fixture.Control<QCheckBox>(CGridSettingDlg::IDC_SNAP_TO_GRID).click();
    EXPECT_TRUE(type.isEnabled());
    // Turns Show Grid off. The type controls go grey but keep "Dot", and accept() still stores
    // type 1.
    fixture.Control<QCheckBox>(CGridSettingDlg::IDC_SHOW_GRID).click();
    EXPECT_FALSE(type.isEnabled());
    EXPECT_FALSE(label.isEnabled());
    EXPECT_EQ(type.currentIndex(), 1);
    fixture.dialog.accept();
    EXPECT_EQ(fixture.dialog.m_grid.m_bShowGrid, 0);
    EXPECT_EQ(fixture.dialog.m_grid.m_nGridType, 1);
    EXPECT_EQ(fixture.dialog.m_grid.m_bSnapToGrid, 1);

    // A stored type that is no row of the list comes up as the first row.
    CQtAppFirst app;
    CScriptedPrompter prompter;
    CGridSettingDlg odd(nullptr, prompter);
    // The list has rows for 0 and 1. Showing the dialog already replaces the stored 7 with 0,
    // without waiting for accept().
    odd.m_grid.m_nGridType = 7;
    odd.show();
    EXPECT_EQ(FindControl<QComboBox>(odd, CGridSettingDlg::IDC_TYPE)->currentIndex(), 0);
    EXPECT_EQ(odd.m_grid.m_nGridType, 0);
    EXPECT_FALSE(FindControl<QComboBox>(odd, CGridSettingDlg::IDC_TYPE)->isEnabled());
}
