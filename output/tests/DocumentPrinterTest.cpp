/*
 * Checks how the output settings record and the application's printer are kept in step, and how a
 * cutter's queue is found for a model. A fake service supplies the queues, which must be added
 * before UpdatePrinterSelection picks the default among them. ApplyPrinterSettings gives the
 * record's paper to the selected printer and copies back what the driver took, along with the
 * capabilities. SelectFittingPrinterPaper changes the record but not the printer, and
 * FindPlotterPrinter fills in the record's printer, driver and port.
 */
#include "output/DocumentPrinter.h"

#include "output/AppPrinter.h"
#include "output/OutputSettings.h"
#include "output/PrinterLists.h"
#include "output/tests/PrinterFixtures.h"

#include <gtest/gtest.h>

namespace {

// The figures belong together: 4960 less 100 on both sides is 4760, and 7016 less 120 on both
// sides is 6776.
constexpr PrinterCaps kOfficeCaps{600, 600, 100, 120, 4760, 6776, 4960, 7016};

// The record's four paper fields as one value, so that a whole paper is compared and printed at
// once. Sizes are in tenths of a millimetre and stay upright in either orientation: A4 with
// orientation 2 is still 2100 by 2970.
struct PrintPaper {
    int32_t nCode;
    int32_t nWidth;
    int32_t nLength;
    int32_t nOrientation;

    bool operator==(const PrintPaper&) const = default;
};

PrintPaper PrintPaperOf(const COutputSettings& settings) {
    return {settings.m_nPrintPaperIndex, settings.m_nPrintPaperWidth, settings.m_nPrintPaperHeight,
            settings.m_nPrintOrientation};
}

void SetPrintPaper(COutputSettings& settings, const PrintPaper& paper) {
    settings.m_nPrintPaperIndex = paper.nCode;
    settings.m_nPrintPaperWidth = paper.nWidth;
    settings.m_nPrintPaperHeight = paper.nLength;
    settings.m_nPrintOrientation = paper.nOrientation;
}

// GoogleTest finds this operator through the namespace of its argument and uses it to show papers
// in failure messages.
std::ostream& operator<<(std::ostream& os, const PrintPaper& paper) {
    return os << paper.nCode << " " << paper.nWidth << "x" << paper.nLength << " orientation "
              << paper.nOrientation;
}

class DocumentPrinter : public ::testing::Test {
protected:
    DocumentPrinter() {
        m_service.AddPrinter(OfficePrinter("office"));
        m_service.SetDefaultPrinter("office");
        m_printer.UpdatePrinterSelection(true);
    }

