/*
 * Checks how a choice of printer and paper moves from the lists to the settings record and, at the
 * end, to the application's printer. Until then the choice stays with the dialog, and Cancel drops
 * it. Tests change the fake service before or after Show() to make the list stale, a printer lack
 * papers or no printer exist. Answers to messages and to the printer's sheet are queued before the
 * call that asks for them.
 */
#include "dialogs/OutPagePrintDlg.h"
#include "dialogs/PageTabCtrl.h"
#include "dialogs/tests/OutputSettingsFixture.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

using CPrint = COutPagePrintDlg;

// The photo printer of the tests: its own papers, and a paper the office printer lacks.
CFakePrinter PhotoPrinter() {
    CFakePrinter photo = OfficePrinter("photo");
    photo.m_info.m_strMakeAndModel = "Photo Jet 9";
    // Index, name, width and length, the sizes in tenths of a millimetre: 2100 by 2970 is 210 by
    // 297 mm.
    photo.m_papers = {{9, "A4", 2100, 2970}, {11, "A5", 1480, 2100}};
    return photo;
}

// Selects the item of the list whose text begins with the name.
void Choose(QComboBox& combo, const char* pszName) {
    // A printer's entry goes on after its name with the connection, hence the match on the start.
    // With no match findText() gives -1, which clears the selection.
    combo.setCurrentIndex(combo.findText(QString::fromLatin1(pszName), Qt::MatchStartsWith));
}

} // namespace

TEST(OutputSettingsPrinter, APaperChosenAgainIsThePaperOfTheRecordAndTheBlock) {
    COutputSettingsRun run;
    run.dialog.m_nTab = 1;
    run.Show();
    QComboBox& media = run.Combo(CPrint::IDC_MEDIA);
    ASSERT_EQ(media.count(), 3);
    // A3 is chosen, left and chosen again, so a record that kept Letter or only part of the new
    // paper would show up.
    for (const char* pszPaper : {"A3", "Letter", "A3"})
        Choose(media, pszPaper);
    const COutputSettings& settings = run.dialog.m_settings;
    EXPECT_EQ(settings.m_nPrintPaperIndex, 8);
    EXPECT_EQ(settings.m_nPrintPaperWidth, 2970);
    EXPECT_EQ(settings.m_nPrintPaperHeight, 4200);
    run.dialog.accept();
    ASSERT_EQ(run.dialog.result(), IDOK);
    ASSERT_TRUE(run.printer.GetDevMode());
    EXPECT_EQ(run.printer.GetDevMode()->m_nPaperSize, 8) << "the committed printer has it too";
    EXPECT_EQ(run.printer.GetDevMode()->m_nPaperLength, 4200);
}

TEST(OutputSettingsPrinter, APrinterGoneSinceTheListIsRefusedAndTheListGoesBack) {
    COutputSettingsRun run;
    run.service.AddPrinter(PhotoPrinter());
    run.Show();
    QComboBox& printers = run.Combo(COutputSettingsDlg::IDC_PRINTER);
    EXPECT_EQ(printers.currentText(), QStringLiteral("office on socket://10.0.0.5"));
    // The printer is added before Show() and removed after it, so the list still offers a printer
    // that the service no longer has.
    run.service.RemovePrinter("photo");
    run.prompter.QueueAnswer(IDOK);
    Choose(printers, "photo");
    ASSERT_EQ(run.prompter.Shown().size(), 1u);
    EXPECT_EQ(run.prompter.Shown()[0].m_strText,
              "photo on socket://10.0.0.5 cannot be used.\nPlease select a different printer.");
    EXPECT_EQ(printers.currentText(), QStringLiteral("office on socket://10.0.0.5"));
}

TEST(OutputSettingsPrinter, APrinterWithoutPapersLeavesTheListEmptyAndDisabled) {
    COutputSettingsRun run;
    CFakePrinter bare = OfficePrinter("bare");
    bare.m_papers.clear();
    run.service.AddPrinter(bare);
    run.dialog.m_nTab = 1;
    run.Show();
    Choose(run.Combo(COutputSettingsDlg::IDC_PRINTER), "bare");
    EXPECT_EQ(run.Combo(CPrint::IDC_MEDIA).count(), 0);
    EXPECT_FALSE(run.Combo(CPrint::IDC_MEDIA).isEnabled());
    EXPECT_FALSE(FindControl(run.dialog, CPrint::IDC_MEDIA_LABEL)->isEnabled());
    Choose(run.Combo(COutputSettingsDlg::IDC_PRINTER), "office");
    EXPECT_TRUE(run.Combo(CPrint::IDC_MEDIA).isEnabled());
}

TEST(OutputSettingsPrinter, OnlyAnEndButCancelMakesTheChosenPrinterTheApplications) {
    for (const bool bCancel : {true, false}) {
        COutputSettingsRun run;
        run.service.AddPrinter(PhotoPrinter());
        run.Show();
        Choose(run.Combo(COutputSettingsDlg::IDC_PRINTER), "photo");
        // The office printer has no A5, so paper 11 at the end shows that the paper went over
        // together with the name. After Cancel the paper is still the office printer's 9.
        Choose(run.Combo(CPrint::IDC_MEDIA), "A5");
        if (bCancel)
            run.dialog.reject();
        else
            run.dialog.accept();
        std::string strDevice;
        run.printer.GetPrinterNames(nullptr, &strDevice, nullptr);
        EXPECT_EQ(strDevice, bCancel ? "office" : "photo");
        EXPECT_EQ(run.printer.GetDevMode()->m_nPaperSize, bCancel ? 9 : 11);
    }
}

