// The output settings road against a real scheduler: the printer lists of a private cupsd, and a
// tiled job from Output Settings through the Output dialog to the plotter's loopback listener.

#include "common/StringTable.h"
#include "dialogs/OutPageCuttingDlg.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/OutputSettingsDlg.h"
#include "document/tests/OutputJobFixture.h"
#include "output/AppPrinter.h"
#include "output/PlotterModels.h"
#include "output/PrinterBlocks.h"
#include "platform/CupsSpooler.h"
#include "platform/WholeFile.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/QtPrinterService.h"
#include "platform/qt/tests/QtAppFirst.h"
#include "platform/tests/LoopbackListener.h"
#include "platform/tests/PrivateCupsd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The driver name doubles as the description of a test queue. That text ties a queue to a model:
// the queues made with DriverOf(101) are the ones listed for model 101.
std::string DriverOf(int nModel) {
    return LoadString(static_cast<uint32_t>(GetModelDriverNameId(nModel)));
}

QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// Starts a private print server per test and gives it one ordinary printer and three cutters: two
// for model 101 and one for 103. The printer service is declared before m_printer, which is built
// on it.
class OutputSettingsOnCups : public OutputJobFixture, public CQtAppFirst {
protected:
    void SetUp() override {
        StartPrivateCupsdForTest(m_cupsd);
        // A skip or a fatal failure inside the helper returns from the helper alone, so SetUp has
        // to stop by itself before it adds queues to a server that is not running.
        if (IsSkipped() || HasFailure())
            return;
        AddQueue("office", "socket://127.0.0.1:10", "Office Printer");
        AddQueue("cut-a", "socket://127.0.0.1:11", DriverOf(101));
        AddQueue("cut-b", "socket://127.0.0.1:12", DriverOf(101));
        AddQueue("cut-c", "socket://127.0.0.1:13", DriverOf(103));
        // Makes the ordinary printer the current one, so no cutter is preselected as the
        // application's printer.
        m_printer.Install(CreateDevMode(m_service, "office", nullptr),
                          CreateDevNames("Local Raw Printer", "office", "socket://127.0.0.1:10"));
    }
    // ASSERT leaves just this function. A test that cannot go on without the queue wraps the call
    // in ASSERT_NO_FATAL_FAILURE.
    void AddQueue(const std::string& strName, const std::string& strUri, const std::string& strInfo) {
        std::string strError;
        ASSERT_TRUE(m_cupsd.AddRawQueue(strName, strUri, strInfo, strError)) << strError;
    }
    // Output Settings on the document's records, shown.
    std::unique_ptr<COutputSettingsDlg> Dialog(int nModel) {
        auto pDialog = std::make_unique<COutputSettingsDlg>(nullptr, m_host.m_prompter, m_printer);
        // The dialog works on copies of the three records. Its edits reach the document when the
        // caller assigns them back, as SetUpTiles does with the output settings.
        pDialog->m_settings.Assign(m_doc.m_jobSettings.m_output);
        pDialog->m_cutLines.Assign(m_doc.m_jobSettings.m_cutLines);
        pDialog->m_regMarks.Assign(m_doc.m_jobSettings.m_regMarks);
        pDialog->m_nModel = nModel;
        pDialog->m_nTab = 2;
        pDialog->show();
        return pDialog;
    }

    CPrivateCupsd m_cupsd;
    CQtPrinterService m_service;
    CAppPrinter m_printer{m_service};
};

TEST_F(OutputSettingsOnCups, ThePlotterListHoldsTheModelsQueuesThenTheFileAndThePrinterListNoCutter) {
    m_doc.m_jobSettings.m_output.m_strPrinter = "cut-b";
    std::unique_ptr<COutputSettingsDlg> pNamed = Dialog(101);
    const QComboBox& plotters = *FindControl<QComboBox>(*pNamed, COutputSettingsDlg::IDC_PLOTTER);
    // cut-c is missing because its description names another model's driver. The file entry comes
    // after the queues, so its index moves with their number.
    EXPECT_EQ(Items(plotters),
              (QStringList{"cut-a on socket://127.0.0.1:11", "cut-b on socket://127.0.0.1:12",
                           QString::fromStdString(DriverOf(101)) + " on FILE:"}));
    EXPECT_EQ(plotters.currentIndex(), 1) << "the record's queue";
    // The printer list leaves out the queues of both cutter models, not just those of the model in
    // use.
    EXPECT_EQ(Items(*FindControl<QComboBox>(*pNamed, COutputSettingsDlg::IDC_PRINTER)),
              (QStringList{"PDF file on PDF:", "office on socket://127.0.0.1:10"}));

    // A recorded queue that no longer exists selects the first entry.
    m_doc.m_jobSettings.m_output.m_strPrinter = "gone";
    EXPECT_EQ(FindControl<QComboBox>(*Dialog(101), COutputSettingsDlg::IDC_PLOTTER)->currentIndex(), 0);

    // A model without a driver has no destination at all.
    std::unique_ptr<COutputSettingsDlg> pNone = Dialog(0);
    EXPECT_EQ(FindControl<QComboBox>(*pNone, COutputSettingsDlg::IDC_PLOTTER)->count(), 0);
    EXPECT_FALSE(FindControl(*pNone, COutputSettingsDlg::IDC_PLOTTER)->isEnabled());
    EXPECT_FALSE(FindControl(*pNone, COutputSettingsDlg::IDC_PLOTTER_LABEL)->isEnabled());
    // With no destination the button stays usable, but it brings up message 1651 and the dialog
    // remains open.
    m_host.m_prompter.QueueAnswer(IDOK);
    FindControl<QPushButton>(*pNone, COutputSettingsDlg::IDC_OUTPUT_TO_PLOTTER)->click();
    EXPECT_TRUE(pNone->isVisible());
    EXPECT_THAT(m_host.ShownIds(), ElementsAre(1651u));
}

