// The printer service on Qt and CUPS: the printers of a private scheduler, and printing into PDF
// files through the printer's device context.

#include "platform/qt/QtPrinterService.h"

#include "platform/qt/QtDevMode.h"
#include "platform/qt/QtPrinterDC.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

const std::string kOffice = "office";
const std::string kOfficeUri = "socket://127.0.0.1:9";

// Gives each test a scheduler of its own with the single raw queue kOffice, so jobs and queues of
// one test cannot show up in another.
class QtPrinterService : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        StartPrivateCupsdForTest(m_cupsd);
        // A skip or fatal failure inside the helper returns only from the helper, so SetUp has to
        // look for it before it adds a queue to a scheduler that may not be running.
        if (IsSkipped() || HasFailure())
            return;
        std::string strError;
        ASSERT_TRUE(m_cupsd.AddRawQueue(kOffice, kOfficeUri, "Office Printer", strError)) << strError;
    }

    // Declared before the service, so the service is destroyed first.
    CPrivateCupsd m_cupsd;
    CQtPrinterService m_service;
};

TEST_F(QtPrinterService, ListsTheQueuesWithTheirPortsAndDrivers) {
    const std::vector<CPrintQueueInfo> printers = m_service.EnumPrinters();
    // Has to be fatal, because the next checks index both entries.
    ASSERT_EQ(printers.size(), 2u) << "the spooler's file destination is no printer";
    EXPECT_EQ(printers[0].m_strName, "PDF file") << "the program's own printer leads";
    EXPECT_EQ(printers[1].m_strName, kOffice);
    EXPECT_EQ(printers[1].m_strPort, kOfficeUri);
    EXPECT_EQ(printers[1].m_strInfo, "Office Printer");

    const std::optional<CPrintQueueInfo> office = m_service.GetPrinter(kOffice);
    ASSERT_TRUE(office);
    EXPECT_EQ(office->m_strPort, kOfficeUri);
    EXPECT_EQ(m_service.IsPrinterReady(kOffice), true);

    const std::optional<CDevMode> devMode = m_service.GetDefaultDevMode(kOffice);
    ASSERT_TRUE(devMode);
    EXPECT_EQ(devMode->m_strDeviceName, kOffice);
    EXPECT_EQ(devMode->m_strDriver, office->m_strMakeAndModel);
    // A known queue without papers answers an optional that holds an empty list, while an unknown
    // printer answers an optional without a value.
    EXPECT_EQ(m_service.GetPapers(kOffice), std::vector<PrinterPaper>{}) << "a raw queue knows no paper";
    EXPECT_FALSE(devMode->IsMarked(CDevMode::kPaperSize));
    // The default block has to be usable as it comes, without any field filled in by the caller.
    EXPECT_TRUE(m_service.CreateDC({"", kOffice, kOfficeUri, false}, &*devMode));
}

// Each call has its own form of "nothing" for a name without a queue: no value, false, a null
// context, or the result failed, which callers can tell from cancelled.
TEST_F(QtPrinterService, AnUnknownPrinterHasNothing) {
    CDevMode devMode;
    EXPECT_FALSE(m_service.GetPrinter("missing"));
    EXPECT_FALSE(m_service.IsPrinterReady("missing"));
    EXPECT_FALSE(m_service.GetDefaultDevMode("missing"));
    EXPECT_FALSE(m_service.MergeDevMode("missing", devMode));
    EXPECT_FALSE(m_service.GetPapers("missing"));
    EXPECT_EQ(m_service.EditDevMode("missing", devMode), CPrinterService::EditResult::failed);
    EXPECT_EQ(m_service.CreateDC({"", "missing", "", false}, nullptr), nullptr);
}

TEST_F(QtPrinterService, CancelledSheetLeavesTheBlockAlone) {
    CDevMode devMode = *m_service.GetDefaultDevMode(kOffice);
    devMode.m_nOrientation = CDevMode::kLandscape;
    // Copied after the orientation was changed, so the comparison covers the block exactly as it
    // is handed to the sheet.
    const CDevMode given = devMode;
    // The sheet is cancelled as soon as it shows.
    QTimer::singleShot(0, [] {
        // EditDevMode returns only once the sheet closes, so this callback has to be queued
        // beforehand and runs in the sheet's own event loop. The test holds no pointer to the
        // sheet and searches the top-level widgets for it.
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (auto* pDialog = qobject_cast<QPageSetupDialog*>(pWidget))
                pDialog->reject();
        }
    });
    EXPECT_EQ(m_service.EditDevMode(kOffice, devMode), CPrinterService::EditResult::cancelled);
    EXPECT_EQ(devMode, given);
}

