/*
 * Sets up the document settings dialog through its public members, shows it, works its controls as
 * a user would and compares the texts, enabled states and members that result. The dialog reads
 * the plotter model, letter switch and language from a settings context shared by the whole
 * program, so the fixture copies that context first and restores it at the end. Inputs have to be
 * in place before the dialog is shown. Warnings go to a scripted prompter and the nested user size
 * dialog gets a prepared answer, so no test waits for a person. One test makes the paper choice
 * without showing a window.
 */
#include "dialogs/DocSettingDlg.h"

#include "common/SettingsContext.h"
#include "dialogs/UserPaperDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using Dlg = CDocSettingDlg;

// Widths and heights are in hundredths of a millimetre: 21000 is shown as 210.00 mm.
CPaperSize Paper(int32_t nId, const char* pszName, int32_t nWidth, int32_t nHeight) {
    CPaperSize size;
    size.m_nId = nId;
    size.m_strName = pszName;
    size.m_nWidth = nWidth;
    size.m_nHeight = nHeight;
    return size;
}

// Document Settings for an open A4 design on the model, with sixteen user sizes that have no names
// of their own, ids 950 on, each 100 mm wide and 100 + k mm long.
struct CDocSettings : CQtAppFirst {
    explicit CDocSettings(int nModel, bool bCarrier = false)
        : saved(GetSettingsContext()), dialog(nullptr, prompter) {
        // The model number goes into both the shared context and the dialog, so the two agree. The
        // copy in saved was taken before this line and still holds the earlier value.
        GetSettingsContext().m_nPlotterModel = nModel;
        dialog.m_nPlotterModel = nModel;
        dialog.m_bCarrierSheet = bCarrier ? 1 : 0;
        dialog.m_paper = Paper(900, "ISO A4", 21000, 29700);
        for (int k = 0; k < Dlg::kUserSizeCount; ++k)
            dialog.m_userSizes[size_t(k)] = Paper(950 + k, "", 10000, 10000 + 100 * k);
    }
    // Fixtures alive at the same time unwind like a stack: the later one puts back the values it
    // found, which are those of the earlier one, and then the earlier one restores the original
    // context.
    ~CDocSettings() { GetSettingsContext() = saved; }
    void Show() { dialog.show(); }
    // The result is dereferenced without a null check, here and in the helpers below, so the id
    // must belong to a control of that type in the dialog.
    QComboBox& List() { return *FindControl<QComboBox>(dialog, Dlg::IDC_PAPER); }
    QCheckBox& Check(int nId) { return *FindControl<QCheckBox>(dialog, nId); }
    QString Text(int nId) { return FindControl<QLineEdit>(dialog, nId)->text(); }
    QStringList Names() {
        QStringList names;
        for (int i = 0; i < List().count(); ++i)
            names << List().itemText(i);
        return names;
    }
    // Setting the index from code does not send activated, which Qt reserves for a user's choice,
    // so the signal is emitted by hand. A failed ASSERT_GE leaves this helper but not the calling
    // test.
    void Choose(const QString& strName) {
        const int nIndex = List().findText(strName);
        ASSERT_GE(nIndex, 0) << strName.toStdString();
        List().setCurrentIndex(nIndex);
        emit List().activated(nIndex);
    }

    // Declaration order matters. The context is copied before the dialog exists, and the prompter
    // is built ahead of the dialog that uses it and destroyed after it.
    const CSettingsContext saved;
    CScriptedPrompter prompter;
    Dlg dialog;
};

// User sizes without a name are listed by number counted from 1, so array entry 0, id 950, appears
// as "User Size 1".
QStringList WithUserSizes(QStringList names) {
    for (int k = 1; k <= 16; ++k)
        names << QStringLiteral("User Size %1").arg(k);
    return names;
}

} // namespace

