/*
 * Checks where a sized dialog opens, what it stores on closing and how F1 finds its help page. A
 * small subclass fixes the profile section and the designed size. The placement tests either call
 * the fitting function alone or pass one memory profile store from a closed dialog to the next one
 * opened. Messages go to a scripted prompter, so no user has to answer. The help tests change the
 * program folder in the shared settings context and put the context back before their checks.
 */
#include "dialogs/SizedDialog.h"

#include "common/SettingsContext.h"
#include "dialogs/DialogPlacement.h"
#include "platform/MemoryProfileStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/TempDir.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTextBrowser>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class CTestSizedDialog : public CSizedDialog {
public:
    // The section and size are set here, ahead of show(), because the saved placement is looked up
    // in that section and 300 by 200 then counts as the design, the smallest size allowed.
    CTestSizedDialog(CPrompter& prompter, CProfileStore& profile)
        : CSizedDialog(2200, nullptr, prompter, profile) {
        m_strSection = "CutSpecify";
        resize(300, 200);
    }
};

} // namespace

TEST(SizedDialog, ASavedPlacementIsRaisedToTheDesignAndMovedOntoTheScreen) {
    struct CCase {
        const char* m_pszWhat;
        QRect m_saved;
        QRect m_placed;
    };
    const QRect screen(0, 0, 1280, 1024);
    const QSize designed(300, 200);
    for (const CCase& row : {
             // Size and position are both fitted. 50 by 40 grows to the design and a width of 1500
             // shrinks to 1280. A left edge of 1100 with a width of 400 moves to 1280 - 400 = 880,
             // and a top of 900 moves to 1024 - 300 = 724.
             CCase{"as saved", {100, 100, 400, 300}, {100, 100, 400, 300}},
             CCase{"smaller than designed", {100, 100, 50, 40}, {100, 100, 300, 200}},
             CCase{"off the right edge", {1100, 100, 400, 300}, {880, 100, 400, 300}},
             CCase{"off the bottom edge", {10, 900, 400, 300}, {10, 724, 400, 300}},
             CCase{"above and left of the screen", {-50, -20, 400, 300}, {0, 0, 400, 300}},
             CCase{"wider than the screen", {100, 10, 1500, 300}, {0, 10, 1280, 300}},
         }) {
        EXPECT_EQ(FitDialogPlacement(row.m_saved, designed, screen), row.m_placed) << row.m_pszWhat;
    }
}

TEST(SizedDialog, NothingOrNonsenseSavedOpensAtTheTemplateSize) {
    TestApp();
    for (const char* pszSaved : {"", "abc"}) {
        CMemoryProfileStore profile;
        // A string without characters writes no key at all, which is the unsaved case; other text
        // goes under all five keys.
        if (*pszSaved != '\0')
            for (const char* pszKey : {"Left", "Top", "Right", "Bottom", "ShowCmd"})
                profile.WriteString("CutSpecify", pszKey, pszSaved);
        CScriptedPrompter prompter;
        CTestSizedDialog dialog(prompter, profile);
        dialog.show();
        EXPECT_EQ(dialog.size(), QSize(300, 200)) << pszSaved;
        QRect placement;
        EXPECT_FALSE(dialog.GetPlacement(placement));
    }
}

TEST(SizedDialog, OpensWhereItClosedNeverBelowItsDesign) {
    TestApp();
    CMemoryProfileStore profile;
    CScriptedPrompter prompter;
    // The stored rectangle is 90 - 40 = 50 wide and 60 - 30 = 30 high, so opening has to raise it
    // to 300 by 200 while keeping its corner.
    for (const auto& [pszKey, nValue] : {std::pair{"Left", 40}, std::pair{"Top", 30}, std::pair{"Right", 90},
                                         std::pair{"Bottom", 60}, std::pair{"ShowCmd", 1}})
        profile.WriteInt("CutSpecify", pszKey, nValue);
    {
        CTestSizedDialog dialog(prompter, profile);
        dialog.show();
        EXPECT_EQ(dialog.geometry(), QRect(40, 30, 300, 200));
        EXPECT_EQ(dialog.minimumSize(), QSize(300, 200));
        dialog.setGeometry(60, 50, 350, 260);
        dialog.reject();
    }
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "CutSpecify", "Left", 0), 60);
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "CutSpecify", "Top", 0), 50);
    // The stored right and bottom are exclusive: 60 + 350 = 410 and 50 + 260 = 310, one more than
    // QRect::right() and QRect::bottom() would give.
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "CutSpecify", "Right", 0), 410);
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "CutSpecify", "Bottom", 0), 310);
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "CutSpecify", "ShowCmd", 0), 1);

    CTestSizedDialog reopened(prompter, profile);
    reopened.show();
    EXPECT_EQ(reopened.geometry(), QRect(60, 50, 350, 260));
}

TEST(SizedDialog, HelpOnAControlWithoutTheHelpPageNamesTheMissingFile) {
    TestApp();
    CTempDir folder;
    const CSettingsContext saved = GetSettingsContext();
    GetSettingsContext().m_programFolder = folder.Path() / "bin";
    CMemoryProfileStore profile;
    CScriptedPrompter prompter;
    prompter.QueueAnswer(IDOK);
    CTestSizedDialog dialog(prompter, profile);
    auto* pEdit = new QLineEdit(&dialog);
    pEdit->setObjectName(QStringLiteral("5604"));
    dialog.show();
    pEdit->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to the dialog, not to the edit, so the dialog itself must find the focused
    // control and its id.
    QApplication::sendEvent(&dialog, &f1);
    // Restored ahead of ASSERT_EQ, which leaves the test at once when it fails.
    GetSettingsContext() = saved;
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].m_strText,
              "The file cannot be found.\n" +
                  (folder.Path() / "share" / "voltari" / "ZEVOHINT.HTML").string());
}

TEST(SizedDialog, HelpOnAControlOpensTheHelpPageAtItsId) {
    TestApp();
    CTempDir folder;
    const CSettingsContext saved = GetSettingsContext();
    GetSettingsContext().m_programFolder = folder.Path() / "bin";
    std::filesystem::create_directories(folder.Path() / "share" / "voltari");
    // The unnamed stream closes at the end of this statement, so the page is complete on disk
    // before F1 looks for it.
    std::ofstream(folder.Path() / "share" / "voltari" / "ZEVOHINT.HTML") << "<html></html>";
    QTextBrowser receiver;
    // File links now reach the text browser's setSource slot instead of a desktop program, which
    // lets the test read back the address that was opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receiver, "setSource");
    CMemoryProfileStore profile;
    CScriptedPrompter prompter;
    CTestSizedDialog dialog(prompter, profile);
    auto* pEdit = new QLineEdit(&dialog);
    pEdit->setObjectName(QStringLiteral("5604"));
    dialog.show();
    pEdit->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &f1);
    // The handler is registered for the whole process while the receiver is a local object, so it
    // is taken out before the test ends.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    GetSettingsContext() = saved;
    EXPECT_TRUE(prompter.Shown().empty());
    EXPECT_EQ(receiver.source().fragment(), QStringLiteral("5604"));
    EXPECT_EQ(receiver.source().fileName(), QStringLiteral("ZEVOHINT.HTML"));
}
