// Every label whose text marks a mnemonic is the buddy label of a control, so that its ampersand
// shows as the underline and Alt with the letter reaches the control.
#include "dialogs/ConditionSettingsDlg.h"
#include "dialogs/DashLineDlg.h"
#include "dialogs/DocSettingDlg.h"
#include "dialogs/GridSettingDlg.h"
#include "dialogs/LineSettingDlg.h"
#include "dialogs/OffsetDlg.h"
#include "dialogs/OptGenericDlg.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/PropertiesPositionPage.h"
#include "dialogs/RegMarkDlg.h"
#include "dialogs/RenameDlg.h"
#include "dialogs/UserPaperDlg.h"
#include "dialogs/tests/OutputSettingsFixture.h"
#include "platform/MemoryProfileStore.h"

#include <QLabel>
#include <functional>
#include <memory>

namespace {

// An ampersand that is not doubled marks the next character.
bool HasMnemonic(const QString& strText) {
    // Stepping over both characters of a doubled ampersand keeps its second half from being read
    // as a mark. In "&&&File" the first pair is skipped and the third ampersand marks F, while "A
    // && B" has no mark. The loop stops one short of the end, so a lone ampersand at the end marks
    // nothing, and an empty text gives false.
    for (qsizetype i = 0; i + 1 < strText.size(); ++i) {
        if (strText[i] != QLatin1Char('&'))
            continue;
        if (strText[i + 1] != QLatin1Char('&'))
            return true;
        ++i;
    }
    return false;
}

// The search goes through nested children too, so labels inside groups and pages count. Rich text
// is left out because QLabel does not treat its ampersands as mnemonics. Returning the texts lets
// a failed comparison print the labels at fault.
QStringList LabelsWithoutBuddy(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* pLabel : dialog.findChildren<QLabel*>())
        if (pLabel->textFormat() != Qt::RichText && HasMnemonic(pLabel->text()) && !pLabel->buddy())
            texts << pLabel->text();
    return texts;
}

} // namespace

TEST(MnemonicLabels, EveryMarkedLabelOfTheDialogsHasItsControl) {
    CQtAppFirst app;
    CScriptedPrompter prompter;
    CMemoryProfileStore profile;
    // The table holds makers rather than dialogs, so each dialog is built on its turn and
    // destroyed before the next. The lambdas capture the prompter and the profile by reference,
    // which is why both are declared ahead of the table.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> dialogs[] = {
        {"Output", [&] { return std::make_unique<COutputDlg>(nullptr, prompter); }},
        {"Document Settings", [&] { return std::make_unique<CDocSettingDlg>(nullptr, prompter); }},
        {"Registration Marks", [&] { return std::make_unique<CRegMarkDlg>(nullptr, prompter); }},
        {"Condition", [&] { return std::make_unique<CConditionSettingsDlg>(nullptr, prompter); }},
        {"Dashed Cut Line", [&] { return std::make_unique<CDashLineDlg>(nullptr, prompter); }},
        {"Grid", [&] { return std::make_unique<CGridSettingDlg>(nullptr, prompter); }},
        {"Line", [&] { return std::make_unique<CLineSettingDlg>(nullptr, prompter); }},
        {"Offset", [&] { return std::make_unique<COffsetDlg>(nullptr, prompter, profile); }},
        {"Preferences", [&] { return std::make_unique<COptGenericDlg>(nullptr); }},
        {"Position", [&] { return std::make_unique<CPropertiesPositionPage>(nullptr, prompter); }},
        {"Rename", [&] { return std::make_unique<CRenameDlg>(nullptr, prompter); }},
        {"User Paper", [&] { return std::make_unique<CUserPaperDlg>(nullptr, prompter); }},
    };
    for (const auto& [pszName, make] : dialogs) {
        const std::unique_ptr<QWidget> pDialog = make();
        pDialog->show();
        EXPECT_EQ(LabelsWithoutBuddy(*pDialog), QStringList{}) << pszName;
    }
    // The Output Settings dialog with its three pages.
    COutputSettingsRun run;
    run.Show();
    // This dialog comes from its own fixture, outside the table, but passes the same check.
    EXPECT_EQ(LabelsWithoutBuddy(run.dialog), QStringList{}) << "Output Settings";
}
