/*
 * Drives the user paper dialog as a user would: a fixture fills it, shows it, and the tests then
 * edit fields or names and accept. Refusals are read from a scripted prompter, which needs an
 * answer queued before the step that brings up the message. Accepted values are read back from the
 * dialog's own sizes, in hundredths of a millimetre. The fixture changes the shared settings for
 * its lifetime and puts them back afterwards, while the decimal separator is set and reset by the
 * test that uses it.
 */
#include "dialogs/UserPaperDlg.h"

#include "common/DecimalSeparator.h"
#include "common/SettingsContext.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The base class is constructed before the members, so the application part is complete before the
// dialog, which is a Qt widget, is built.
struct CUserPaper : CQtAppFirst {
    CUserPaper(int nModel, int nUnit, bool bCarrier = false, bool bLetter = false)
        : m_saved(GetSettingsContext()), dialog(nullptr, prompter) {
        GetSettingsContext().m_bLetterPlotter = bLetter;
        // Distinct, non-empty names keep the name checks quiet, so a test of sizes meets only
        // messages about sizes.
        for (int i = 0; i < CUserPaperDlg::kSizeCount; ++i)
            dialog.m_sizes[size_t(i)].m_strName = "User Size " + std::to_string(i + 1);
        dialog.m_nModel = nModel;
        dialog.m_nUnit = nUnit;
        dialog.m_bCarrier = bCarrier;
        dialog.show();
    }
    // The settings are shared by the whole process; without this the letter row of one test would
    // change the width limit in the next.
    ~CUserPaper() { GetSettingsContext() = m_saved; }

    QLineEdit& Field(int nId) { return *FindControl<QLineEdit>(dialog, nId); }
    QComboBox& Names() { return *FindControl<QComboBox>(dialog, CUserPaperDlg::IDC_NAME); }
    // Selecting an entry first runs the dialog's checks on the one being left. The name is then
    // typed key by key, so the edit line reports it as user input, which setting the text from
    // code would not do.
    void Rename(int nIndex, const char* pszName) {
        dialog.OnSelchangeName(nIndex);
        Names().lineEdit()->clear();
        QTest::keyClicks(Names().lineEdit(), QString::fromUtf8(pszName));
    }

    // Members are built in this order: the settings are copied before the constructor body changes
    // them, and the prompter exists before the dialog that receives it and outlives it.
    CSettingsContext m_saved;
    CScriptedPrompter prompter;
    CUserPaperDlg dialog;
};

} // namespace

TEST(UserPaperDlg, SizesAreCheckedByTheModelsLimitsInTheUnit) {
    struct CCase {
        int m_nModel;
        int m_nUnit;
        bool m_bCarrier;
        bool m_bLetter;
        int m_nField;
        const char* m_pszText;
        int m_nStored; // 0: refused
        const char* m_pszMessage;
    };
    // Unit 0 is millimetres and 1 is inches; field 3604 is the width and 3607 the height. In
    // inches the upper limit is cut, not rounded: 210.00 mm is 8.2677 in, shown as 8.26. An entry
    // of 8.26 is stored as 8.26 * 2540 = 20980, while 8.27 would be 210.06 mm and is refused.
    for (const CCase& row : {
             CCase{101, 0, false, false, 3604, "210.00", 21000, nullptr},
             CCase{101, 0, false, false, 3604, "210.01", 0,
                   "Please input a value in the range 50.80 to 210.00."},
             CCase{101, 0, false, true, 3604, "215.90", 21590, nullptr},
             CCase{103, 0, true, false, 3607, "305.00", 30500, nullptr},
             CCase{103, 0, true, false, 3607, "305.01", 0,
                   "Please input a value in the range 50.80 to 305.00."},
             CCase{103, 0, false, false, 3607, "1025.00", 102500, nullptr},
             CCase{101, 1, false, false, 3604, "8.26", 20980, nullptr},
             CCase{101, 1, false, false, 3604, "8.27", 0, "Please input a value in the range 2.00 to 8.26."},
             CCase{101, 1, false, false, 3604, "1.99", 0, nullptr},
             CCase{101, 0, false, false, 3604, "50.79", 0, nullptr},
             CCase{101, 0, false, false, 3604, "wide", 0, nullptr},
         }) {
        CUserPaper paper(row.m_nModel, row.m_nUnit, row.m_bCarrier, row.m_bLetter);
        // Only a refused row brings up a message, so only that one needs an answer waiting.
        if (!row.m_nStored)
            paper.prompter.QueueAnswer(IDOK);
        paper.Field(row.m_nField).setText(QString::fromLatin1(row.m_pszText));
        paper.dialog.accept();
        const CPaperSize& size = paper.dialog.m_sizes[0];
        if (row.m_nStored) {
            EXPECT_EQ(paper.dialog.result(), QDialog::Accepted) << row.m_pszText;
            EXPECT_EQ(row.m_nField == 3604 ? size.m_nWidth : size.m_nHeight, row.m_nStored) << row.m_pszText;
            continue;
        }
        EXPECT_TRUE(paper.dialog.isVisible()) << row.m_pszText;
        // The count is asserted because the next checks read the first message.
        ASSERT_EQ(paper.prompter.Shown().size(), 1u) << row.m_pszText;
        EXPECT_EQ(paper.prompter.Shown()[0].m_stringId, 1610u);
        if (row.m_pszMessage) {
            EXPECT_EQ(paper.prompter.Shown()[0].m_strText, row.m_pszMessage);
        }
        EXPECT_EQ(size.m_nWidth, 21000) << "a refused size is not stored";
    }
}