// "Letter" stands for two widths here. Models 101 and 103 without the letter switch give 21000 and
// list it second; model 104, or a model with the switch set, gives 21590 and lists it first. The
// height is 27940 in both.
TEST(DocSettingDlg, ListsTheModelsSizesThenTheUserSizes) {
    struct Case {
        int nModel;
        bool bLetterPlotter;
        QStringList listed;
        int32_t nLetterWidth;
    };
    const Case cases[] = {
        {101, false, {"ISO A4", "Letter"}, 21000}, {101, true, {"Letter", "ISO A4"}, 21590},
        {103, false, {"ISO A4", "Letter"}, 21000}, {104, false, {"Letter", "ISO A4"}, 21590},
        {106, true, {"Letter", "ISO A4"}, 21590},
    };
    for (const Case& c : cases) {
        CDocSettings fixture(c.nModel);
        // Set after the fixture has saved the context and before the dialog reads it, so the
        // destructor undoes this change too.
        GetSettingsContext().m_bLetterPlotter = c.bLetterPlotter;
        fixture.Show();
        EXPECT_EQ(fixture.Names(), WithUserSizes(c.listed)) << c.nModel;
        EXPECT_EQ(fixture.List().itemData(0).toInt(), fixture.dialog.ListedPapers()[0].m_nId);
        // The number of listed sizes is also the row of the first user size: with two listed, row
        // 2 carries id 950.
        EXPECT_EQ(fixture.List().itemData(int(c.listed.size())).toInt(), 950);
        fixture.Choose(QStringLiteral("Letter"));
        EXPECT_EQ(fixture.dialog.m_paper.m_nWidth, c.nLetterWidth) << c.nModel;
        EXPECT_EQ(fixture.dialog.m_paper.m_nHeight, 27940);
        // Hundredths of a millimetre divided by 100, with two decimals: 21590 becomes "215.90".
        EXPECT_EQ(fixture.Text(Dlg::IDC_ACROSS), QString::number(c.nLetterWidth / 100.0, 'f', 2)) << c.nModel;
        EXPECT_EQ(fixture.Text(Dlg::IDC_DOWN), QStringLiteral("279.40"));
    }
    // The Japanese table lacks the ARCH rows, which no small cutter lists anyway.
    CDocSettings japanese(101);
    GetSettingsContext().m_nLanguageId = CSettingsContext::kJapaneseLanguageId;
    japanese.Show();
    EXPECT_EQ(japanese.Names(), WithUserSizes({"ISO A4", "Letter"}));
}

TEST(DocSettingDlg, ShowsTheSizeInTheUnitAndTheOrientation) {
    CDocSettings fixture(101);
    fixture.Show();
    EXPECT_EQ(fixture.Text(Dlg::IDC_ACROSS), QStringLiteral("210.00"));
    EXPECT_EQ(fixture.Text(Dlg::IDC_DOWN), QStringLiteral("297.00"));
    EXPECT_FALSE(FindControl<QLineEdit>(fixture.dialog, Dlg::IDC_ACROSS)->isEnabled());
    EXPECT_FALSE(FindControl<QLabel>(fixture.dialog, Dlg::IDC_VALID_AREA)->isVisible());
    EXPECT_EQ(FindControl<QLabel>(fixture.dialog, Dlg::IDC_UNIT)->text(), QStringLiteral("mm"));
    // Landscape swaps the two shown numbers, 210.00 by 297.00 becoming 297.00 by 210.00.
    FindControl<QRadioButton>(fixture.dialog, Dlg::IDC_LANDSCAPE)->click();
    EXPECT_EQ(fixture.Text(Dlg::IDC_ACROSS), QStringLiteral("297.00"));
    EXPECT_EQ(fixture.Text(Dlg::IDC_DOWN), QStringLiteral("210.00"));
    EXPECT_EQ(fixture.dialog.m_nOrientation, 1);
    // The orientation outlasts a change of paper, so Letter shows its long side, 279.40, across.
    fixture.Choose(QStringLiteral("Letter"));
    EXPECT_EQ(fixture.Text(Dlg::IDC_ACROSS), QStringLiteral("279.40"));

    CDocSettings inch(101);
    inch.dialog.m_nUnit = 1;
    inch.Show();
    // 21000 / 2540 = 8.268 and 29700 / 2540 = 11.693, rounded to two decimals.
    EXPECT_EQ(inch.Text(Dlg::IDC_ACROSS), QStringLiteral("8.27"));
    EXPECT_EQ(inch.Text(Dlg::IDC_DOWN), QStringLiteral("11.69"));
    EXPECT_EQ(FindControl<QLabel>(inch.dialog, Dlg::IDC_UNIT)->text(), QStringLiteral("inch"));
    // The expansion never shows; its text follows the unit.
    EXPECT_FALSE(inch.Check(Dlg::IDC_MARGIN_EXPANSION).isVisible());
    EXPECT_EQ(inch.Check(Dlg::IDC_MARGIN_EXPANSION).text(),
              QStringLiteral("W&hen exceeds recommended\nlength of 31.5 inch"));
}

