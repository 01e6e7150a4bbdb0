/*
 * Shows real modal message boxes through CQtPrompter and answers them with clicks, keys or by
 * closing them. MessageBox blocks while its box is up, so each prompt is preceded by a zero timer
 * whose callback runs in the box's event loop, waits until the box is the active modal widget,
 * inspects it and ends it. Buttons are found by their object name, the decimal form of the id that
 * MessageBox returns.
 */
#include "platform/qt/QtPrompter.h"

#include "platform/qt/tests/QtTestApp.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What a prompt looked like, with each button as "id:text", for example "6:&Yes". The labels are
// appended and never cleared, so a test that reuses the record compares them after its first
// prompt.
struct CSeenBox {
    QStringList m_labels;
    // Starts true, so a false can only have come from a box that was seen.
    bool m_bCloseButton = true;
    QString m_strTitle;
};

// Shows the prompt; once the box is up, records its buttons and acts on it.
int Prompt(CQtPrompter& prompter, PromptButtons buttons, CSeenBox& seen,
           const std::function<void(QMessageBox&)>& act) {
    TestApp();
    QTimer::singleShot(0, [&] {
        PumpUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; });
        // Looked up again because PumpUntil may have given up without a box.
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!pBox)
            return;
        for (QAbstractButton* pButton : pBox->buttons())
            seen.m_labels << pButton->objectName() + ':' + pButton->text();
        seen.m_bCloseButton = pBox->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        seen.m_strTitle = pBox->windowTitle();
        // Runs last, since the action may close the box that is being recorded.
        act(*pBox);
    });
    return prompter.MessageBox("Change the media.", buttons, PromptIcon::question);
}

// Makes a new prompter for each box, so only the record carries over between two prompts.
int Prompt(PromptButtons buttons, CSeenBox& seen, const std::function<void(QMessageBox&)>& act) {
    CQtPrompter prompter(57344);
    return Prompt(prompter, buttons, seen, act);
}

std::function<void(QMessageBox&)> Click(int nId) {
    // The id is captured by value because the returned function outlives this call.
    return [nId](QMessageBox& box) { box.findChild<QPushButton*>(QString::number(nId))->click(); };
}

std::function<void(QMessageBox&)> PressEscape() {
    return [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
}

} // namespace

TEST(QtPrompter, RetryCancelReadsContinueAndAbort) {
    CSeenBox seen;
    EXPECT_EQ(Prompt(PromptButtons::retryCancel, seen, Click(IDRETRY)), IDRETRY);
    // The texts differ from the names of the ids: 4 is IDRETRY and reads Continue, 2 is IDCANCEL
    // and reads Abort.
    EXPECT_EQ(seen.m_labels, (QStringList{"4:&Continue", "2:&Abort"}));
    EXPECT_FALSE(seen.m_bCloseButton);
    EXPECT_EQ(seen.m_strTitle, "Voltari");
    EXPECT_EQ(Prompt(PromptButtons::retryCancel, seen, Click(IDCANCEL)), IDCANCEL);
}

TEST(QtPrompter, YesNoReturnsTheirIds) {
    CSeenBox seen;
    EXPECT_EQ(Prompt(PromptButtons::yesNo, seen, Click(IDYES)), IDYES);
    EXPECT_EQ(seen.m_labels, (QStringList{"6:&Yes", "7:&No"}));
    EXPECT_EQ(Prompt(PromptButtons::yesNo, seen, Click(IDNO)), IDNO);
}

TEST(QtPrompter, EnterPressesTheDefaultButtonWhichCanBeNo) {
    for (const auto& [buttons, nDefault] :
         {std::pair{PromptButtons::yesNo, IDYES}, std::pair{PromptButtons::yesNoDefaultNo, IDNO},
          std::pair{PromptButtons::okCancel, IDOK}}) {
        CSeenBox seen;
        EXPECT_EQ(Prompt(buttons, seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }),
                  nDefault);
    }
}

