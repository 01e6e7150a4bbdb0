/*
 * Runs the document's settings dialog against a fake host and checks where its values come from
 * and where they go. The host's m_runDocumentSettings callback plays the user: it edits the values
 * it is handed and returns true for OK or false for Cancel, while m_shownValues keeps what the
 * dialog was given. Accepted values go to the document's job settings and, for a new document,
 * back to the frame defaults too. The plotter model comes from the global settings context, so the
 * tests that depend on a model set it before the call. The last test opens a saved file with a
 * host that uses the program's own printer functions on fake printers.
 */
#include "common/SettingsContext.h"
#include "document/DocSettingValues.h"
#include "document/KELMORNDoc.h"
#include "document/tests/DocFileFixture.h"
#include "document/tests/FakeDocumentHost.h"
#include "output/AppPrinter.h"
#include "output/DocumentPrinter.h"
#include "output/tests/PrinterFixtures.h"

#include <gtest/gtest.h>

namespace {

class DocumentSettings : public DocFileFixture {
protected:
    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
};

TEST_F(DocumentSettings, ANewDocumentStartsFromTheFrameDefaultsWithTheCarrierSheetOfItsModel) {
    struct CCase {
        int nModel;
        int bCarrierOption;
        int32_t bCarrierSheet;
    };
    // Models 104, 103 and 204 get the carrier sheet although the option is off, and 105, 101 and
    // 202 go without it although the option is on. Only the rows for model 1 follow the option, so
    // each override is tested against the opposite setting.
    for (const CCase& row : {CCase{104, 0, 1}, CCase{103, 0, 1}, CCase{204, 0, 1}, CCase{105, 1, 0},
                             CCase{101, 1, 0}, CCase{202, 1, 0}, CCase{1, 1, 1}, CCase{1, 0, 0}}) {
        GetSettingsContext().m_nPlotterModel = row.nModel;
        CFakeDocumentHost host;
        // Paper index 3 must reach the dialog as id 903. On the way back the chosen id 901 must be
        // stored as index 1.
        host.m_defaults = {3, 0, row.bCarrierOption, 1, 0, {}};
        host.m_defaults.userSizes[4].m_strName = "Banner";
        host.m_nUnit = 1;
        // The dialog picks a size of its own and edits a user size.
        host.m_runDocumentSettings = [](CDocSettingValues& values) {
            values.nPaperId = 901;
            values.paper = {901, "ISO A3", 29700, 42000};
            values.userSizes[4].m_nWidth = 50000;
            return true;
        };
        CKELMORNDoc doc(host);
        // A spacing that a new document must not keep: it has to be back at 12.7 after the run.
        doc.m_jobSettings.m_grid.m_dSpacing = 3.0;
        ASSERT_TRUE(doc.RunDocumentSettings(true)) << row.nModel;

        // These are the values before the callback's edits, which is why the paper id is still 903
        // here and not 901.
        const CDocSettingValues& given = host.m_shownValues.at(0);
        EXPECT_EQ(given.bCarrierSheet, row.bCarrierSheet) << row.nModel;
        EXPECT_EQ(given.nPaperId, 903);
        EXPECT_EQ(given.bMarginExpansion, 1);
        EXPECT_EQ(given.bLandscape, 0);
        EXPECT_EQ(given.nModel, row.nModel);
        EXPECT_EQ(given.userSizes[4].m_strName, "Banner");
        EXPECT_TRUE(given.bNewDocument);

        const COutputSettings& output = doc.m_jobSettings.m_output;
        EXPECT_EQ(output.m_bCarrierSheet, row.bCarrierSheet) << row.nModel;
        EXPECT_EQ(output.m_paper.m_nWidth, 29700);
        EXPECT_EQ(output.m_bLandscape, 0);
        EXPECT_EQ(output.m_nPrintOrientation, 1);
        EXPECT_EQ(doc.m_jobSettings.m_grid.m_dSpacing, 12.7);
        // For a new document the accepted choices also become the frame's defaults, including the
        // edited user size.
        EXPECT_EQ(host.m_defaults.nPaperIndex, 1);
        EXPECT_EQ(host.m_defaults.bCarrierSheet, row.bCarrierSheet);
        EXPECT_EQ(host.m_defaults.userSizes[4].m_nWidth, 50000);
        // The paper is held in hundredths of a millimetre and the printer is asked in tenths, so
        // 29700 x 42000 becomes 2970x4200.
        EXPECT_TRUE(host.WasAsked("SelectFittingPrinterPaper 2970x4200"));
    }
}

TEST_F(DocumentSettings, AnOpenDocumentKeepsTheFrameDefaultsAndACancelChangesNothing) {
    m_host.m_defaults.nPaperIndex = 7;
    m_doc.m_jobSettings.m_output.m_bCarrierSheet = 1;
    m_doc.m_jobSettings.m_grid.m_dSpacing = 3.0;
    // The callback edits the values and then cancels. The edits must stay in the dialog's copy, so
    // the carrier sheet is still 1 afterwards.
    m_host.m_runDocumentSettings = [](CDocSettingValues& values) {
        values.bCarrierSheet = 0;
        values.nPaperId = 905;
        return false;
    };
    EXPECT_FALSE(m_doc.RunDocumentSettings(false));
    EXPECT_EQ(m_host.m_shownValues.at(0).bCarrierSheet, 1);
    // With the frame's index 7 in use this would be 907. The -1 shows that an open document does
    // not take its paper from the frame.
    EXPECT_EQ(m_host.m_shownValues.at(0).nPaperId, -1);
    EXPECT_EQ(m_doc.m_jobSettings.m_output.m_bCarrierSheet, 1);

    m_host.m_runDocumentSettings = [](CDocSettingValues& values) {
        values.bCarrierSheet = 0;
        values.nPaperId = 905;
        return true;
    };
    ASSERT_TRUE(m_doc.RunDocumentSettings(false));
    EXPECT_EQ(m_doc.m_jobSettings.m_output.m_bCarrierSheet, 0);
    // The accepted id 905 would have been stored as index 5 if an open document wrote to the frame
    // defaults.
    EXPECT_EQ(m_host.m_defaults.nPaperIndex, 7);
    EXPECT_EQ(m_doc.m_jobSettings.m_grid.m_dSpacing, 3.0);
}

TEST_F(DocumentSettings, TurningThePageTurnsTheTileAndTheMarksAndFreshMarksAreLaidOutForTheNewSide) {
    GetSettingsContext().m_nPlotterModel = 101;
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    CRegMarkSettings& marks = m_doc.m_jobSettings.m_regMarks;
    output.m_paper = {900, "ISO A4", 21000, 29700};
    output.m_bLandscape = 0;
    // Width and height differ widely, and so do the two origins and the two distances below, so a
    // value that is not swapped shows up at once.
    output.m_nTileWidth = 20000;
    output.m_nTileHeight = 90000;
    marks.m_bUseRegMarks = 1;
    marks.m_dMarkSize = 20.0;
    marks.m_dOriginX = 10.0;
    marks.m_dOriginY = 12.0;
    marks.m_dDistance12 = 150.0;
    marks.m_dDistance13 = 250.0;
    m_host.m_runDocumentSettings = [](CDocSettingValues& values) {
        values.bLandscape = 1;
        return true;
    };
    // Only the orientation changes in the dialog. The tile goes from 20000 x 90000 to 90000 x
    // 20000, the mark origin from (10, 12) to (12, 10), and the two mark distances change places.
    ASSERT_TRUE(m_doc.RunDocumentSettings(false));
    EXPECT_EQ(output.m_bLandscape, 1);
    EXPECT_EQ(output.m_nPrintOrientation, 2);
    EXPECT_EQ(output.m_nTileWidth, 90000);
    EXPECT_EQ(output.m_nTileHeight, 20000);
    EXPECT_EQ(marks.m_dOriginX, 12.0);
    EXPECT_EQ(marks.m_dOriginY, 10.0);
    EXPECT_EQ(marks.m_dDistance12, 250.0);
    EXPECT_EQ(marks.m_dDistance13, 150.0);
    EXPECT_EQ(marks.m_bUseRegMarks, 1);

    // Marks never laid out meet a record that was landscape: they are laid out upright, the A4
    // page's 210 mm across.
    CFakeDocumentHost host;
    CKELMORNDoc doc(host);
    // The old record and the default disagree on purpose. A layout made before the new orientation
    // is taken over would use the 297 mm side as the width.
    doc.m_jobSettings.m_output.m_bLandscape = 1;
    host.m_defaults.bLandscape = 0;
    host.m_defaults.bUseRegMarks = 1;
    ASSERT_TRUE(doc.RunDocumentSettings(true));
    const CRegMarkSettings& fresh = doc.m_jobSettings.m_regMarks;
    EXPECT_EQ(fresh.m_dOriginX, 10.0);
    // 190 mm across and 262 mm along.
    EXPECT_DOUBLE_EQ(fresh.m_dDistance12, 210.0 - 10.0 - 10.0);
    EXPECT_DOUBLE_EQ(fresh.m_dDistance13, 297.0 - 10.0 - 25.0);
    EXPECT_EQ(fresh.m_bUseRegMarks, 1);
    EXPECT_TRUE(host.ShownIds().empty());
}

TEST_F(DocumentSettings, MarksOnAPageTooSmallForThemAreSwitchedOffWithAMessage) {
    GetSettingsContext().m_nPlotterModel = 101;
    // The first pass asks for marks and the second does not. Both must end with the marks off and
    // no mark size, but only the first may show message 1682.
    for (const int32_t bUseRegMarks : {1, 0}) {
        CFakeDocumentHost host;
        CKELMORNDoc doc(host);
        host.m_runDocumentSettings = [bUseRegMarks](CDocSettingValues& values) {
            // A label of 60 x 60 mm, in hundredths of a millimetre.
            values.paper = {950, "Label", 6000, 6000};
            values.bUseRegMarks = bUseRegMarks;
            return true;
        };
        if (bUseRegMarks)
            host.m_prompter.QueueAnswer(IDOK);
        ASSERT_TRUE(doc.RunDocumentSettings(false));
        EXPECT_EQ(doc.m_jobSettings.m_regMarks.m_bUseRegMarks, 0);
        EXPECT_EQ(doc.m_jobSettings.m_regMarks.m_dMarkSize, 0.0);
        EXPECT_EQ(host.ShownIds(), bUseRegMarks ? std::vector<uint32_t>{1682} : std::vector<uint32_t>{});
    }
}

} // namespace

