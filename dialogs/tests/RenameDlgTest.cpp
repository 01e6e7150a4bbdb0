// The Rename dialog on its own: its controls by id, F1 help on the focused control, and names that
// would leave the folder refused while the dialog stays open.
#include "dialogs/RenameDlg.h"

#include "common/SettingsContext.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/TempDir.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>

TEST(RenameDlg, F1OnTheNameWithoutAHelpPageSaysSoAndTheButtonsCarryTheirIds) {
    TestApp();
    CTempDir folder;
    const CSettingsContext saved = GetSettingsContext();
    // The new temporary folder stands in as the program folder, so the help page that F1 looks for
    // is not there.
    GetSettingsContext().m_programFolder = folder.Path();
    CScriptedPrompter prompter;
    prompter.QueueAnswer(IDOK);
    CRenameDlg dialog(nullptr, prompter);
    dialog.m_strName = "Felt";
    dialog.show();
    EXPECT_TRUE(FindControl<QLabel>(dialog, CRenameDlg::IDC_PROMPT));
    EXPECT_TRUE(FindControl<QPushButton>(dialog, IDOK));
    EXPECT_TRUE(FindControl<QPushButton>(dialog, IDCANCEL));
    auto* pEdit = FindControl<QLineEdit>(dialog, CRenameDlg::IDC_NAME);
    ASSERT_TRUE(pEdit);
    EXPECT_EQ(dialog.focusWidget(), pEdit);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent() delivers the key at once, so the message box has already been answered from the
    // queue when it returns, and the event can live on the stack.
    QApplication::sendEvent(&dialog, &f1);
    // Restored before the ASSERT below, which would leave the test on failure with the temporary
    // folder still in the settings.
    GetSettingsContext() = saved;
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].m_stringId, 652u);
    EXPECT_TRUE(prompter.Shown()[0].m_strText.ends_with("ZEVOHINT.HTML")) << prompter.Shown()[0].m_strText;
    EXPECT_TRUE(dialog.isVisible());
}

namespace {

// The name typed over the proposal and OK pressed, with the existence test on the folder's .zcf files.
void TypeAndConfirm(CRenameDlg& dialog, const std::filesystem::path& folder, const char* pszName) {
    dialog.m_strFolder = folder;
    dialog.m_strExtension = ".zcf";
    // Keeps the existence test on, which the overwrite question for a taken name comes from.
    dialog.m_bNoExistCheck = false;
    dialog.show();
    FindControl<QLineEdit>(dialog, CRenameDlg::IDC_NAME)->setText(QString::fromUtf8(pszName));
    FindControl<QPushButton>(dialog, IDOK)->click();
}

} // namespace

TEST(RenameDlg, ANameThatLeavesTheFolderIsRefusedInTheDialogBeforeAnyOverwriteQuestion) {
    TestApp();
    CTempDir folder;
    // Makes the name b a taken one for the overwrite question at the end.
    std::ofstream(folder.Path() / "b.zcf") << "[Settings]\n";
    // Both kinds of slash are refused, and so is "..b", which has no separator but starts with two
    // dots.
    for (const char* pszName : {"a/b", "a\\b", "../b", "..b"}) {
        SCOPED_TRACE(pszName);
        CScriptedPrompter prompter;
        prompter.QueueAnswer(IDOK);
        CRenameDlg dialog(nullptr, prompter);
        TypeAndConfirm(dialog, folder.Path(), pszName);
        // A single message, the refusal, shows that checking stopped there: the overwrite question
        // would have been a second one.
        ASSERT_EQ(prompter.Shown().size(), 1u);
        EXPECT_EQ(prompter.Shown()[0].m_stringId, 1676u);
        EXPECT_EQ(prompter.Shown()[0].m_strText, "Contains characters that cannot be used.");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // A plain name still asks before it overwrites.
    CScriptedPrompter prompter;
    // Answers the one question to come; Yes lets the dialog close as accepted although b.zcf
    // exists.
    prompter.QueueAnswer(IDYES);
    CRenameDlg dialog(nullptr, prompter);
    TypeAndConfirm(dialog, folder.Path(), "b");
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].m_stringId, 1638u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