// Adds a document with one horizontal line and carries it from the settings dialog through the
// output dialog to the plotter output. The tests call SetUpTiles first, then AskSecondPageTwice,
// then OutputToPlotter, since each step reads what the one before left in the job settings.
class TiledOutputOnCups : public OutputSettingsOnCups {
protected:
    TiledOutputOnCups() {
        auto pLine = std::make_unique<CLineObject>();
        pLine->m_ptStart = {200.0, 200.0};
        pLine->m_ptEnd = {250.0, 200.0};
        // The bounds follow from the end points, so they are computed once both are set.
        pLine->RecalcBounds();
        m_doc.m_page.m_objects.clear();
        m_doc.m_page.m_objects.push_back(std::move(pLine));
        // The cut paths are made from the page's objects, so this comes after the line is in
        // place. The chain below then names path 0, the single one.
        m_doc.PrepareCutPaths();
        m_doc.m_jobSettings.m_paths.m_chains = {CutOrder({0})};
    }

    // Tiles of 200 x 200 mm overlapping by 10 mm, sent to the destination chosen in Output Settings.
    void SetUpTiles(int nDestination) {
        std::unique_ptr<COutputSettingsDlg> pDialog = Dialog(101);
        FindControl<QCheckBox>(*pDialog, COutPageCuttingDlg::IDC_TILING)->click();
        FindControl<QLineEdit>(*pDialog, COutPageCuttingDlg::IDC_TILE_WIDTH)->setText("200");
        FindControl<QLineEdit>(*pDialog, COutPageCuttingDlg::IDC_TILE_LENGTH)->setText("200");
        FindControl<QLineEdit>(*pDialog, COutPageCuttingDlg::IDC_OVERLAP)->setText("10");
        FindControl<QComboBox>(*pDialog, COutputSettingsDlg::IDC_PLOTTER)->setCurrentIndex(nDestination);
        FindControl<QPushButton>(*pDialog, COutputSettingsDlg::IDC_OUTPUT_TO_PLOTTER)->click();
        // The dialog ends with the button's own id as its result, which tells this way out from a
        // plain OK.
        ASSERT_EQ(pDialog->result(), COutputSettingsDlg::IDC_OUTPUT_TO_PLOTTER)
            << testing::PrintToString(m_host.ShownIds());
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        output.Assign(pDialog->m_settings);
        // The layout is computed from these bounds, so they are set first. AskSecondPageTwice
        // takes its page count from the resulting frames and expects four tiles.
        output.m_rcOutputBounds = m_doc.GetOutputBounds();
        ASSERT_EQ(ComputeLayout(output, false), LayoutResult::ok);
    }
    // The Output dialog on the record, answered with the second page twice.
    void AskSecondPageTwice(const char* pszPrinter, const char* pszPort) {
        // The dialog gets its values from the record and the answers go back into it, because
        // OutputToPlotter is called without arguments and works from the document. First and last
        // page are both 2, which selects a single tile.
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        COutputDlg dialog(nullptr, m_host.m_prompter);
        dialog.m_strPrinter = output.m_strPrinter;
        dialog.m_strPort = output.m_strPort;
        dialog.m_nModel = 101;
        dialog.m_nPageCount = static_cast<int>(output.m_pageFrames.size());
        dialog.show();
        EXPECT_EQ(FindControl<QLabel>(dialog, COutputDlg::IDC_PRINTER)->text(),
                  QString::fromLatin1(pszPrinter));
        EXPECT_EQ(FindControl<QLabel>(dialog, COutputDlg::IDC_PORT)->text(), QString::fromStdString(pszPort));
        EXPECT_EQ(FindControl<QLineEdit>(dialog, COutputDlg::IDC_LAST)->text(), QStringLiteral("4"));
        FindControl<QRadioButton>(dialog, COutputDlg::IDC_FROM)->click();
        FindControl<QLineEdit>(dialog, COutputDlg::IDC_FIRST)->setText("2");
        FindControl<QLineEdit>(dialog, COutputDlg::IDC_LAST)->setText("2");
        FindControl<QLineEdit>(dialog, COutputDlg::IDC_COPIES)->setText("2");
        dialog.accept();
        ASSERT_EQ(dialog.result(), IDOK);
        output.m_nCopies = dialog.m_nCopies;
        output.m_nPageFrom = dialog.m_nPageFrom;
        output.m_nPageTo = dialog.m_nPageTo;
    }

