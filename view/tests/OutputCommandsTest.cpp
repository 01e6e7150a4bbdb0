// The output commands on a fake printer: the print command with the Output dialog's copies, the
// question about marks the printer cannot reach and who makes the copies of a layout of one page or
// several; Output Settings and the command its ending asks for.
#include "view/OutputCommands.h"

#include "common/SettingsContext.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/OutputSettingsDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "model/RectObject.h"
#include "output/OutputLayout.h"
#include "output/tests/PrinterFixtures.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/ControlId.h"
#include "view/tests/FakeViewHost.h"
#include "view/tests/ViewFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

namespace {

// Answers the Output dialog with the copies, then OK.
void AnswerOutputDialog(const char* pszCopies) {
    // Must be set up before the command runs, because the command does not return until its dialog
    // has been answered.
    AnswerModalDialogWhenUp(
        COutputDlg::kDialogId,
        [pszCopies](QDialog& dialog) {
            FindControl<QLineEdit>(dialog, COutputDlg::IDC_COPIES)->setText(QString::fromLatin1(pszCopies));
        },
        true);
}

// A document with one rectangle, a fake printer that logs its calls, and helpers that read the
// log. The tests lay out the job first and then print, because printing works from the pages the
// layout made.
class PrintCommand : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_viewHost.m_printers.AddPrinter(OfficePrinter());
        m_viewHost.m_printers.SetDefaultPrinter("office");
        // The printer has to be registered and made the default before this call can pick it up.
        ASSERT_TRUE(m_viewHost.m_printer.SetupPrinter(nullptr, true));
        m_pView->SetHost(&m_viewHost);
        m_doc.SetTitle("Untitled");
        auto pRect = std::make_unique<CRectObject>();
        // 290 x 200 mm. At 150 % it becomes 435 x 300 mm, more than one landscape A4 page of 297 x
        // 210 mm each way and less than two.
        pRect->m_ptCorner = {CPointD{5, 5}, CPointD{295, 5}, CPointD{295, 205}, CPointD{5, 205}};
        pRect->m_ptFrame = pRect->m_ptCorner;
        // The bounds follow from the corners, so they are worked out after the corners are set.
        pRect->RecalcBounds();
        m_doc.m_page.m_objects.push_back(std::move(pRect));
        m_doc.m_layers.AddDefaultLayerIfEmpty();
    }
    // The A4 landscape design at the scale, on the printer's landscape A4 page: one page at 100 %,
    // two by two at 150 %.
    void LayOut(int32_t nScale) {
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        output.m_nScale = nScale;
        output.m_nPrintOrientation = 2;
        output.m_printerCaps = {600, 600, 120, 100, 6776, 4760, 7016, 4960};
        // Taken from the document, so the rectangle must already be on the page.
        output.m_rcOutputBounds = m_doc.GetOutputBounds();
        ASSERT_EQ(ComputeLayout(output, false), LayoutResult::ok);
    }
    // Matches the whole text of a call, so the title set in SetUp is part of what is looked for.
    size_t Count(const std::string& strCall) const {
        const auto& calls = m_viewHost.m_printers.Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), strCall));
    }
    // The history of copy counts handed to the printer, one entry for each merge, oldest first;
    // PrinterCopies gives only the present value.
    std::vector<int32_t> CopiesSetOnThePrinter() const {
        std::vector<int32_t> copies;
        for (const CDevMode& devMode : m_viewHost.m_printers.MergeInputs())
            copies.push_back(devMode.m_nCopies);
        return copies;
    }
    int32_t PrinterCopies() const { return m_viewHost.m_printer.GetDevMode()->m_nCopies; }
    bool Print(const char* pszCopies) {
        AnswerOutputDialog(pszCopies);
        return m_pView->RunPrint();
    }

    CFakeViewHost m_viewHost;
};

} // namespace

