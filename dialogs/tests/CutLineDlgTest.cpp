/*
 * Tests the cut line dialog, the media list opened from it and the dashed line dialog. The tests
 * fill m_settings, show the dialog, act through its controls or handlers and then read m_settings
 * and the cells back. Media are condition files on disk, and messages go to a scripted prompter.
 * Nested dialogs run through callbacks, so nothing waits for a user.
 */
#include "dialogs/CutLineDlg.h"

#include "common/DecimalSeparator.h"
#include "dialogs/ConditionSettingsDlg.h"
#include "dialogs/DashLengthText.h"
#include "dialogs/DashLineDlg.h"
#include "dialogs/EditListCtrl.h"
#include "dialogs/MediaFiles.h"
#include "dialogs/MediaListDlg.h"
#include "dialogs/tests/MediaFolders.h"
#include "platform/MemoryProfileStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

CCutLine Row(const char* pszName, uint32_t crColor, std::vector<std::string> conditions) {
    CCutLine row;
    row.m_strName = pszName;
    row.m_crColor = crColor;
    row.m_bEnabled = 1;
    row.m_conditions = std::move(conditions);
    return row;
}

// The application base is constructed before the members, as widgets need it. The dialog comes
// last because its constructor takes the prompter, profile and files, and so it is also destroyed
// before them. The media are written after the dialog is constructed but before a test shows it.
struct CCutLines : CQtAppFirst {
    explicit CCutLines(std::initializer_list<const char*> media) : dialog(nullptr, prompter, profile, files) {
        for (const char* pszName : media)
            CConditionFile(pszName).WriteCondition(CCutCondition());
    }
    QComboBox& Default() { return *FindControl<QComboBox>(dialog, CCutLineDlg::IDC_DEFAULT); }
    QStringList Cells(int nRow) {
        QStringList cells;
        // Column 0 carries the row's colour; the passes begin at column 1.
        for (int nColumn = 1; nColumn <= CCutLineDlg::kPasses; ++nColumn)
            cells << dialog.Rows().List().item(nRow, nColumn)->text();
        return cells;
    }

    CMediaFolders folders;
    CScriptedPrompter prompter;
    CMemoryProfileStore profile;
    CDiskMediaFiles files;
    CCutLineDlg dialog;
};

} // namespace

TEST(CutLineDlg, RowsShowFivePassesOfKnownMediaByColour) {
    CCutLines cut({"Felt", "Vinyl"});
    cut.dialog.m_settings.m_nCutMode = 1;
    cut.dialog.m_settings.m_strDefaultCondition = "Vinyl";
    // The red row has seven conditions, of which five remain. The green row names a medium that
    // does not exist, so its first pass becomes Use Default and the others a single space. The
    // colours have red in the lowest byte: 0x0000FF is expected as QColor(255, 0, 0) below.
    cut.dialog.m_settings.m_colorRows = {
        Row("red", 0x0000FF, {"Felt", "Vinyl", "Felt", "Use Default", "Felt", "x", "y"}),
        Row("green", 0x00FF00, {"Gone"})};
    cut.dialog.show();
    // Showing the dialog changes the mode from 1 to 2 in the settings themselves, not just in the
    // method box.
    EXPECT_EQ(cut.dialog.m_settings.m_nCutMode, 2);
    EXPECT_EQ(FindControl<QComboBox>(cut.dialog, CCutLineDlg::IDC_METHOD)->currentText(),
              QStringLiteral("Color"));
    EXPECT_FALSE(FindControl(cut.dialog, CCutLineDlg::IDC_METHOD)->isEnabled());
    EXPECT_EQ(cut.Cells(0), (QStringList{"Felt", "Vinyl", "Felt", "Use Default", "Felt"}));
    EXPECT_EQ(cut.Cells(1), (QStringList{"Use Default", " ", " ", " ", " "}));
    // The settings are corrected along with the cells, so unknown media and surplus passes are
    // gone even before OK.
    EXPECT_EQ(cut.dialog.m_settings.m_colorRows[0].m_conditions,
              (std::vector<std::string>{"Felt", "Vinyl", "Felt", "Use Default", "Felt"}));
    EXPECT_EQ(cut.dialog.m_settings.m_colorRows[1].m_conditions,
              (std::vector<std::string>{"Use Default", " ", " ", " ", " "}));
    EXPECT_EQ(cut.Default().currentText(), QStringLiteral("Vinyl"));
    EXPECT_TRUE(cut.Default().isEnabled());
    EXPECT_EQ(cut.dialog.Rows().List().ChoiceRow(2), (QStringList{" ", "Use Default", "Felt", "Vinyl"}));
    EXPECT_EQ(cut.dialog.Rows().List().item(0, 0)->background().color(), QColor(255, 0, 0));

    // A choice and a check box go into the rows.
    cut.dialog.Rows().List().OnEndEdit(1, 3, QStringLiteral("Vinyl"));
    cut.dialog.Rows().List().SetCheck(1, false);
    // Cell column 3 is the third pass and so index 2 in the conditions.
    EXPECT_EQ(cut.dialog.m_settings.m_colorRows[1].m_conditions[2], "Vinyl");
    EXPECT_EQ(cut.dialog.m_settings.m_colorRows[1].m_bEnabled, 0);
}