namespace {

// A host whose printer side is the program's own, on the fake printers.
class CPrinterHost : public CFakeDocumentHost {
public:
    // The leading :: picks the program's free function; without it the name would find this
    // member. The ready flag is handed over so that the set-up can change it, which the test below
    // relies on.
    void SelectFittingPrinterPaper(COutputSettings& settings) override {
        ::SelectFittingPrinterPaper(m_printer, settings, m_bPrinterReady);
    }
    void ApplyPrinterSettings(COutputSettings& settings) override {
        ::ApplyPrinterSettings(m_printer, settings, m_bPrinterReady);
    }
    bool FindPlotterPrinter(COutputSettings& settings) override {
        return ::FindPlotterPrinter(m_printer, settings, GetSettingsContext().m_nPlotterModel);
    }

    // Must stay declared before m_printer, which is built on it: members are constructed in this
    // order and destroyed in reverse.
    CFakePrinterService m_service;
    CAppPrinter m_printer{m_service};
    bool m_bPrinterReady = false;
};

} // namespace

TEST_F(DocumentSettings, ADocumentOpensWhenTheApplicationsPrinterWentAwayAndTheReadyFlagFollowsTheSetUp) {
    CDocContents contents;
    const std::string strPath = m_dir.File("drawing.zvd");
    ASSERT_EQ(contents.Save(strPath), DocSaveResult::saved);
    for (const bool bOtherPrinter : {true, false}) {
        SCOPED_TRACE(bOtherPrinter ? "another printer is there" : "no printer is left");
        CPrinterHost host;
        if (bOtherPrinter) {
            host.m_service.AddPrinter(OfficePrinter("office"));
            host.m_service.SetDefaultPrinter("office");
        }
        // The installed printer is never added to the service, so the document has to open with
        // the application's printer missing.
        host.m_printer.Install(CDevMode{}, CDevNames{"Office Laser 4000", "gone", "usb://", false});
        // Starts as the opposite of the expected result, so an open that leaves the flag alone
        // fails the test.
        host.m_bPrinterReady = !bOtherPrinter;
        CKELMORNDoc doc(host);
        ASSERT_TRUE(doc.OnOpenDocument(strPath));
        EXPECT_EQ(host.m_bPrinterReady, bOtherPrinter);
        std::string strDevice;
        host.m_printer.GetPrinterNames(nullptr, &strDevice, nullptr);
        // The default printer takes over when there is one; otherwise the device name is left
        // empty.
        EXPECT_EQ(strDevice, bOtherPrinter ? "office" : "");
        EXPECT_EQ(doc.m_jobSettings.m_output.m_strPort, "FILE:") << "the model's file destination";
    }
}