    // Declared ahead of m_printer, which is built from it and destroyed before it.
    CFakePrinterService m_service;
    CAppPrinter m_printer{m_service};
    COutputSettings m_settings;
    bool m_bPrinterReady = false;
};

TEST_F(DocumentPrinter, TheRecordsPaperAndOrientationBecomeThePrintersAndComeBackAsTheDriverTookThem) {
    // Asked and taken differ where the printer cannot follow: paper 5 is not in its list, so A4
    // takes its place. A record of -1 also becomes A4 but keeps its orientation 2.
    const struct {
        const char* pszCase;
        PrintPaper asked;
        PrintPaper taken;
    } cases[] = {
        {"a paper of the printer", {8, 2970, 4200, 1}, {8, 2970, 4200, 1}},
        {"a size of its own", {256, 3000, 5000, 2}, {256, 3000, 5000, 2}},
        {"a paper the printer lacks", {5, 2159, 3556, 1}, {9, 2100, 2970, 1}},
        {"nothing chosen yet", {-1, -1, -1, 2}, {9, 2100, 2970, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        // Selects the default anew, so that the paper of the case before cannot carry over.
        m_printer.UpdatePrinterSelection(true);
        SetPrintPaper(m_settings, c.asked);
        // Emptied so that the capabilities compared below must come from this call.
        m_settings.m_printerCaps = {};
        ApplyPrinterSettings(m_printer, m_settings, m_bPrinterReady);
        EXPECT_EQ(PrintPaperOf(m_settings), c.taken);
        ASSERT_TRUE(m_printer.GetDevMode());
        const CDevMode& devMode = *m_printer.GetDevMode();
        EXPECT_EQ((PrintPaper{devMode.m_nPaperSize, devMode.m_nPaperWidth, devMode.m_nPaperLength,
                              devMode.m_nOrientation}),
                  c.taken)
            << "the application's printer follows the record";
        EXPECT_EQ(m_settings.m_printerCaps, kOfficeCaps);
    }
    EXPECT_FALSE(m_bPrinterReady) << "an installed printer is not set up again";
}

TEST_F(DocumentPrinter, APrinterIsSetUpOnlyWhenTheApplicationsIsNoLongerInstalled) {
    m_service.AddPrinter(OfficePrinter("photo"));
    // The service's default is still office, so the first call shows that a different choice is
    // left alone.
    m_printer.Install(m_service.GetDefaultDevMode("photo"),
                      CDevNames{"Office Laser 4000", "photo", "usb://", false});
    SetPrintPaper(m_settings, {8, 2970, 4200, 2});
    ApplyPrinterSettings(m_printer, m_settings, m_bPrinterReady);
    EXPECT_EQ(m_printer.GetDevNames()->m_strDevice, "photo") << "a chosen printer that is there stays";
    EXPECT_FALSE(m_bPrinterReady);

    // The device mode is photo's as before and only the device name is new, so it is the name that
    // decides whether the printer is still there.
    m_printer.Install(m_service.GetDefaultDevMode("photo"),
                      CDevNames{"Office Laser 4000", "gone", "usb://", false});
    ApplyPrinterSettings(m_printer, m_settings, m_bPrinterReady);
    EXPECT_EQ(m_printer.GetDevNames()->m_strDevice, "office")
        << "the default takes the place of a printer that went away";
    EXPECT_TRUE(m_bPrinterReady);
    EXPECT_EQ(PrintPaperOf(m_settings), (PrintPaper{8, 2970, 4200, 2})) << "and gets the record's paper";
    EXPECT_EQ(m_printer.GetDevMode()->m_nPaperSize, 8);
}

TEST(DocumentPrinterWithoutPrinters, TheRecordKeepsItsPaperAndTakesTheDefaultCapabilities) {
    CFakePrinterService service;
    CAppPrinter printer(service);
    COutputSettings settings;
    SetPrintPaper(settings, {8, 2970, 4200, 2});
    // Starts true to show that the call clears it when there is no printer.
    bool bPrinterReady = true;
    ApplyPrinterSettings(printer, settings, bPrinterReady);
    EXPECT_FALSE(bPrinterReady);
    EXPECT_FALSE(printer.GetDevNames());
    EXPECT_EQ(PrintPaperOf(settings), (PrintPaper{8, 2970, 4200, 2}));
    // 254 dots per inch are 10 per millimetre, so a sheet of 297 by 210 mm is 2970 by 2100 dots.
    // It is A4 although the record holds paper 8.
    EXPECT_EQ(settings.m_printerCaps, (PrinterCaps{254, 254, 0, 0, 2970, 2100, 2970, 2100}))
        << "A4 landscape";

    SelectFittingPrinterPaper(printer, settings, bPrinterReady);
    EXPECT_EQ(settings.m_nPrintPaperIndex, 0) << "no paper holds it";
}

TEST_F(DocumentPrinter, TheFittingPaperIsTheFirstThatHoldsTheSizeUnlessALaterOneIsSmallerBothWays) {
    CFakePrinter printer = OfficePrinter("sizes");
    const PrinterPaper a3{8, "A3", 2970, 4200};
    const PrinterPaper a4{9, "A4", 2100, 2970};
    const PrinterPaper letter{1, "Letter", 2159, 2794};
    printer.m_papers = {a3, letter, a4};
    m_service.AddPrinter(printer);
    m_service.SetDefaultPrinter("sizes");
    // Needed again, as the fixture selected office before this printer was added.
    m_printer.UpdatePrinterSelection(true);
    const std::optional<CDevMode> before = m_printer.GetDevMode();

    // A paper may be up to 5 short on each side, so A4 still holds 2105 by 2975. At 2106 by 2970
    // A4 is too narrow and Letter too short, which leaves A3. When nothing fits, the code becomes
    // 0 and the size stays as asked.
    const struct {
        int32_t nWidth;
        int32_t nLength;
        PrintPaper fitting;
    } cases[] = {
        {2100, 2970, {9, 2100, 2970, 2}}, // A3 holds it too, A4 is smaller both ways
        {2105, 2975, {9, 2100, 2970, 2}}, // half a millimetre to spare
        {2106, 2970, {8, 2970, 4200, 2}},
        {2000, 2700, {1, 2159, 2794, 2}}, // A4 is narrower but longer than Letter, found first
        {3000, 4300, {0, 3000, 4300, 2}}, // nothing holds it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nWidth) + "x" + std::to_string(c.nLength));
        // Code -1 names no paper, so the result must come from the size.
        SetPrintPaper(m_settings, {-1, c.nWidth, c.nLength, 2});
        SelectFittingPrinterPaper(m_printer, m_settings, m_bPrinterReady);
        EXPECT_EQ(PrintPaperOf(m_settings), c.fitting);
    }
    EXPECT_EQ(m_printer.GetDevMode(), before) << "the application's printer is not changed";
}

TEST(PlotterPrinter, TheNamedDestinationOfTheModelElseTheFirstWithTheFileLast) {
    CFakePrinterService service;
    service.AddPrinter(OfficePrinter("office"));
    // The first two cutters share a driver, so the order of adding decides between them when the
    // record names neither.
    service.AddPrinter(CutterPrinter("cut-a", 101));
    service.AddPrinter(CutterPrinter("cut-b", 101));
    service.AddPrinter(CutterPrinter("cut-c", 103));
    service.AddPrinter(CutterPrinter("wide", 501));
    service.SetDefaultPrinter("office");
    CAppPrinter printer(service);
    printer.UpdatePrinterSelection(true);

    // Model 102 has the driver of 101; 501 is no cutter and 0 has no driver.
    const struct {
        const char* pszNamed; // nullptr: the record has no driver yet
        int nModel;
        const char* pszFound; // nullptr: none
    } cases[] = {
        {nullptr, 101, "cut-a"}, {"cut-b", 101, "cut-b"}, {"cut-c", 101, "cut-a"},
        {"cut-b", 102, "cut-b"}, {"cut-b", 103, "cut-c"}, {"cut-b", 104, "FILE:"},
        {"wide", 501, "FILE:"},  {"FILE:", 101, "FILE:"}, {nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszNamed ? c.pszNamed : "no driver") + " model " +
                     std::to_string(c.nModel));
        COutputSettings settings;
        if (c.pszNamed) {
            settings.m_strPrinter = c.pszNamed;
            // An outdated driver and port show that both are rewritten even when the named printer
            // itself stays.
            settings.m_strDriver = "Local Raw Printer";
            settings.m_strPort = "socket://old";
        }
        EXPECT_EQ(FindPlotterPrinter(printer, settings, c.nModel), c.pszFound != nullptr);
        if (!c.pszFound) {
            // The record started empty, and a model without a driver must leave it so.
            EXPECT_EQ(settings.m_strPrinter + settings.m_strDriver + settings.m_strPort, "");
            continue;
        }
        EXPECT_EQ(settings.m_strPrinter, c.pszFound);
        if (settings.m_strPrinter == "FILE:") {
            EXPECT_EQ(settings.m_strPort, "FILE:");
            // There is no queue to take a driver from, so the name comes from the model.
            EXPECT_EQ(settings.m_strDriver, LoadString(GetModelDriverNameId(c.nModel)));
        } else {
            EXPECT_EQ(settings.m_strPort, "socket://10.0.0.9");
            EXPECT_EQ(settings.m_strDriver, "Local Raw Printer");
        }
    }
}

TEST(PlotterPrinter, IsACuttersQueueOfTheModelsDriverInAnyLetterCase) {
    CPrintQueueInfo queue = CutterPrinter("cut", 106).m_info;
    EXPECT_TRUE(IsPlotterPrinterOf(queue, 106));
    EXPECT_TRUE(IsPlotterPrinterOf(queue, 205)) << "the two models share their driver";
    EXPECT_FALSE(IsPlotterPrinterOf(queue, 101));
    EXPECT_FALSE(IsPlotterPrinterOf(queue, 9999));
    // Moves the driver's name from one field to the other; a match in either is enough.
    std::swap(queue.m_strInfo, queue.m_strMakeAndModel);
    EXPECT_TRUE(IsPlotterPrinterOf(queue, 106)) << "the make and model names the driver as well";
    EXPECT_FALSE(IsPlotterPrinterOf(CutterPrinter("wide", 501).m_info, 501)) << "no cutter";
}

} // namespace
