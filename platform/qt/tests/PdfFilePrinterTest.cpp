// The "PDF file" printer on a machine whose scheduler has no queue at all: listed, the default,
// with papers and settings of its own, and a job that writes the file chosen when it starts.
#include "platform/qt/PdfFilePrinter.h"

#include "platform/qt/QtPrinterService.h"
#include "platform/qt/tests/FileDialogAnswer.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class PdfFilePrinter : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        // The scheduler is the test's own, so the machine's real queues cannot add to the printers
        // counted below.
        StartPrivateCupsdForTest(m_cupsd);
    }
    // A document of one page with a rectangle, asked for its file under the title.
    bool PrintOnePage(const std::string& strTitle) {
        const std::optional<CDevMode> devMode = m_service.GetDefaultDevMode(std::string(kPdfFilePrinter));
        const std::unique_ptr<CPrinterDC> dc =
            m_service.CreateDC({"PDF file", std::string(kPdfFilePrinter), "PDF:", true}, &*devMode);
        // The file dialog runs modally inside StartDoc, so a caller queues its answer with
        // OnNextFileDialog first. A cancelled dialog makes StartDoc fail, and no page is begun.
        if (!dc || !dc->StartDoc(strTitle))
            return false;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(dc->StartPage());
        dc->GetDC().Rectangle({100, 100, 1000, 600});
        EXPECT_TRUE(dc->EndPage());
        return dc->EndDoc();
    }

    CPrivateCupsd m_cupsd;
    CQtPrinterService m_service;
    CTempDir m_folder;
};

} // namespace

TEST_F(PdfFilePrinter, IsTheOnlyAndDefaultPrinterWithoutAnyQueue) {
    const std::vector<CPrintQueueInfo> printers = m_service.EnumPrinters();
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].m_strName, "PDF file");
    EXPECT_EQ(m_service.GetDefaultPrinterName(), "PDF file");
    EXPECT_EQ(m_service.IsPrinterReady("PDF file"), true);
    ASSERT_TRUE(m_service.GetPrinter("PDF file"));

    const std::optional<std::vector<PrinterPaper>> papers = m_service.GetPapers("PDF file");
    ASSERT_TRUE(papers);
    for (const int32_t nCode : {8, 9, 1}) // A3, A4, Letter
        EXPECT_TRUE(std::any_of(papers->begin(), papers->end(), [nCode](const PrinterPaper& paper) {
            return paper.nCode == nCode;
        })) << nCode;
    const std::optional<CDevMode> devMode = m_service.GetDefaultDevMode("PDF file");
    ASSERT_TRUE(devMode);
    EXPECT_TRUE(devMode->IsMarked(CDevMode::kPaperSize));
    // A size it has no paper for becomes its own.
    CDevMode asked = *devMode;
    // Code 8 is among the papers looked for above, so the merge must keep it, and the orientation
    // with it.
    asked.m_nPaperSize = 8;
    asked.m_nOrientation = CDevMode::kLandscape;
    const std::optional<CDevMode> fitted = m_service.MergeDevMode("PDF file", asked);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->m_nPaperSize, 8);
    EXPECT_EQ(fitted->m_nOrientation, CDevMode::kLandscape);
}

TEST_F(PdfFilePrinter, AJobWritesTheFileChosenWhenItStartsAndACancelledChoiceWritesNone) {
    const std::filesystem::path file = m_folder.Path() / "chosen.pdf";
    QString strProposed;
    // Queued before the job starts, because PrintOnePage does not return until the dialog is
    // answered; the timer fires in the dialog's own event loop.
    OnNextFileDialog([&](QFileDialog& dialog) {
        // Read before selectFile replaces the proposal.
        strProposed = dialog.selectedFiles().value(0);
        dialog.selectFile(QString::fromStdString(file.string()));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    });
    ASSERT_TRUE(PrintOnePage("drawing.ZVD"));
    // The title's extension gives way to pdf. Only the name is compared, as the test sets no
    // folder for the proposal.
    EXPECT_EQ(QFileInfo(strProposed).fileName(), "drawing.pdf");
    ASSERT_TRUE(std::filesystem::exists(file));
    const CToolRun info = RunTool({"pdfinfo", file.string()});
    // A negative exit code stands for a tool that could not be run. That the file exists has been
    // checked without it.
    if (info.m_nExitCode < 0)
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    // The spaces belong to the match, since pdfinfo pads its labels to a column. One page, for the
    // one StartPage and EndPage pair.
    EXPECT_NE(info.m_strOutput.find("Pages:           1"), std::string::npos) << info.m_strOutput;

    OnNextFileDialog(
        [](QFileDialog& dialog) { QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection); });
    EXPECT_FALSE(PrintOnePage("other.ZVD"));
    // The one entry is chosen.pdf from the first job; a file left by the cancelled job would make
    // it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}
