/*
 * Follows user paper sizes from the settings into the dialog and back to the profile. The settings
 * are loaded and copied into the dialog, edited through its controls, copied back once the dialog
 * is accepted, and saved. The checks then read the stored text of an edited and an untouched
 * entry.
 */
#include "app/FrameSettings.h"
#include "dialogs/UserPaperDlg.h"
#include "platform/MemoryProfileStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <gtest/gtest.h>

TEST(UserPaper, SizesEditedInTheDialogAreSavedInTheirTextForm) {
    TestApp();
    CMemoryProfileStore store;
    CFrameSettings settings;
    settings.Load(store, 1033, true, "/");
    CScriptedPrompter prompter;
    CUserPaperDlg dialog(nullptr, prompter);
    std::copy(settings.m_userSizes.begin(), settings.m_userSizes.end(), dialog.m_sizes.begin());
    // The caller names the entries the user left unnamed after their ids.
    for (CPaperSize& size : dialog.m_sizes)
        size.m_strName = "User Size " + std::to_string(size.m_nId - 949);
    dialog.m_nModel = 101;
    // The selection counts from zero, so the entry edited here is the one stored as "UserSize 2".
    dialog.m_nSel = 1;
    dialog.show();
    auto* pName = FindControl<QComboBox>(dialog, CUserPaperDlg::IDC_NAME);
    pName->lineEdit()->clear();
    QTest::keyClicks(pName->lineEdit(), QStringLiteral("Banner"));
    FindControl<QLineEdit>(dialog, CUserPaperDlg::IDC_WIDTH)->setText(QStringLiteral("150"));
    FindControl<QLineEdit>(dialog, CUserPaperDlg::IDC_LENGTH)->setText(QStringLiteral("1000.5"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    std::copy(dialog.m_sizes.begin(), dialog.m_sizes.end(), settings.m_userSizes.begin());

    ASSERT_TRUE(settings.Save(store));
    // Sizes are stored in hundredths of a millimetre: 150 becomes 15000 and 1000.5 becomes 100050.
    EXPECT_EQ(store.GetString(ProfileScope::user, "UserPaper", "UserSize 2", ""), "Banner,15000,100050");
    EXPECT_EQ(store.GetString(ProfileScope::user, "UserPaper", "UserSize 1", ""), "User Size 1,21000,29700");
}