TEST(DocSettingDlg, TheCarrierSheetTakesTheListOverOnTheSmallestCutters) {
    CDocSettings fixture(101);
    fixture.Show();
    QCheckBox& carrier = fixture.Check(Dlg::IDC_CARRIER);
    QPushButton& userSize = *FindControl<QPushButton>(fixture.dialog, Dlg::IDC_USER_SIZE);
    ASSERT_TRUE(carrier.isEnabled());
    EXPECT_FALSE(carrier.isChecked());
    carrier.click();
    // The extra entry goes between the listed sizes and the user sizes, so while the sheet is on
    // each user size sits one row lower. A row number kept from before the click would then point
    // at a different paper.
    EXPECT_EQ(fixture.Names(), WithUserSizes({"ISO A4", "Letter", "Carrier sheet"}));
    EXPECT_EQ(fixture.List().currentText(), QStringLiteral("Carrier sheet"));
    EXPECT_FALSE(fixture.List().isEnabled());
    EXPECT_FALSE(userSize.isEnabled());
    EXPECT_EQ(fixture.dialog.m_bCarrierSheet, 1);
    // Switching off removes the extra entry, selects ISO A4 again, as before the first click, and
    // unlocks the list and the user size button.
    carrier.click();
    EXPECT_EQ(fixture.Names(), WithUserSizes({"ISO A4", "Letter"}));
    EXPECT_EQ(fixture.List().currentText(), QStringLiteral("ISO A4"));
    EXPECT_TRUE(fixture.List().isEnabled());
    EXPECT_TRUE(userSize.isEnabled());

    // A size larger than the sheet switches it off by itself.
    fixture.Choose(QStringLiteral("User Size 16"));
    // User Size 16 is k = 15, so 10000 wide and 10000 + 1500 long, the longest of the user sizes.
    EXPECT_TRUE(carrier.isEnabled()) << "100 x 115 mm fits";

    // Models whose carrier sheet is always on.
    for (const int nModel : {103, 104}) {
        // The fixture leaves the carrier flag at 0, so the 1 expected below was set by the dialog
        // itself.
        CDocSettings always(nModel);
        always.Show();
        EXPECT_TRUE(always.Check(Dlg::IDC_CARRIER).isChecked()) << nModel;
        EXPECT_FALSE(always.Check(Dlg::IDC_CARRIER).isEnabled()) << nModel;
        EXPECT_EQ(always.dialog.m_bCarrierSheet, 1);
    }
    // The flag starts at 1 here, so the expected 0 shows that the dialog clears it.
    CDocSettings large(105, true);
    large.dialog.m_paper = Paper(0, "Wide", 30000, 30000);
    large.Show();
    EXPECT_FALSE(large.Check(Dlg::IDC_CARRIER).isEnabled());
    EXPECT_EQ(large.dialog.m_bCarrierSheet, 0);
}

