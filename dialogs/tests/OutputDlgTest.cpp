/*
 * Checks the output dialog's display of the receiver and its validation of page range and copies.
 * The fixture sets printer, port and page count before show(), because the labels and the default
 * last page come from them. Tests then fill the edits and call accept(), which either closes the
 * dialog with the numbers in its fields or leaves it open. A refusal normally goes through the
 * scripted prompter, so the message and the focused field can be read afterwards.
 */
#include "dialogs/OutputDlg.h"

#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The prompter is declared before the dialog because the dialog's constructor receives it.
struct COutput : CQtAppFirst {
    explicit COutput(int nPages, const char* pszPrinter = "Zevo LM14",
                     const char* pszPort = "usb://Zevo/LM14")
        : dialog(nullptr, prompter) {
        dialog.m_strPrinter = pszPrinter;
        dialog.m_strPort = pszPort;
        dialog.m_nPageCount = nPages;
        dialog.show();
    }
    QLineEdit& Edit(int nId) { return *FindControl<QLineEdit>(dialog, nId); }
    void Range(const char* pszFirst, const char* pszLast) {
        // The range is checked just when this button is chosen; with all pages selected the edits
        // are disabled and their text is ignored.
        FindControl<QRadioButton>(dialog, COutputDlg::IDC_FROM)->click();
        Edit(COutputDlg::IDC_FIRST).setText(QString::fromLatin1(pszFirst));
        Edit(COutputDlg::IDC_LAST).setText(QString::fromLatin1(pszLast));
    }

    CScriptedPrompter prompter;
    COutputDlg dialog;
};

} // namespace

TEST(OutputDlg, ShowsTheReceiverAndAnUnknownOneStopsTheOutput) {
    COutput known(4);
    EXPECT_EQ(known.dialog.windowTitle(), QStringLiteral("Output to Zevo"));
    EXPECT_EQ(FindControl<QGroupBox>(known.dialog, COutputDlg::IDC_KIND)->title(), QStringLiteral("Zevo"));
    EXPECT_EQ(FindControl<QLabel>(known.dialog, COutputDlg::IDC_PORT)->text(),
              QStringLiteral("usb://Zevo/LM14"));
    EXPECT_TRUE(FindControl(known.dialog, IDOK)->isEnabled());
    // isVisibleTo asks whether the control would show with its dialog, independent of the dialog's
    // own state.
    EXPECT_FALSE(FindControl(known.dialog, COutputDlg::IDC_CONTROLLER)->isVisibleTo(&known.dialog));
    EXPECT_FALSE(known.Edit(COutputDlg::IDC_FIRST).isEnabled());
    EXPECT_EQ(known.Edit(COutputDlg::IDC_LAST).text(), QStringLiteral("4"));

    // An empty printer name is enough to make the receiver unknown and disable OK, even with a
    // port given.
    COutput unknown(1, "", "usb://Zevo/LM14");
    EXPECT_EQ(FindControl<QLabel>(unknown.dialog, COutputDlg::IDC_PRINTER)->text(),
              QStringLiteral("Unknown"));
    EXPECT_FALSE(FindControl(unknown.dialog, IDOK)->isEnabled());
    EXPECT_FALSE(FindControl(unknown.dialog, COutputDlg::IDC_FROM)->isEnabled()) << "one page has no range";
}

TEST(OutputDlg, PageRangesAndCopiesAreChecked) {
    struct CCase {
        const char* m_pszFirst;
        const char* m_pszLast;
        const char* m_pszCopies;
        std::optional<uint32_t> m_nMessageId; // nothing: accepted
        int m_nFocused;
        int m_nFrom;
        int m_nTo;
    };
    // The document has 5 pages. A last page past the end is cut, so 2 to 9 becomes 2 to 5, but a
    // first page past the end is refused. Pages count from 1, which rules out 0. A reversed range
    // such as 3 to 2 puts the focus on the first field. For copies, 0 and 1000 are both refused.
    for (const CCase& row :
         {CCase{"2", "4", "3", std::nullopt, 0, 2, 4}, CCase{"2", "9", "1", std::nullopt, 0, 2, 5},
          CCase{"7", "9", "1", 1607u, COutputDlg::IDC_FIRST, 0, 0},
          CCase{"0", "2", "1", 1607u, COutputDlg::IDC_FIRST, 0, 0},
          CCase{"x", "2", "1", 1607u, COutputDlg::IDC_FIRST, 0, 0},
          CCase{"2", "x", "1", 1607u, COutputDlg::IDC_LAST, 0, 0},
          CCase{"3", "2", "1", 1607u, COutputDlg::IDC_FIRST, 0, 0},
          CCase{"1", "2", "1000", 61713u, COutputDlg::IDC_COPIES, 0, 0},
          CCase{"1", "2", "0", 61713u, COutputDlg::IDC_COPIES, 0, 0}}) {
        COutput output(5);
        output.Range(row.m_pszFirst, row.m_pszLast);
        output.Edit(COutputDlg::IDC_COPIES).setText(QString::fromLatin1(row.m_pszCopies));
        // An answer is queued just for the rows that bring up a message.
        if (row.m_nMessageId)
            output.prompter.QueueAnswer(IDOK);
        output.dialog.accept();
        if (!row.m_nMessageId) {
            EXPECT_EQ(output.dialog.result(), QDialog::Accepted) << row.m_pszFirst << "-" << row.m_pszLast;
            EXPECT_EQ(output.dialog.m_nPageFrom, row.m_nFrom);
            EXPECT_EQ(output.dialog.m_nPageTo, row.m_nTo);
            EXPECT_EQ(output.dialog.m_nCopies, std::stoi(row.m_pszCopies));
            continue;
        }
        EXPECT_TRUE(output.dialog.isVisible())
            << row.m_pszFirst << "-" << row.m_pszLast << " " << row.m_pszCopies;
        // Stops here on a wrong count, because the next lines index the first message.
        ASSERT_EQ(output.prompter.Shown().size(), 1u) << row.m_pszFirst;
        EXPECT_EQ(output.prompter.Shown()[0].m_stringId, *row.m_nMessageId);
        // focusWidget() names the child that would take the keyboard, so the check does not need
        // the window to be active.
        EXPECT_EQ(ControlIdOf(*output.dialog.focusWidget()), row.m_nFocused) << row.m_pszFirst;
    }
}

// The two cases sit on either side of the range check: unreadable text is harmless while all pages
// are chosen, and an empty first page in a chosen range refuses the output without a message.
TEST(OutputDlg, AllPagesPassWithoutLookingAtTheRangeAndAnEmptyRangeStaysSilent) {
    COutput all(5);
    all.Edit(COutputDlg::IDC_FIRST).setText(QStringLiteral("junk"));
    all.dialog.accept();
    EXPECT_EQ(all.dialog.result(), QDialog::Accepted);

    COutput empty(5);
    empty.Range("", "3");
    empty.dialog.accept();
    EXPECT_TRUE(empty.dialog.isVisible());
    EXPECT_TRUE(empty.prompter.Shown().empty());
}