TEST(OutputSettingsPrinter, PropertiesWithoutAPrinterSayNoneIsSpecified) {
    COutputSettingsRun run;
    run.service.RemovePrinter("office");
    // The application's own selection is emptied as well, so neither side has a printer.
    run.printer.Install(std::nullopt, std::nullopt);
    run.Show();
    EXPECT_FALSE(FindControl(run.dialog, COutputSettingsDlg::IDC_PROPERTIES)->isEnabled());
    run.prompter.QueueAnswer(IDOK);
    // The button is disabled and a click would do nothing, so the page's method is called directly
    // to reach the message.
    run.dialog.PrintPage().RunPrinterProperties();
    ASSERT_EQ(run.prompter.Shown().size(), 1u);
    EXPECT_EQ(run.prompter.Shown()[0].m_stringId, 1652u);
}

TEST(OutputSettingsPrinter, EndsNeedAPlotterDestinationOrAPrinterAndThePrinterEndNeedsAPrinter) {
    struct CCase {
        int nModel;
        bool bPrinter;
        int nButton;
        std::optional<uint32_t> nMessageId; // nothing: the dialog ends with the button
    };
    // Model 0 counts as no plotter: OK passes with a printer alone but gets 1651 when there is
    // neither, and output to the plotter gets 1651 even beside a printer. A plotter alone is
    // enough for OK and the preview, while output to the printer then gets 1652.
    for (const CCase& row : {CCase{101, true, IDOK, std::nullopt}, CCase{0, true, IDOK, std::nullopt},
                             CCase{0, true, COutputSettingsDlg::IDC_OUTPUT_TO_PLOTTER, 1651u},
                             CCase{101, false, COutputSettingsDlg::IDC_OUTPUT_TO_PRINTER, 1652u},
                             CCase{101, false, COutputSettingsDlg::IDC_PREVIEW, std::nullopt},
                             CCase{0, false, IDOK, 1651u}, CCase{1, false, IDOK, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(row.nModel) +
                     (row.bPrinter ? " with a printer, button " : " alone, button ") +
                     std::to_string(row.nButton));
        COutputSettingsRun run(row.nModel);
        // A stale name, so that the last checks can tell that the record was rewritten: empty
        // strings for model 0, the port FILE: otherwise.
        run.dialog.m_settings.m_strPrinter = "gone";
        if (!row.bPrinter) {
            run.service.RemovePrinter("office");
            run.printer.Install(std::nullopt, std::nullopt);
        }
        // There is no page 7; the dialog has to open on page 0 instead.
        run.dialog.m_nTab = 7;
        run.Show();
        EXPECT_EQ(FindControl<CPageTabCtrl>(run.dialog, COutputSettingsDlg::IDC_TAB)->GetCurrentPage(), 0);
        // Page 2 differs from both the stored 7 and the opening page 0, so a 2 in m_nTab
        // afterwards can only come from the page shown.
        FindControl<CPageTabCtrl>(run.dialog, COutputSettingsDlg::IDC_TAB)->SelectPage(2);
        if (row.nMessageId)
            run.prompter.QueueAnswer(IDOK);
        if (row.nButton == IDOK)
            run.dialog.accept();
        else
            FindControl<QPushButton>(run.dialog, row.nButton)->click();
        if (row.nMessageId) {
            EXPECT_TRUE(run.dialog.isVisible());
            ASSERT_EQ(run.prompter.Shown().size(), 1u);
            EXPECT_EQ(run.prompter.Shown()[0].m_stringId, *row.nMessageId);
            continue;
        }
        EXPECT_EQ(run.dialog.result(), row.nButton);
        EXPECT_EQ(run.dialog.m_nTab, 2) << "the page shown last";
        const COutputSettings& settings = run.dialog.m_settings;
        // The joined text is empty only if all three parts are.
        if (row.nModel == 0)
            EXPECT_EQ(settings.m_strPrinter + settings.m_strDriver + settings.m_strPort, "");
        else
            EXPECT_EQ(settings.m_strPort, "FILE:");
    }
}

TEST(OutputSettingsPrinter, ThePrintersSheetEditsTheChoiceAndThePageFollowsIt) {
    COutputSettingsRun run;
    run.dialog.m_nTab = 1;
    run.Show();
    CDevMode edited = *run.service.GetDefaultDevMode("office");
    // Index and sizes change together to describe A3, 297 by 420 mm in tenths of a millimetre.
    edited.m_nPaperSize = 8;
    edited.m_nPaperWidth = 2970;
    edited.m_nPaperLength = 4200;
    edited.m_nOrientation = CDevMode::kPortrait;
    // The click below takes this block as the user's edit in the sheet, so it must be queued
    // first.
    run.service.QueueSheetAnswer(edited);
    FindControl<QPushButton>(run.dialog, COutputSettingsDlg::IDC_PROPERTIES)->click();
    EXPECT_EQ(run.service.Calls().back(), "sheet office");
    EXPECT_EQ(run.Combo(CPrint::IDC_MEDIA).currentText(), QStringLiteral("A3"));
    EXPECT_EQ(run.dialog.m_settings.m_nPrintPaperIndex, 8);
    EXPECT_EQ(run.dialog.m_settings.m_nPrintOrientation, CDevMode::kPortrait);
    EXPECT_TRUE(FindControl<QRadioButton>(run.dialog, CPrint::IDC_PORTRAIT)->isChecked());
    EXPECT_TRUE(run.dialog.isEnabled());
    EXPECT_TRUE(FindControl(run.dialog, COutputSettingsDlg::IDC_OUTPUT_TO_PLOTTER)->isEnabled());
    EXPECT_EQ(run.printer.GetDevMode()->m_nPaperSize, 9) << "the application's printer waits for the end";
}