TEST(CutLineDlg, OneOrNoMediumLeavesNoDefaultToChoose) {
    for (const bool bOne : {true, false}) {
        CCutLines cut({});
        if (bOne)
            CConditionFile("Felt").WriteCondition(CCutCondition());
        // Paper is not among the media in either round. With one medium the default turns into
        // that medium, with none into a single space rather than an empty string.
        cut.dialog.m_settings.m_strDefaultCondition = "Paper";
        cut.dialog.show();
        EXPECT_FALSE(cut.Default().isEnabled());
        EXPECT_FALSE(FindControl(cut.dialog, CCutLineDlg::IDC_DEFAULT_LABEL)->isEnabled());
        EXPECT_EQ(cut.dialog.m_settings.m_strDefaultCondition, bOne ? "Felt" : " ");
    }
}

TEST(CutLineDlg, TheSpinMovesWholeRowsWithinTheList) {
    CCutLines cut({});
    for (int i = 0; i < 3; ++i) {
        cut.dialog.m_settings.m_colorRows.push_back(Row(std::to_string(i).c_str(), 0, {}));
        // The index records where each row started, so order() shows how the rows have been
        // rearranged.
        cut.dialog.m_settings.m_colorRows.back().m_nIndex = i;
    }
    cut.dialog.show();
    CCutLineList& rows = cut.dialog.Rows();
    // With no row selected there is nothing to move.
    EXPECT_FALSE(rows.Spin().isEnabled());
    const auto order = [&] {
        std::vector<int> indexes;
        for (const CCutLine& row : cut.dialog.m_settings.m_colorRows)
            indexes.push_back(row.m_nIndex);
        return indexes;
    };
    rows.List().selectRow(0);
    EXPECT_TRUE(rows.Spin().isEnabled());
    // A step of +1 moves the selected row up and -1 moves it down; at either end the step has no
    // effect.
    rows.Spin().stepBy(1);
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2})) << "the first row cannot go up";
    rows.Spin().stepBy(-1);
    EXPECT_EQ(order(), (std::vector<int>{1, 0, 2}));
    // The selection travels with the row, so the next step moves the same row again.
    EXPECT_EQ(rows.List().currentRow(), 1);
    EXPECT_EQ(rows.List().item(1, 0)->text(), QStringLiteral("0"));
    // The first step takes row 0 from the middle to the end, and the second finds it there and
    // changes nothing.
    rows.Spin().stepBy(-1);
    rows.Spin().stepBy(-1);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 0})) << "the last row cannot go down";
    EXPECT_EQ(rows.Spin().value(), 2);
}