TEST(UserPaperDlg, EntriesShowInTheUsersSeparator) {
    // The separator is set before the dialog is built, so its fields are filled with commas from
    // the start.
    SetDecimalSeparator(',');
    {
        CUserPaper paper(101, 0);
        EXPECT_EQ(paper.Field(3604).text(), QStringLiteral("210,00"));
        paper.Field(3604).setText(QStringLiteral("200,5"));
        paper.dialog.accept();
        EXPECT_EQ(paper.dialog.m_sizes[0].m_nWidth, 20050);

        // With the comma in force a dot is not accepted as a separator, so the same number is
        // refused here.
        CUserPaper point(101, 0);
        point.prompter.QueueAnswer(IDOK);
        point.Field(3604).setText(QStringLiteral("200.5"));
        point.dialog.accept();
        EXPECT_EQ(point.prompter.Shown().size(), 1u);
    }
    SetDecimalSeparator('.');
    CUserPaper inch(101, 1);
    EXPECT_EQ(inch.Field(3604).text(), QStringLiteral("8.26"));
    EXPECT_EQ(inch.Field(3607).text(), QStringLiteral("11.69"));
}

// The dialog must move to the entry at fault, even when another one was current on accepting.
TEST(UserPaperDlg, NamesAreRefusedWithTheOffendingEntryShown) {
    struct CCase {
        int m_nFirst;
        const char* m_pszFirst;
        int m_nSecond;
        const char* m_pszSecond;
        uint32_t m_nMessageId;
        const char* m_pszText;
        int m_nShown;
    };
    // Names are compared without regard to case: "letter" meets the reserved Letter, and "VINYL"
    // in entry 9 clashes with "Vinyl" in entry 4, which is the one shown. Three spaces count as no
    // name. A second index of -1 means that only one entry is renamed.
    for (const CCase& row : {CCase{3, "letter", -1, nullptr, 1601,
                                   "Media Name Letter has been reserved, and cannot be used.", 3},
                             CCase{2, "a,b", -1, nullptr, 1602, "\",\" cannot be used as a Media Name.", 2},
                             CCase{4, "Vinyl", 9, "VINYL", 1603, "Vinyl already exists.", 4},
                             CCase{5, "   ", -1, nullptr, 1600, "A Media Name has not been specified.", 5}}) {
        CUserPaper paper(101, 0);
        paper.prompter.QueueAnswer(IDOK);
        paper.Rename(row.m_nFirst, row.m_pszFirst);
        if (row.m_pszSecond)
            paper.Rename(row.m_nSecond, row.m_pszSecond);
        paper.dialog.accept();
        EXPECT_TRUE(paper.dialog.isVisible()) << row.m_pszFirst;
        ASSERT_EQ(paper.prompter.Shown().size(), 1u) << row.m_pszFirst;
        EXPECT_EQ(paper.prompter.Shown()[0].m_stringId, row.m_nMessageId);
        EXPECT_EQ(paper.prompter.Shown()[0].m_strText, row.m_pszText);
        EXPECT_EQ(paper.dialog.GetCurrent(), row.m_nShown);
        EXPECT_EQ(paper.Names().currentIndex(), row.m_nShown);
    }
}

TEST(UserPaperDlg, ABadSizeKeepsTheEntryBeforeAnotherIsShown) {
    CUserPaper paper(101, 0);
    paper.dialog.m_sizes[1].m_nWidth = 10000;
    paper.prompter.QueueAnswer(IDOK);
    paper.Field(3604).setText(QStringLiteral("300"));
    // Leaving an entry checks its fields first. A width of 300 mm is over the 210 mm limit of this
    // model, so the selection stays on entry 0.
    paper.dialog.OnSelchangeName(1);
    EXPECT_EQ(paper.dialog.GetCurrent(), 0);
    EXPECT_EQ(paper.Names().currentIndex(), 0);
    paper.Field(3604).setText(QStringLiteral("150"));
    // The switch now succeeds and stores 150 as 15000 in entry 0. The blanks around the name are
    // gone once it is stored.
    paper.Rename(1, "  Banner ");
    EXPECT_EQ(paper.Field(3604).text(), QStringLiteral("100.00"));
    paper.dialog.accept();
    EXPECT_EQ(paper.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(paper.dialog.m_sizes[0].m_nWidth, 15000);
    EXPECT_EQ(paper.dialog.m_sizes[1].m_strName, "Banner");
    EXPECT_EQ(paper.dialog.m_nSel, 1);
}