TEST(DocSettingDlg, TheDocumentsPaperIsFoundByIdNameOrSize) {
    struct Case {
        const char* pszWhy;
        bool bNew;
        int nPaperId;
        CPaperSize paper;
        int nSelected; // in the list of model 101: 2 listed sizes, then the user sizes
    };
    // A new document goes by m_nPaperId, an open one by its paper's name or size. The first row
    // has paper ISO A4, which is row 0, yet expects row 7, so the id outranks the name. The 1 by 1
    // sizes match no entry and leave the name as the way to a match. In the last row 10400 is k =
    // 4, hence row 2 + 4.
    const Case cases[] = {
        {"new: by id", true, 955, Paper(900, "ISO A4", 21000, 29700), 2 + 5},
        {"new: an unknown id takes the first", true, 999, Paper(900, "ISO A4", 21000, 29700), 0},
        {"open: by name", false, -1, Paper(0, "Letter", 1, 1), 1},
        {"open: by a user size's own text", false, -1, Paper(0, "User Size 3", 1, 1), 2 + 2},
        {"open: by size", false, -1, Paper(0, "A4 of another name", 21000, 29700), 0},
        {"open: a user size's size", false, -1, Paper(0, "?", 10000, 10400), 2 + 4},
    };
    for (const Case& c : cases) {
        CDocSettings fixture(101);
        fixture.dialog.m_bNewDocument = c.bNew;
        fixture.dialog.m_nPaperId = c.nPaperId;
        fixture.dialog.m_paper = c.paper;
        fixture.Show();
        // 2 listed sizes and 16 user sizes: a paper that was matched adds no entry.
        EXPECT_EQ(fixture.List().count(), 18) << c.pszWhy;
        EXPECT_EQ(fixture.List().currentIndex(), c.nSelected) << c.pszWhy;
        // The document's paper takes over the name of the row it matched, so "A4 of another name"
        // becomes "ISO A4".
        EXPECT_EQ(fixture.dialog.m_paper.m_strName, fixture.List().currentText().toStdString()) << c.pszWhy;
    }
}

TEST(DocSettingDlg, ADocumentSizeThatNoEntryHasIsKeptWithoutTakingAUserSize) {
    CDocSettings fixture(101);
    fixture.dialog.m_paper = Paper(0, "Poster", 20000, 25000);
    // Copied before Show(), so a change made by showing, choosing or accepting would be noticed in
    // the loop at the end.
    const auto userSizes = fixture.dialog.m_userSizes;
    fixture.Show();
    // The usual 18 entries and one more for the document's own size.
    EXPECT_EQ(fixture.List().count(), 19);
    EXPECT_EQ(fixture.List().currentText(), QStringLiteral("Poster"));
    EXPECT_EQ(fixture.Text(Dlg::IDC_ACROSS), QStringLiteral("200.00"));
    // Leaving Poster and returning proves that its entry holds the size itself; m_paper has been
    // overwritten with ISO A4 in between.
    fixture.Choose(QStringLiteral("ISO A4"));
    fixture.Choose(QStringLiteral("Poster"));
    fixture.dialog.accept();
    EXPECT_EQ(fixture.dialog.m_paper.m_nWidth, 20000);
    EXPECT_EQ(fixture.dialog.m_paper.m_nHeight, 25000);
    for (int k = 0; k < Dlg::kUserSizeCount; ++k)
        EXPECT_FALSE(fixture.dialog.m_userSizes[size_t(k)].Differs(userSizes[size_t(k)])) << k;
}

TEST(DocSettingDlg, WithoutAWindowTheChoiceIsTheDialogs) {
    struct Case {
        const char* pszWhy;
        int nModel;
        bool bCarrier;
        int nPaperId;
        const char* pszName;
        int32_t nWidth;
    };
    // Id 952 is 950 + 2, the third user size. The unknown id 999 falls back to the first row,
    // which on model 104 is the wide Letter. On model 101 the carrier flag wins over the valid id
    // 967, while model 105 ignores the flag and follows the id.
    const Case cases[] = {
        {"by id", 101, false, 967, "Letter", 21000},
        {"a user size by id", 101, false, 952, "User Size 3", 10000},
        {"an unknown id", 104, false, 999, "Letter", 21590},
        {"the forced carrier sheet", 101, true, 967, "Carrier sheet", 21000},
        {"no carrier choice on model 105", 105, true, 900, "ISO A4", 21000},
    };
    for (const Case& c : cases) {
        CDocSettings fixture(c.nModel, c.bCarrier);
        fixture.dialog.m_bNewDocument = 1;
        fixture.dialog.m_nPaperId = c.nPaperId;
        fixture.dialog.SelectCurrentPaper();
        EXPECT_EQ(fixture.dialog.m_paper.m_strName, c.pszName) << c.pszWhy;
        EXPECT_EQ(fixture.dialog.m_paper.m_nWidth, c.nWidth) << c.pszWhy;
    }
    // Qt needs its application object before a widget is constructed, so this stands ahead of the
    // dialog.
    CQtAppFirst app;
    CScriptedPrompter prompter;
    EXPECT_EQ(Dlg(nullptr, prompter).m_bCarrierSheet, 0) << "a caller that sets no carrier flag";
}