    CTempDir m_folder;
    CLoopbackListener m_listener;
    CCupsSpooler m_cups;
    // Holds on to the document, the host and the spooler, so it is declared after m_cups.
    CPlotterOutput m_cupsOutput{m_doc, m_host, m_cups, m_controller};
};

TEST_F(TiledOutputOnCups, TheChosenTileGoesToThePlotterOncePerCopy) {
    // The listener is started before its address is used, and the queue is added before
    // SetUpTiles, since the dialog lists the queues that exist when it opens.
    ASSERT_TRUE(m_listener.Start(m_folder.Path() / "device"));
    ASSERT_NO_FATAL_FAILURE(AddQueue("zevo", m_listener.DeviceUri(), DriverOf(101)));
    ASSERT_NO_FATAL_FAILURE(SetUpTiles(2)); // after cut-a and cut-b
    ASSERT_EQ(m_doc.m_jobSettings.m_output.m_strPrinter, "zevo");
    ASSERT_NO_FATAL_FAILURE(AskSecondPageTwice("zevo", m_listener.DeviceUri().c_str()));
    // One exit code for each copy, matching the two launcher runs checked at the end.
    m_launcher.QueueExitCode(2);
    m_launcher.QueueExitCode(2);
    m_host.m_prompter.QueueAnswer(IDRETRY); // the medium change before the second copy: Continue
    EXPECT_TRUE(m_cupsOutput.OutputToPlotter()) << m_cupsd.ErrorLog();
    const std::vector<std::string> jobs = m_listener.Connections();
    // Each copy arrives as a connection of its own, not as one job with a repeat count.
    ASSERT_EQ(jobs.size(), 2u);
    for (const std::string& strJob : jobs) {
        // The line is 50 mm long and spans 1000 units, so 20 units make a millimetre. Tiles of 200
        // mm with 10 mm overlap advance by 190 mm; the line's start at 200, 200 lies 10 mm inside
        // a tile that begins at 190 on both axes, which gives 200,200.
        EXPECT_THAT(strJob, HasSubstr("M200,200,D1200,200\x03"));
        // Where the tile meets the tiles left of and below it.
        EXPECT_THAT(strJob, HasSubstr("M3998,0,D0,0\x03"
                                      "D0,3998\x03"));
        EXPECT_EQ(strJob, jobs[0]);
    }
    EXPECT_EQ(m_launcher.Runs().size(), 2u);
}

TEST_F(TiledOutputOnCups, TheFileDestinationWritesTheNamedFileWithoutTheController) {
    // The same index 2 means the file here, because this test adds no third queue for model 101.
    ASSERT_NO_FATAL_FAILURE(SetUpTiles(2)); // the last, after cut-a and cut-b
    ASSERT_EQ(m_doc.m_jobSettings.m_output.m_strDriver, DriverOf(101));
    ASSERT_NO_FATAL_FAILURE(AskSecondPageTwice("FILE:", "FILE:"));
    // AskSecondPageTwice leaves two copies in the record; with one, the single queued file name is
    // enough.
    m_doc.m_jobSettings.m_output.m_nCopies = 1;
    m_host.m_saveAnswers = {m_folder.File("tile.plt")};
    EXPECT_TRUE(m_cupsOutput.OutputToPlotter());
    std::string strBytes;
    ASSERT_EQ(ReadWholeFile(m_folder.File("tile.plt"), strBytes), WholeFileRead::ok);
    EXPECT_THAT(strBytes, ::testing::StartsWith(std::string("FN0,\x03")));
    EXPECT_THAT(strBytes, HasSubstr("M200,200,D1200,200\x03"));
    // No controller run may happen on the way to a file, so no exit code is queued.
    EXPECT_TRUE(m_launcher.Runs().empty());
}

} // namespace