// The jobs the scheduler holds for the queue, finished or not, with their formats.
std::vector<std::string> JobFormats(const std::string& strQueue) {
    cups_job_t* pJobs = nullptr;
    // The 0 asks for the jobs of all users, not only the caller's.
    const int nJobs = cupsGetJobs2(CUPS_HTTP_DEFAULT, &pJobs, strQueue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::string> formats;
    // A job without a format still adds an entry, an empty one, so the size of the result stays
    // the number of jobs.
    for (int i = 0; i < nJobs; ++i)
        formats.push_back(pJobs[i].format ? pJobs[i].format : "");
    cupsFreeJobs(nJobs, pJobs);
    return formats;
}

// An attribute of the queue's first job as text: "copies" as its number, "media" as its keyword.
std::string FirstJobAttribute(const std::string& strQueue, const char* pszName) {
    cups_job_t* pJobs = nullptr;
    const int nJobs = cupsGetJobs2(CUPS_HTTP_DEFAULT, &pJobs, strQueue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    // The id is copied out before the array is freed; 0 stands for a queue without jobs.
    const int nJob = nJobs > 0 ? pJobs[0].id : 0;
    cupsFreeJobs(nJobs, pJobs);
    ipp_t* pRequest = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(pRequest, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 ("ipp://localhost/jobs/" + std::to_string(nJob)).c_str());
    // cupsDoRequest frees the request, so only the response is deleted below.
    ipp_t* pResponse = cupsDoRequest(CUPS_HTTP_DEFAULT, pRequest, "/");
    std::string strValue;
    // IPP_TAG_ZERO matches a value of any type, which lets one lookup serve both numbers and
    // keywords. An attribute that is absent leaves the result empty.
    if (ipp_attribute_t* pAttribute = ippFindAttribute(pResponse, pszName, IPP_TAG_ZERO)) {
        strValue = ippGetValueTag(pAttribute) == IPP_TAG_INTEGER
                       ? std::to_string(ippGetInteger(pAttribute, 0))
                       : ippGetString(pAttribute, 0, nullptr);
    }
    ippDelete(pResponse);
    return strValue;
}

// Drops one document and then sends another to the same queue. The order matters: the queue must
// still be empty after the abort, and the single job found at the end then belongs to the second
// document.
TEST_F(QtPrinterService, AJobReachesTheQueueOnlyWhenItEnds) {
    const CDevNames names{"", kOffice, kOfficeUri, false};
    const std::unique_ptr<CPrinterDC> dropped = m_service.CreateDC(names, nullptr);
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(dropped->StartDoc("dropped"));
    ASSERT_TRUE(dropped->StartPage());
    dropped->GetDC().Rectangle({0, 0, 100, 100});
    ASSERT_TRUE(dropped->EndPage());
    dropped->AbortDoc();
    EXPECT_TRUE(JobFormats(kOffice).empty()) << "a dropped document never reaches the queue";

    CDevMode devMode = *m_service.GetDefaultDevMode(kOffice);
    // The marks are added to those the queue's default block already has, so its other settings
    // stay in force.
    devMode.m_dwFields |= CDevMode::kPaperSize | CDevMode::kCopies;
    devMode.m_nPaperSize = 9; // A4
    devMode.m_nCopies = 2;
    const std::unique_ptr<CPrinterDC> sent = m_service.CreateDC(names, &devMode);
    // Built straight on the queue's own QPrinter and never printed with; it only supplies the
    // sheet and margins to compare with.
    const CQtPrinterDC direct(std::make_unique<QPrinter>(
        QPrinterInfo::printerInfo(QString::fromStdString(kOffice)), QPrinter::HighResolution));
    EXPECT_EQ(sent->GetMetrics(), direct.GetMetrics()) << "the PDF keeps the queue's sheet and margins";
    ASSERT_TRUE(sent->StartDoc("sent"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(sent->StartPage());
        sent->GetDC().Rectangle({0, 0, 100, 100});
        ASSERT_TRUE(sent->EndPage());
    }
    EXPECT_TRUE(sent->EndDoc()) << m_cupsd.ErrorLog();
    // Comparing the whole list also checks the count: a job for each page or copy would add
    // entries.
    EXPECT_EQ(JobFormats(kOffice), std::vector<std::string>{"application/pdf"}) << "both pages as one job";
    EXPECT_EQ(FirstJobAttribute(kOffice, "copies"), "2") << "the scheduler makes the copies";
    EXPECT_EQ(FirstJobAttribute(kOffice, "media"), "A4") << "the sheet the pages were laid out on";
}

// A printer that writes to the given file at a fixed 300 dpi, the resolution from which the tests
// compute their expected sizes. The application is made first because QPrinter needs one.
std::unique_ptr<QPrinter> PdfPrinter(const std::string& strFile) {
    TestApp();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(strFile));
    printer->setResolution(300);
    return printer;
}

// The page count that pdfinfo reads from the file; -1 without pdfinfo, 0 when it finds none.
int PdfPageCount(const std::string& strFile) {
    const CToolRun run = RunTool({"pdfinfo", strFile});
    if (!run.m_bStarted)
        return -1;
    std::istringstream lines(run.m_strOutput);
    int nPages = 0;
    // Only a line starting with "Pages:" changes the count, and the blank in the format matches a
    // run of spaces, so "Pages:      2" gives 2.
    for (std::string strLine; std::getline(lines, strLine);)
        std::sscanf(strLine.c_str(), "Pages: %d", &nPages);
    return nPages;
}

TEST(QtPrinterDC, PrintsPagesIntoAPdfWithTheSheetsMetrics) {
    CTempDir folder;
    const std::string strFile = folder.File("job.pdf");
    auto printer = PdfPrinter(strFile);
    CDevMode devMode;
    devMode.m_dwFields = CDevMode::kPaperSize | CDevMode::kOrientation;
    devMode.m_nPaperSize = 9; // A4
    devMode.m_nOrientation = CDevMode::kLandscape;
    // The block is applied while the test still owns the printer; the context takes it over next.
    ApplyDevMode(*printer, devMode);

    CQtPrinterDC dc(std::move(printer));
    const CPrintPageMetrics metrics = dc.GetMetrics();
    EXPECT_EQ(metrics.nDpiX, 300);
    // The landscape A4 sheet is 297 mm wide, 297 * 300 / 25.4 = 3507.9 dots, and 210 mm high,
    // 2480.3 dots; the tolerance of 2 absorbs rounding.
    EXPECT_NEAR(metrics.nSheetWidth, 297 * 300 / 25.4, 2);
    EXPECT_NEAR(metrics.nSheetHeight, 210 * 300 / 25.4, 2);
    // Holds only when the left and right margins are equal, since the left offset is counted for
    // both.
    EXPECT_EQ(metrics.nOffsetX * 2 + metrics.nPrintableWidth, metrics.nSheetWidth);

    ASSERT_TRUE(dc.StartDoc("two pages"));
    EXPECT_EQ(dc.GetDC().GetDeviceCaps().m_technology, CDeviceCaps::Technology::printer);
    // The drawing surface spans the printable area, not the whole sheet.
    EXPECT_EQ(dc.GetDC().GetDeviceCaps().m_nWidth, metrics.nPrintableWidth);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(dc.StartPage());
        dc.GetDC().Rectangle({0, 0, 100, 100});
        ASSERT_TRUE(dc.EndPage());
    }
    // The document has to be ended before pdfinfo can read a complete file.
    ASSERT_TRUE(dc.EndDoc());
    const int nPages = PdfPageCount(strFile);
    // Only the page count depends on the tool; the checks above have already run by now.
    if (nPages < 0)
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_EQ(nPages, 2);
}

TEST(QtPrinterDC, AnAbortedDocumentPrintsNothing) {
    CTempDir folder;
    const std::string strFile = folder.File("dropped.pdf");
    CQtPrinterDC dc(PdfPrinter(strFile));
    ASSERT_TRUE(dc.StartDoc("dropped"));
    ASSERT_TRUE(dc.StartPage());
    dc.GetDC().Rectangle({0, 0, 100, 100});
    ASSERT_TRUE(dc.EndPage());
    dc.AbortDoc();
    // Either outcome passes: no file at all, or one that was created but stayed empty.
    EXPECT_FALSE(std::filesystem::exists(strFile) && std::filesystem::file_size(strFile) > 0)
        << "the document never reaches its printer";
}

TEST(QtDevMode, PaperAndOrientationRoundTripThroughTheQtPrinter) {
    CTempDir folder;
    struct Case {
        int32_t nCode;
        int32_t nWidth;
        int32_t nLength;
        int32_t nOrientation;
    };
    // Sizes are in tenths of a millimetre: 297 by 420 mm, then 100 by 150 mm. The first case is
    // landscape yet has its width below its length, so the size read back must be that of the
    // unturned sheet.
    for (const Case& c :
         {Case{8, 2970, 4200, CDevMode::kLandscape}, Case{256, 1000, 1500, CDevMode::kPortrait}}) {
        auto printer = PdfPrinter(folder.File("unused.pdf"));
        CDevMode devMode;
        devMode.m_dwFields = CDevMode::kPaperSize | CDevMode::kPaperWidth | CDevMode::kPaperLength |
                             CDevMode::kOrientation | CDevMode::kCopies;
        devMode.m_nPaperSize = c.nCode;
        devMode.m_nPaperWidth = c.nWidth;
        devMode.m_nPaperLength = c.nLength;
        devMode.m_nOrientation = c.nOrientation;
        devMode.m_nCopies = 3;
        ApplyDevMode(*printer, devMode);
        // Reading starts from a blank block, so the values and marks set above must come back from
        // the printer itself.
        EXPECT_EQ(ReadDevMode(*printer, CDevMode{}), devMode) << c.nCode;
    }
}

} // namespace