TEST_F(PrintCommand, SeveralPagesPrintAsOneSetPerCopyAtOneCopyAndThePrinterGetsTheCopiesBack) {
    LayOut(150);
    const size_t nPages = m_doc.m_jobSettings.m_output.m_printPages.size();
    ASSERT_GT(nPages, 1u);
    EXPECT_TRUE(Print("3"));
    EXPECT_EQ(Count("startdoc Untitled"), 1u);
    // Two by two pages for each of three copies: 12 page starts within a single document.
    EXPECT_EQ(Count("startpage"), 3 * nPages);
    // The job already repeats the pages, so the printer is set to one copy while it runs; left at
    // 3 it would turn three sets into nine. Afterwards it gets its 3 back.
    EXPECT_EQ(CopiesSetOnThePrinter(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(PrinterCopies(), 3);
}

TEST_F(PrintCommand, AFailedSetStillGivesThePrinterItsCopiesBack) {
    LayOut(150);
    m_viewHost.m_printers.FailStartPage(2);
    EXPECT_FALSE(Print("3"));
    EXPECT_EQ(Count("abortdoc"), 1u);
    // The same pair as after a good job: the copies are restored on the way out of a failure too.
    EXPECT_EQ(CopiesSetOnThePrinter(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(PrinterCopies(), 3);
}

TEST_F(PrintCommand, OnePageLeavesTheCopiesToThePrinter) {
    LayOut(100);
    ASSERT_EQ(m_doc.m_jobSettings.m_output.m_printPages.size(), 1u);
    EXPECT_TRUE(Print("2"));
    EXPECT_EQ(Count("startpage"), 1u);
    // One entry only: the page is sent once, the printer makes both copies, and there is nothing
    // to restore.
    EXPECT_EQ(CopiesSetOnThePrinter(), (std::vector<int32_t>{2}));
    EXPECT_EQ(PrinterCopies(), 2);
}

TEST_F(PrintCommand, MarksOutsideThePrintableAreaAskFirstAndNoPrintsNothing) {
    LayOut(100);
    CRegMarkSettings& marks = m_doc.m_jobSettings.m_regMarks;
    marks.m_bUseRegMarks = 1;
    marks.m_dOriginX = marks.m_dOriginY = 1.0;
    // Changed after the layout, so the page stays as computed. The printable area now starts 600
    // dots in at 600 dpi, 25.4 mm, well past the marks' origin at 1.
    m_doc.m_jobSettings.m_output.m_printerCaps = {600, 600, 600, 600, 5000, 3000, 7016, 4960};
    m_host.m_prompter.QueueAnswer(IDNO);
    EXPECT_FALSE(Print("1"));
    ASSERT_EQ(m_host.ShownIds(), (std::vector<uint32_t>{1679}));
    EXPECT_EQ(m_host.m_prompter.Shown().front().m_buttons, PromptButtons::yesNoDefaultNo);
    EXPECT_EQ(Count("startdoc Untitled"), 0u);
}

TEST_F(PrintCommand, PrintIsOfferedOnlyWithAReadyPrinterAndNoJobRunning) {
    // Makes a fresh CCmdUI for each question, so no state carries over from the one before.
    const auto enabled = [this] {
        CCmdUI cmdUI(ID_FILE_PRINT);
        m_pView->OnUpdateCmdUI(cmdUI);
        return cmdUI.m_bEnabled;
    };
    EXPECT_TRUE(enabled());
    m_doc.m_bBusy = true;
    EXPECT_FALSE(enabled());
    // Cleared again so that the next check fails for the printer alone.
    m_doc.m_bBusy = false;
    m_viewHost.m_bPrinterReady = false;
    EXPECT_FALSE(enabled());
}

TEST_F(PrintCommand, OutputSettingsEndingWithPlotAsksForTheOutputCommandAndKeepsItsPage) {
    CSettingsContext& context = GetSettingsContext();
    // The context is shared by the whole process, so it is copied here and put back after the
    // command.
    const CSettingsContext saved = context;
    context.m_nPlotterModel = 101;
    m_viewHost.m_nOutputTab = 2;
    // Queued before the command, which blocks in its dialog; the timer then fires inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [] {
        PumpUntil([] {
            const QWidget* pModal = QApplication::activeModalWidget();
            return pModal && ControlIdOf(*pModal) == COutputSettingsDlg::kDialogId;
        });
        // Looked up again, since the wait may have run out with no dialog open.
        if (QWidget* pDialog = QApplication::activeModalWidget())
            FindControl<QAbstractButton>(*pDialog, COutputSettingsDlg::IDC_OUTPUT_TO_PLOTTER)->click();
    });
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_OUTPUT_SETTINGS));
    context = saved;
    // The plot command is posted for later, not run from within the settings command.
    EXPECT_EQ(m_viewHost.m_posted, (std::vector<uint32_t>{ID_OUTPUT_PLOTTER}));
    EXPECT_EQ(m_viewHost.m_nOutputTab, 2);
    // This test never calls LayOut, so the pages can only come from the settings command.
    EXPECT_FALSE(m_doc.m_jobSettings.m_output.m_printPages.empty());
}

TEST_F(PrintCommand, PreviewShowsThePreviewWindowWhileAPrinterIsReady) {
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_OUTPUT_PREVIEW));
    EXPECT_EQ(m_viewHost.m_nPreviews, 1);
    m_viewHost.m_bPrinterReady = false;
    CCmdUI cmdUI(ID_OUTPUT_PREVIEW);
    m_pView->OnUpdateCmdUI(cmdUI);
    EXPECT_FALSE(cmdUI.m_bEnabled);
}