TEST(DocSettingDlg, OkWarnsOfASizeBeyondTheCarrierSheetAndCloses) {
    CDocSettings fixture(103);
    // The same 300 x 300 mm size is both a user size and the document's paper, so the list already
    // has an entry for it.
    fixture.dialog.m_userSizes[0] = Paper(950, "Square", 30000, 30000);
    fixture.dialog.m_paper = Paper(950, "Square", 30000, 30000);
    fixture.dialog.m_bRegMarks = 1;
    fixture.dialog.m_bMarginExpansion = 1;
    fixture.Show();
    // The answer is queued first because accept() asks before it returns.
    fixture.prompter.QueueAnswer(IDOK);
    fixture.dialog.accept();
    ASSERT_EQ(fixture.prompter.Shown().size(), 1u);
    EXPECT_EQ(fixture.prompter.Shown()[0].m_strText,
              "The valid cut area is limited at the area of Carrier Sheet.");
    EXPECT_EQ(fixture.prompter.Shown()[0].m_icon, PromptIcon::none);
    // The message is a warning, not a refusal: the dialog still closes as accepted, with both
    // flags as they were.
    EXPECT_EQ(fixture.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(fixture.dialog.m_bRegMarks, 1);
    EXPECT_EQ(fixture.dialog.m_bMarginExpansion, 1);

    CDocSettings fits(103);
    // A4 on the same model needs no warning, so no answer is queued.
    fits.Show();
    fits.dialog.accept();
    EXPECT_TRUE(fits.prompter.Shown().empty());
    EXPECT_EQ(fits.dialog.result(), QDialog::Accepted);
}

TEST(DocSettingDlg, SpecifyUserSizeEditsTheUserSizesAndShowsTheChosenOne) {
    for (const bool bAccept : {true, false}) {
        CDocSettings fixture(101);
        for (int k = 0; k < Dlg::kUserSizeCount; ++k)
            fixture.dialog.m_userSizes[size_t(k)].m_strName = "U" + std::to_string(k + 1);
        fixture.Show();
        fixture.Choose(QStringLiteral("U3"));
        // No entry has the number -1, so the test also fails if the nested dialog does not open.
        int nShownEntry = -1;
        // Arranged before the click, because click() returns after the nested dialog has closed.
        // The cast in the callback relies on kDialogId picking out a CUserPaperDlg.
        AnswerModalDialog(
            CUserPaperDlg::kDialogId,
            [&nShownEntry](QDialog& dialog) {
                nShownEntry = static_cast<CUserPaperDlg&>(dialog).GetCurrent();
                FindControl<QLineEdit>(dialog, CUserPaperDlg::IDC_WIDTH)->setText(QStringLiteral("150"));
            },
            bAccept);
        FindControl<QPushButton>(fixture.dialog, Dlg::IDC_USER_SIZE)->click();
        EXPECT_EQ(nShownEntry, 2) << "the selected user size";
        EXPECT_EQ(fixture.List().currentText(), QStringLiteral("U3"));
        // "150" typed in millimetres is stored as 15000. Accepting updates both the array entry
        // and the current paper; cancelling leaves both at 10000.
        EXPECT_EQ(fixture.dialog.m_userSizes[2].m_nWidth, bAccept ? 15000 : 10000);
        EXPECT_EQ(fixture.dialog.m_paper.m_nWidth, bAccept ? 15000 : 10000);
        EXPECT_EQ(fixture.Text(Dlg::IDC_ACROSS),
                  bAccept ? QStringLiteral("150.00") : QStringLiteral("100.00"));
    }
}