TEST(CutLineDlg, AMediumAddedInTheMediaListShowsAtOnce) {
    CCutLines cut({"Felt"});
    cut.dialog.m_settings.m_colorRows = {Row("red", 0xFF, {"Felt"})};
    cut.dialog.show();
    std::string strSection;
    // The callbacks take the place of modal runs: OnEditMediaList calls this one, OnNew calls the
    // inner one, and that names the new medium Paper and accepts.
    cut.dialog.m_runMediaList = [&](CMediaListDlg& media) {
        media.m_runConditionDialog = [](CConditionSettingsDlg& condition) {
            condition.show();
            FindControl<QLineEdit>(condition, CConditionSettingsDlg::IDC_NAME)
                ->setText(QStringLiteral("Paper"));
            condition.accept();
            return condition.result() == QDialog::Accepted;
        };
        media.OnNew();
    };
    cut.dialog.OnEditMediaList();
    // Felt and Paper. With Felt alone the default box would be disabled, so its being enabled also
    // shows that the dialog took in the new medium.
    EXPECT_EQ(cut.Default().count(), 2);
    EXPECT_TRUE(cut.Default().isEnabled());
    EXPECT_TRUE(cut.dialog.Rows().List().ChoiceRow(1).contains(QStringLiteral("Paper")));
    EXPECT_EQ(cut.Cells(0)[0], QStringLiteral("Felt"));
}

TEST(DashLineDlg, LengthsAreCheckedInTheUnit) {
    struct CCase {
        const char* m_pszText;
        int m_nUnit;
        std::optional<double> m_dMm;
    };
    // Limits are held against the typed number: 100.01 mm is refused although cutting it to a
    // tenth would give 100.0. In inches the limit is 3.94, so 100.076 mm is accepted there. 2.37
    // mm is cut to 2.3.
    for (const CCase& row :
         {CCase{"0.1", 0, 0.1}, CCase{"100", 0, 100.0}, CCase{"0.09", 0, std::nullopt},
          CCase{"100.01", 0, std::nullopt}, CCase{"2.37", 0, 2.3}, CCase{"0.01", 1, 0.254},
          CCase{"3.94", 1, 100.076}, CCase{"3.95", 1, std::nullopt}, CCase{"", 0, std::nullopt}}) {
        const std::optional<double> dMm = ParseDashLength(row.m_pszText, row.m_nUnit);
        // Stops the test on a mismatch, so that neither optional is read while empty.
        ASSERT_EQ(dMm.has_value(), row.m_dMm.has_value()) << row.m_pszText;
        if (dMm) {
            EXPECT_NEAR(*dMm, *row.m_dMm, 1e-9) << row.m_pszText;
        }
    }
}

TEST(DashLineDlg, OkNamesTheRangeAndStaysOpenOnABadLength) {
    CQtAppFirst app;
    CScriptedPrompter prompter;
    SetDecimalSeparator(',');
    CDashLineDlg dialog(nullptr, prompter);
    dialog.m_settings.m_colorRows = {Row("red", 0xFF, {"Felt"})};
    dialog.m_settings.m_colorRows[0].m_nLineKind = 1;
    dialog.show();
    EXPECT_EQ(FindControl<QLineEdit>(dialog, CDashLineDlg::IDC_SEGMENT)->text(), QStringLiteral("2,0"));
    EXPECT_EQ(dialog.Rows().List().item(0, 1)->text(), QStringLiteral("Dashed Line"));
    // Queued before accept, whose range message takes this answer.
    prompter.QueueAnswer(IDOK);
    FindControl<QLineEdit>(dialog, CDashLineDlg::IDC_SPACING)->setText(QStringLiteral("100,5"));
    dialog.accept();
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].m_strText, "Please input a value in the range 0,1 to 100,0.");
    EXPECT_TRUE(dialog.isVisible());
    // Cut to a tenth, 5,05 is stored as 5.0. Changing the line type back to solid turns the row's
    // kind from 1 to 0.
    FindControl<QLineEdit>(dialog, CDashLineDlg::IDC_SPACING)->setText(QStringLiteral("5,05"));
    dialog.Rows().List().OnEndEdit(0, 1, QStringLiteral("Solid Cut Line"));
    dialog.accept();
    // The separator is not tied to the dialog, so the point is put back for the tests that follow.
    SetDecimalSeparator('.');
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.m_settings.m_dDashSpacing, 5.0);
    EXPECT_EQ(dialog.m_settings.m_colorRows[0].m_nLineKind, 0);
}