// The way out is Cancel where the box has it, the only button of an OK box, and Abort for
// abortRetryIgnore. A plain yes/no box has none and is tested separately.
TEST(QtPrompter, EscapeAndClosingAnswerTheBoxWayOut) {
    struct CCase {
        PromptButtons m_buttons;
        int m_nWayOut;
    };
    for (const CCase& row :
         {CCase{PromptButtons::ok, IDOK}, CCase{PromptButtons::okCancel, IDCANCEL},
          CCase{PromptButtons::retryCancel, IDCANCEL}, CCase{PromptButtons::yesNoCancel, IDCANCEL},
          CCase{PromptButtons::abortRetryIgnore, IDABORT}}) {
        CSeenBox seen;
        EXPECT_EQ(Prompt(row.m_buttons, seen, PressEscape()), row.m_nWayOut);
        EXPECT_EQ(Prompt(row.m_buttons, seen, [](QMessageBox& box) { box.close(); }), row.m_nWayOut);
    }
}

TEST(QtPrompter, AYesNoBoxWaitsForAnAnswer) {
    CSeenBox seen;
    bool bStillUp = false;
    EXPECT_EQ(Prompt(PromptButtons::yesNo, seen,
                     [&](QMessageBox& box) {
                         QTest::keyClick(&box, Qt::Key_Escape);
                         box.close();
                         // Read after both attempts to dismiss the box and before the click, which
                         // is what finally lets MessageBox return.
                         bStillUp = box.isVisible();
                         box.findChild<QPushButton*>(QString::number(IDNO))->click();
                     }),
              IDNO);
    EXPECT_TRUE(bStillUp);
}

TEST(QtPrompter, ASplashScreenEndingMeanwhileLeavesTheBoxUp) {
    TestApp();
    QWidget owner;
    owner.show();
    auto* pSplash = new QWidget(&owner, Qt::SplashScreen);
    pSplash->show();
    pSplash->activateWindow();
    // The splash is made the active window, the likeliest parent for a new box. Qt deletes
    // children with their parent, so a box parented to the splash would vanish with it.
    QApplication::setActiveWindow(pSplash);
    CQtPrompter prompter(57344);
    bool bBoxOutlivedSplash = false;
    QTimer::singleShot(0, [&] {
        PumpUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; });
        delete pSplash;
        // Lets the events caused by the deletion take effect before the box is looked for again.
        QApplication::processEvents();
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        bBoxOutlivedSplash = pBox != nullptr;
        if (pBox)
            pBox->findChild<QPushButton*>(QString::number(IDNO))->click();
    });
    EXPECT_EQ(prompter.MessageBox("Replace it?", PromptButtons::yesNo, PromptIcon::question), IDNO);
    EXPECT_TRUE(bBoxOutlivedSplash);
}

TEST(QtPrompter, ACaptionedBoxShowsItsCaptionAndBreaksLinesAtCarriageReturns) {
    TestApp();
    CQtPrompter prompter(57344);
    QString strTitle;
    QString strText;
    QTimer::singleShot(0, [&] {
        PumpUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; });
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            strTitle = pBox->windowTitle();
            strText = pBox->text();
            pBox->findChild<QPushButton*>(QString::number(IDOK))->click();
        }
    });
    EXPECT_EQ(prompter.MessageBox("no such table\r\rSELECT 1\r\nend", "Warning", PromptButtons::ok,
                                  PromptIcon::exclamation),
              IDOK);
    EXPECT_EQ(strTitle, "Warning");
    // A lone carriage return becomes a line feed, so "\r\r" gives two, while the pair "\r\n" stays
    // as it was.
    EXPECT_EQ(strText, "no such table\n\nSELECT 1\r\nend");
}

TEST(QtPrompter, AProgramOfItsOwnGivesTheTitleAndTheLabels) {
    CQtPrompter prompter("Lintora", {{IDYES, "&Ja"}, {IDNO, "&Nein"}});
    CSeenBox seen;
    // The click finds its button by id, so it works whatever label the program gives.
    EXPECT_EQ(Prompt(prompter, PromptButtons::yesNoCancel, seen, Click(IDNO)), IDNO);
    EXPECT_EQ(seen.m_strTitle, "Lintora");
    // Cancel has no label of the program's and keeps the string table's.
    EXPECT_EQ(seen.m_labels, (QStringList{"6:&Ja", "7:&Nein", "2:&Abort"}));
}
