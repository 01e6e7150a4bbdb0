/*
 * Opens the preferences dialog under a chosen language and plotter model and checks what it
 * offers, shows and returns. The language comes from the global settings context, which the
 * fixture changes and puts back. The fixture fills the dialog's fields before show(), the combo
 * boxes are read by item data or index, and accept() writes the choice back into the same fields.
 */
#include "dialogs/OptGenericDlg.h"

#include "common/SettingsContext.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The saved context is a member declared ahead of the dialog, so the copy is taken before anything
// changes. Several fixtures in one test are destroyed in reverse order, each restoring what it
// found, which ends at the first state.
struct CPreferences : CQtAppFirst {
    CPreferences(int nLanguageId, int nModel) : saved(GetSettingsContext()) {
        // The dialog member is already constructed here, so the language takes effect because the
        // model list is filled later than the constructor.
        GetSettingsContext().m_nLanguageId = nLanguageId;
        dialog.m_nPlotterModel = nModel;
        dialog.m_nSettingUnit = 1;
        dialog.m_nStepSizeIndex = 3;
        dialog.m_strHeader = "  M0 ";
        dialog.m_strFooter = "\tH\n";
        dialog.show();
    }
    ~CPreferences() { GetSettingsContext() = saved; }
    QComboBox& Combo(int nId) { return *FindControl<QComboBox>(dialog, nId); }
    std::vector<int> ListedModels() {
        std::vector<int> models;
        for (int i = 0; i < Combo(COptGenericDlg::IDC_MODEL).count(); ++i)
            models.push_back(Combo(COptGenericDlg::IDC_MODEL).itemData(i).toInt());
        return models;
    }

    const CSettingsContext saved;
    COptGenericDlg dialog{nullptr};
};

} // namespace

TEST(OptGenericDlg, OffersTheSmallCuttersOfTheLanguageInTableOrder) {
    CPreferences english(1033, 103);
    // English offers six models from 106 down to 101. Japanese lacks 106 and 104, which makes 104
    // the stored model that is not offered below.
    EXPECT_EQ(english.ListedModels(), (std::vector<int>{106, 105, 104, 103, 102, 101}));
    EXPECT_EQ(english.Combo(COptGenericDlg::IDC_MODEL).currentText(), QStringLiteral("LM38-65"));
    EXPECT_TRUE(english.Combo(COptGenericDlg::IDC_MODEL).isEnabled());
    CPreferences japanese(1041, 104);
    EXPECT_EQ(japanese.ListedModels(), (std::vector<int>{105, 103, 102, 101}));
    // A model that is not offered comes up as the first one.
    EXPECT_EQ(japanese.Combo(COptGenericDlg::IDC_MODEL).currentIndex(), 0);
    EXPECT_EQ(japanese.dialog.m_nPlotterModel, 105);
    CPreferences unknown(1033, 999);
    // The field itself is corrected on opening, before OK: 999 becomes 106, the first model of the
    // list.
    EXPECT_EQ(unknown.dialog.m_nPlotterModel, 106);
}

TEST(OptGenericDlg, ShowsOnlyTheModelAndTheUnit) {
    CPreferences fixture(1033, 101);
    for (const int nId :
         {COptGenericDlg::IDC_STEP_LABEL, COptGenericDlg::IDC_STEP, COptGenericDlg::IDC_COMMANDS,
          COptGenericDlg::IDC_HEADER, COptGenericDlg::IDC_FOOTER})
        EXPECT_FALSE(FindControl(fixture.dialog, nId)->isVisible()) << nId;
    for (const int nId : {COptGenericDlg::IDC_MODEL, COptGenericDlg::IDC_UNIT})
        EXPECT_TRUE(FindControl(fixture.dialog, nId)->isVisible()) << nId;
    QComboBox& unit = fixture.Combo(COptGenericDlg::IDC_UNIT);
    ASSERT_EQ(unit.count(), 2);
    EXPECT_EQ(unit.itemText(0), QStringLiteral("mm"));
    EXPECT_EQ(unit.itemText(1), QStringLiteral("inch"));
    // The unit's index is its number in the record; the fixture stored 1, which is inch.
    EXPECT_EQ(unit.currentIndex(), 1);
}

TEST(OptGenericDlg, OkReturnsTheChoiceAndTheTrimmedCommands) {
    CPreferences fixture(1033, 101);
    QComboBox& model = fixture.Combo(COptGenericDlg::IDC_MODEL);
    const int nWide = model.findData(104);
    model.setCurrentIndex(nWide);
    // setCurrentIndex does not raise activated, which Qt sends for a choice made by the user. The
    // test emits it so that the dialog's handler runs.
    emit model.activated(nWide);
    QComboBox& unit = fixture.Combo(COptGenericDlg::IDC_UNIT);
    unit.setCurrentIndex(0);
    emit unit.activated(0);
    fixture.dialog.accept();
    ASSERT_EQ(fixture.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(fixture.dialog.m_nPlotterModel, 104);
    EXPECT_EQ(fixture.dialog.m_nSettingUnit, 0);
    // The fixture put in 3; after OK the index is 1, although the step control is hidden.
    EXPECT_EQ(fixture.dialog.m_nStepSizeIndex, 1);
    // White space goes from both ends: "  M0 " gives "M0", and the tab and line break around "H"
    // are dropped too.
    EXPECT_EQ(fixture.dialog.m_strHeader, "M0");
    EXPECT_EQ(fixture.dialog.m_strFooter, "H");
}
