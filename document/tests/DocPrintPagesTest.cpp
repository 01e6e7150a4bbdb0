// A document printed for print-and-cut: the printing flag while a page is drawn, and a whole job
// through Qt's printer into a PDF file, checked on the sheet as poppler rasterises it.

#include "document/DocPrintPages.h"

#include "common/SettingsContext.h"
#include "document/KELMORNDoc.h"
#include "document/MetafilePlacement.h"
#include "document/tests/FakeDocumentHost.h"
#include "exchange/metafile/MetaFileDC.h"
#include "model/ImageObject.h"
#include "model/MetafileObject.h"
#include "model/RectObject.h"
#include "output/AppPrinter.h"
#include "output/OutputLayout.h"
#include "output/PrintJob.h"
#include "output/RegMarkLayout.h"
#include "platform/FakePrinterService.h"
#include "platform/PrintingStatus.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtDevMode.h"
#include "platform/qt/QtPrinterDC.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "raster/ColorImage.h"

#include <QImage>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Draws a document's pages through CDocPrintPages, once straight into a recording device context
// and otherwise as a whole CPrintJob whose Qt printer writes a PDF. The PrintToPdf tests share one
// path: fill a document, let SetupPrinter store the printer's capabilities in the output settings,
// run ComputeLayout on those settings, print, then rasterise the PDF and probe the image at places
// in millimetres. That order matters, because the layout is computed from settings that must
// already hold the capabilities. The fixture replaces the global settings context and restores it
// afterwards, so a test's plotter model does not leak into others.
constexpr int kPdfDpi = 300;
// At 150 dpi a pixel is about 0.17 mm wide, which sets how finely CSheet can tell neighbouring
// places apart.
constexpr int kRasterDpi = 150;
constexpr double kSheetWidth = 210;
constexpr double kSheetHeight = 297;
constexpr double kMargin = 5; // the PDF printer's unprintable margin on every side, mm

// The sheet's page fully covered by a black rectangle, not a cut object.
void AddBlackSheet(CKELMORNDoc& doc) {
    // The page is as large as the sheet, in millimetres, so places on the page and on the printed
    // sheet differ only in the direction of y.
    doc.m_page.m_ptExtMax = {kSheetWidth, kSheetHeight};
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {CPointD{0, 0}, CPointD{kSheetWidth, 0}, CPointD{kSheetWidth, kSheetHeight},
                         CPointD{0, kSheetHeight}};
    pRect->m_ptFrame = pRect->m_ptCorner;
    // Fill and pen are both colour 0, black, so the outline leaves no lighter rim that a probe
    // near the edge could hit.
    pRect->m_nFillMode = CDrawObject::fmSolid;
    pRect->m_crFill = 0;
    pRect->m_crPen = 0;
    doc.m_page.m_objects.push_back(std::move(pRect));
    // The bounds depend on the corners, so they come last. The object is reached through the page
    // because pRect is null after the move.
    doc.m_page.m_objects.back()->RecalcBounds();
}

// Notes the document's printing flag at each filled figure.
class CFlagWatchingDC : public CRecordingDC {
public:
    // 254 dots an inch are 10 dots a millimetre, so 2100 x 2970 dots are the 210 x 297 mm sheet.
    // Only the technology differs between the two contexts the test makes.
    CFlagWatchingDC(const CKELMORNDoc& doc, CDeviceCaps::Technology technology)
        : CRecordingDC({technology, 254, 254, 2100, 2970}), m_doc(doc) {}
    bool StrokeAndFillPath() override {
        // Read at the moment of the call, through the reference to the document. A copy taken at
        // construction would miss a flag that is raised only during DrawPage.
        m_flags.push_back(m_doc.m_bPrinting);
        return CRecordingDC::StrokeAndFillPath();
    }
    const CKELMORNDoc& m_doc;
    std::vector<bool> m_flags;
};

TEST(DocPrintPages, DrawsOnlyOnAPrinterWithThePrintingFlagRaisedMeanwhile) {
    CFakeDocumentHost host;
    CKELMORNDoc doc(host);
    AddBlackSheet(doc);
    COutputSettings& output = doc.m_jobSettings.m_output;
    output.m_bLandscape = 0;
    // Set by hand, as no printer is set up here: 254 dpi, no offset, and a printable area as large
    // as the physical page.
    output.m_printerCaps = {254, 254, 0, 0, 2100, 2970, 2100, 2970};
    ASSERT_EQ(ComputeLayout(output, true), LayoutResult::ok);
    CDocPrintPages pages(doc, false);

    CFlagWatchingDC printer(doc, CDeviceCaps::Technology::printer);
    pages.DrawPage(printer, 0);
    // Comparing the whole vector checks two things: exactly one figure was filled, and the flag
    // was up at that time.
    EXPECT_EQ(printer.m_flags, std::vector<bool>{true});
    EXPECT_FALSE(doc.m_bPrinting) << "lowered after the page";

    CFlagWatchingDC screen(doc, CDeviceCaps::Technology::screen);
    pages.DrawPage(screen, 0);
    // The same page and layout as before, so the technology alone is what keeps the drawing out.
    EXPECT_TRUE(screen.Calls().empty());
}

// The printer service's printer "pdf" whose device contexts write the PDF file, A4 with margins.
class CPdfPrinterService : public CFakePrinterService {
public:
    // Registers a single printer and makes it the default, so that SetupPrinter and
    // GetPrinterNames find it without anyone choosing.
    explicit CPdfPrinterService(std::string strFile) : m_strFile(std::move(strFile)) {
        CFakePrinter pdf;
        pdf.m_info = {"pdf", "file:" + m_strFile, "PDF file", "Qt PDF"};
        // The field bits announce which members below are set: the paper size and the orientation.
        pdf.m_defaultDevMode.m_dwFields = CDevMode::kOrientation | CDevMode::kPaperSize;
        pdf.m_defaultDevMode.m_nPaperSize = 9; // A4
        pdf.m_defaultDevMode.m_nOrientation = CDevMode::kPortrait;
        AddPrinter(pdf);
        SetDefaultPrinter("pdf");
    }

    // Each call makes a new QPrinter aimed at the same file. The device names are ignored, since
    // there is only one printer to choose.
    std::unique_ptr<CPrinterDC> CreateDC(const CDevNames&, const CDevMode* pDevMode) override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(m_strFile));
        // Replaces the resolution that HighResolution picks, so that the tests can expect exactly
        // kPdfDpi in the capabilities.
        printer->setResolution(kPdfDpi);
        if (pDevMode)
            ApplyDevMode(*printer, *pDevMode);
        // Set after the dev mode, so that the margins apply to the paper size and orientation it
        // has chosen.
        printer->setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter);
        return std::make_unique<CQtPrinterDC>(std::move(printer));
    }

private:
    std::string m_strFile;
};

// Takes the job's status calls and drops them, so that a job can run without a window.
class CQuietStatus : public CPrintingStatus {
public:
    void EnableMainWindow(bool) override {}
    void Open(const std::string&, const std::string&, const std::string&) override {}
    void SetPageText(const std::string&) override {}
    void Close() override {}
};

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t CountOf(const std::string& strText, const std::string& strWhat) {
    size_t nCount = 0;
    for (size_t nAt = strText.find(strWhat); nAt != std::string::npos; nAt = strText.find(strWhat, nAt + 1))
        ++nCount;
    return nCount;
}

// The rasterised sheet, probed at places in millimetres from its top-left corner.
class CSheet {
public:
    explicit CSheet(QImage image) : m_image(std::move(image)) {}

    // The darkest grey within a pixel of the place.
    int Darkest(double x, double y) const {
        // Millimetres to pixels, rounded down: x = 105 gives 105 * 150 / 25.4 = 620.07, so pixel
        // 620.
        const int px = static_cast<int>(x * kRasterDpi / 25.4);
        const int py = static_cast<int>(y * kRasterDpi / 25.4);
        // Starts at white, so pixels outside the image have no influence on the result.
        int nDarkest = 255;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (m_image.valid(px + dx, py + dy))
                    nDarkest = std::min(nDarkest, qGray(m_image.pixel(px + dx, py + dy)));
            }
        }
        return nDarkest;
    }
    // The lightest grey within a pixel of the place.
    int Lightest(double x, double y) const {
        const int px = static_cast<int>(x * kRasterDpi / 25.4);
        const int py = static_cast<int>(y * kRasterDpi / 25.4);
        // The mirror of Darkest: it starts at black and keeps the maximum, so one light pixel
        // among the nine is enough to raise it.
        int nLightest = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (m_image.valid(px + dx, py + dy))
                    nLightest = std::max(nLightest, qGray(m_image.pixel(px + dx, py + dy)));
            }
        }
        return nLightest;
    }
    // The three tests are not opposites. IsDark needs just one dark pixel of the nine, which suits
    // thin mark legs that rounding may miss by a pixel; IsWhite and IsBlack need all nine to
    // agree. A place on a black-white edge is therefore dark, but neither white nor black.
    bool IsDark(double x, double y) const { return Darkest(x, y) < 64; }
    bool IsWhite(double x, double y) const { return Darkest(x, y) > 224; }
    bool IsBlack(double x, double y) const { return Lightest(x, y) < 32; }

    QSize Size() const { return m_image.size(); }

private:
    QImage m_image;
};

class PrintToPdf : public ::testing::Test {
protected:
    // The context is copied in the initialiser, before the body resets it; saving it later would
    // keep the reset values.
    PrintToPdf() : m_savedContext(GetSettingsContext()) {
        TestApp();
        GetSettingsContext() = CSettingsContext{};
        // The model decides the kind of marks; the first PrintToPdf test asserts the three inward
        // marks it relies on.
        GetSettingsContext().m_nPlotterModel = 101;
    }
    // Runs also when a failed ASSERT ends the test early, so the context is restored in that case
    // too.
    ~PrintToPdf() override { GetSettingsContext() = m_savedContext; }

    // The document's pages as one job through the printer set up for them.
    void PrintDocument(CAppPrinter& printer) { PrintDocument(printer, m_doc); }
    // Runs the job's steps in their fixed order: names, StartDoc, the pages, EndDoc. The layout
    // must have been computed before. A failed ASSERT leaves only this function, while the calling
    // test goes on with the failure recorded.
    void PrintDocument(CAppPrinter& printer, CKELMORNDoc& doc) {
        std::string strDevice;
        std::string strPort;
        ASSERT_TRUE(printer.GetPrinterNames(nullptr, &strDevice, &strPort));
        CPrintJob job(printer, m_host.m_prompter);
        job.SetNames(doc.GetTitle(), strDevice, strPort, 1, 1);
        CQuietStatus status;
        ASSERT_TRUE(job.StartDoc(status));
        CDocPrintPages pages(doc, true);
        // An EXPECT, so that a failure while printing pages still lets EndDoc close the job.
        EXPECT_TRUE(job.PrintPages(pages));
        ASSERT_TRUE(job.EndDoc(true));
    }

    CSettingsContext m_savedContext;
    CTempDir m_folder;
    CFakeDocumentHost m_host;
    // Declared after m_host because it is built from it. Members are destroyed in reverse order,
    // so the host outlives the document.
    CKELMORNDoc m_doc{m_host};
};

TEST_F(PrintToPdf, MarksWhiteOutAndFeedStripLandOnThePrintedSheet) {
    const std::string strPdf = m_folder.File("print.pdf");
    m_doc.SetTitle("sheet.ZVD");
    AddBlackSheet(m_doc);
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    output.m_bLandscape = 0;
    // The output settings count in thousandths of a millimetre, unlike the page: 210 mm becomes
    // 210000.
    output.m_dDocWidth = kSheetWidth * 1000;
    output.m_dDocHeight = kSheetHeight * 1000;
    CRegMarkSettings& marks = m_doc.m_jobSettings.m_regMarks;
    marks.m_bUseRegMarks = 1;
    // The context is made from the output settings, so the document's width and height must be set
    // before this call.
    SetDefaultLayout(marks, MakeRegMarkLayoutContext(output, 0));
    // The coordinates computed below hold only for three marks with inward legs; other defaults
    // would make the probes look in the wrong places.
    ASSERT_EQ(marks.m_nCountMode, CRegMarkSettings::threeMarks);
    ASSERT_EQ(marks.m_nPattern, CRegMarkSettings::legsInward);
    const double ox = marks.m_dOriginX;
    const double oy = marks.m_dOriginY;
    const double L = marks.m_dMarkSize;
    // With a margin of 5 mm the mark must stand more than 7 mm from the edge, or the probe halfway
    // between them would be too close to the unprintable strip, which is white anyway.
    ASSERT_GT(ox - kMargin, 2) << "the white-out left of mark 1 must show inside the printable area";
    ASSERT_GT(oy - kMargin, 2);

    CPdfPrinterService service(strPdf);
    CAppPrinter printer(service);
    // Writes the PDF printer's capabilities into the settings that ComputeLayout reads next.
    ASSERT_TRUE(printer.SetupPrinter(&output.m_printerCaps, false));
    EXPECT_EQ(output.m_printerCaps.nLogPixelsX, kPdfDpi);
    // 5 mm are 59.06 dots at 300 dpi, but 14 whole points give 58.33, hence the tolerance of 2.
    EXPECT_NEAR(output.m_printerCaps.nPhysicalOffsetX, kMargin * kPdfDpi / 25.4, 2)
        << "margins go by whole points";
    ASSERT_EQ(ComputeLayout(output, true), LayoutResult::ok);
    // A single page, so the one image rasterised below shows the whole job.
    ASSERT_EQ(output.m_printPages.size(), 1u);

    PrintDocument(printer);

    const std::string strPrefix = m_folder.File("sheet");
    // Asked only after printing, so the checks on the layout and the job still count where the
    // tool is absent.
    if (!RunTool({"pdftoppm", "-v"}).m_bStarted)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // With -singlefile the image is named after the prefix alone, without a page number, which is
    // the name opened below.
    ASSERT_TRUE(
        RunTool({"pdftoppm", "-r", std::to_string(kRasterDpi), "-singlefile", "-png", strPdf, strPrefix})
            .Succeeded());
    const CSheet sheet(QImage(QString::fromStdString(strPrefix + ".png")));
    // About 1240 x 1754 pixels. Checking the size first shows that the image was loaded and that
    // its scale matches the millimetre probes.
    ASSERT_NEAR(sheet.Size().width(), kSheetWidth * kRasterDpi / 25.4, 2);
    ASSERT_NEAR(sheet.Size().height(), kSheetHeight * kRasterDpi / 25.4, 2);

    // Ziru points from the sheet's top-left corner: the origin is measured from the left and
    // bottom edges; pattern 2 turns each mark's legs into the rectangle of the marks.
    struct Mark {
        const char* pszName;
        double x;
        double y;
        double dirX; // toward the inside
        double dirY;
    };
    // Sheet places have y pointing down, while the marks' origin is measured up from the bottom
    // edge; therefore oy is subtracted from the height, and mark 3 lies above mark 1 at a smaller
    // y.
    const double right = ox + marks.m_dDistance12;
    const double bottom = kSheetHeight - oy;
    const double top = bottom - marks.m_dDistance13;
    const Mark drawn[] = {
        {"mark 1", ox, bottom, 1, -1},
        {"mark 2", right, bottom, -1, -1},
        {"mark 3", ox, top, 1, 1},
    };
    for (const Mark& m : drawn) {
        SCOPED_TRACE(m.pszName);
        // Halfway along each leg, away from the corner where the two legs meet, so each leg is
        // shown on its own.
        EXPECT_TRUE(sheet.IsDark(m.x + m.dirX * L / 2, m.y)) << "the leg along x";
        EXPECT_TRUE(sheet.IsDark(m.x, m.y + m.dirY * L / 2)) << "the leg along y";
        // The middle of the square between the legs. The design is black all over, so white here
        // can only come from the white-out.
        EXPECT_TRUE(sheet.IsWhite(m.x + m.dirX * L / 2, m.y + m.dirY * L / 2)) << "the square is whited out";
        // Halfway between the mark and the printable edge on its outer side. With dirX = 1 this is
        // (m.x + 5) / 2, for mark 2 it is (m.x + 205) / 2; a mark at x = 15 would be probed at x =
        // 10.
        EXPECT_TRUE(
            sheet.IsWhite(m.x - m.dirX * (m.dirX > 0 ? m.x - kMargin : kSheetWidth - kMargin - m.x) / 2,
                          m.y + m.dirY * L / 2))
            << "out to the media's edge across x";
    }
    // The outer side across y, halfway from the marks' lower row to the printable edge at 292 mm.
    EXPECT_TRUE(sheet.IsWhite(ox + L / 2, (bottom + kSheetHeight - kMargin) / 2))
        << "mark 1 out to the bottom";
    EXPECT_TRUE(sheet.IsWhite(ox + L / 2, (top + kMargin) / 2)) << "mark 3 out to the top";
    EXPECT_TRUE(sheet.IsDark(ox + 0.9 * L, bottom - 0.9 * L)) << "the orientation dot of mark 1";
    // The centre of the square a fourth mark would have whited out, at the free corner of the
    // marks' rectangle.
    EXPECT_TRUE(sheet.IsBlack(right - L / 2, top + L / 2)) << "no mark 4";
    EXPECT_TRUE(sheet.IsBlack(kSheetWidth / 2, kSheetHeight / 2)) << "the design where no mark stands";
    // Still outward of mark 2, but 3 mm above its square: the white-out must not run up the whole
    // side of the sheet.
    EXPECT_TRUE(sheet.IsBlack((right + kSheetWidth - kMargin) / 2, bottom - L - 3))
        << "beside mark 2's white-out";
    // The printer's unprintable margin stays white; the design ends at the printable area.
    EXPECT_TRUE(sheet.IsWhite(kSheetWidth - kMargin / 2, kSheetHeight / 2)) << "the right margin";
    EXPECT_TRUE(sheet.IsWhite(kMargin / 2, kSheetHeight / 2)) << "the left margin";
    // At 204 mm, 1 mm inside the printable area that ends at 205, while the probe at 207.5 mm was
    // white. Together they place the edge.
    EXPECT_TRUE(sheet.IsBlack(kSheetWidth - kMargin - 1, kSheetHeight / 2)) << "just inside the right margin";
    // The feed strip along the bottom side, whited out down to the media's edge.
    EXPECT_TRUE(sheet.IsWhite(kSheetWidth / 2, (bottom + kSheetHeight - kMargin) / 2));
    // 8 mm above the marks' lower row the design must be black again, so the strip is limited in
    // height.
    EXPECT_TRUE(sheet.IsBlack(kSheetWidth / 2, bottom - 5 - 3)) << "above the strip";

    // The dash sends the text to standard output. Finding the sentence there shows that it was
    // printed as text and not as pixels.
    const CToolRun text = RunTool({"pdftotext", strPdf, "-"});
    ASSERT_TRUE(text.Succeeded()) << "pdftotext (poppler-utils) failed";
    EXPECT_EQ(CountOf(text.m_strOutput, "Feed this side first."), 1u) << text.m_strOutput;
}

// A picture of 200 x 1100 pixels in four blocks, black and white crosswise, placed at 100 x 150 mm.
void AddBlockImage(CKELMORNDoc& doc, double x, double y) {
    auto pObject = std::make_unique<CImageObject>();
    pObject->m_pImage = std::make_unique<CColorImage>();
    CRasterImage& image = *pObject->m_pImage;
    ASSERT_TRUE(image.Create(200, 1100, nullptr, 0, false, false, 0, false, 0));
    // One buffer serves all rows. It has the image's own stride, while the loop fills three bytes
    // for each of the 200 pixels.
    std::vector<uint8_t> row(size_t(image.RowStride()));
    for (int32_t r = 0; r < image.Height(); ++r) {
        for (int32_t c = 0; c < image.Width(); ++c) {
            // Comparing the two conditions gives the crosswise pattern: row 0 is black at column 0
            // and white at column 150, row 600 the other way round. A print that is mirrored or
            // upside down swaps the colours and fails the probes.
            const bool bBlack = (r < 550) == (c < 100);
            std::fill_n(row.begin() + 3 * c, 3, bBlack ? uint8_t{0} : uint8_t{255});
        }
        image.AppendRows(row.data(), 1);
    }
    image.EndPutRows(true);
    // The position is the lower-left corner with y upwards, so the picture reaches from y to y +
    // 150 on the page.
    pObject->m_ptPosition = {x, y};
    pObject->m_dWidth = 100;
    pObject->m_dHeight = 150;
    pObject->m_ptFrame = {CPointD{x, y}, CPointD{x + 100, y}, CPointD{x + 100, y + 150}, CPointD{x, y + 150}};
    pObject->RecalcBounds();
    doc.m_page.m_objects.push_back(std::move(pObject));
}

TEST_F(PrintToPdf, AnImagePrintsInBandsOfAtMost512Rows) {
    if (!RunTool({"pdfimages", "-v"}).m_bStarted || !RunTool({"pdftoppm", "-v"}).m_bStarted)
        GTEST_SKIP() << "poppler-utils is not installed";
    const std::string strPdf = m_folder.File("image.pdf");
    m_doc.SetTitle("image.ZVD");
    m_doc.m_page.m_ptExtMax = {kSheetWidth, kSheetHeight};
    AddBlockImage(m_doc, 20, 100);
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    output.m_bLandscape = 0;
    output.m_dDocWidth = kSheetWidth * 1000;
    output.m_dDocHeight = kSheetHeight * 1000;
    // Marks would white out parts of the sheet and disturb the probes on and beside the picture.
    m_doc.m_jobSettings.m_regMarks.m_bUseRegMarks = 0;

    CPdfPrinterService service(strPdf);
    CAppPrinter printer(service);
    ASSERT_TRUE(printer.SetupPrinter(&output.m_printerCaps, false));
    ASSERT_EQ(ComputeLayout(output, true), LayoutResult::ok);
    PrintDocument(printer);

    // pdfimages lists page, num, type, width, height, ... one image a line after two header lines.
    const CToolRun images = RunTool({"pdfimages", "-list", strPdf});
    ASSERT_TRUE(images.Succeeded());
    const std::string& list = images.m_strOutput;
    std::istringstream lines(list);
    std::string strLine;
    std::getline(lines, strLine);
    std::getline(lines, strLine);
    int nRows = 0;
    int nBands = 0;
    while (std::getline(lines, strLine)) {
        std::istringstream fields(strLine);
        int nPage = 0, nNum = 0, nWidth = 0, nHeight = 0;
        std::string strType;
        fields >> nPage >> nNum >> strType >> nWidth >> nHeight;
        // Bands split the picture by rows only, so each keeps the full 200 pixels of width.
        EXPECT_EQ(nWidth, 200) << strLine;
        EXPECT_LE(nHeight, 512) << strLine;
        nRows += nHeight;
        ++nBands;
    }
    // The heights add up to the source's rows, so no row is lost or printed twice between bands.
    EXPECT_EQ(nRows, 1100) << list;
    // 1100 rows need at least three bands of 512, as 2 * 512 = 1024. Smaller bands are allowed.
    EXPECT_GE(nBands, 3);

    const std::string strPrefix = m_folder.File("image");
    ASSERT_TRUE(
        RunTool({"pdftoppm", "-r", std::to_string(kRasterDpi), "-singlefile", "-png", strPdf, strPrefix})
            .Succeeded());
    const CSheet sheet(QImage(QString::fromStdString(strPrefix + ".png")));
    // The picture spans x 20 ... 120 and, from the sheet's top, 297 - 250 ... 297 - 100.
    const double top = kSheetHeight - 250;
    // The probes are the centres of the four blocks: 25 and 75 mm from the picture's left side,
    // 37.5 and 112.5 mm from its top.
    EXPECT_TRUE(sheet.IsBlack(45, top + 37.5)) << "top left";
    EXPECT_TRUE(sheet.IsWhite(95, top + 37.5)) << "top right";
    EXPECT_TRUE(sheet.IsWhite(45, top + 112.5)) << "bottom left";
    EXPECT_TRUE(sheet.IsBlack(95, top + 112.5)) << "bottom right";
    EXPECT_TRUE(sheet.IsWhite(10, top + 37.5)) << "beside the picture";
}

// Whether a near-white pixel lies within three pixels of the place, mm from the sheet's top-left corner, on
// a sheet rasterised at the given resolution.
bool IsLitNear(const QImage& sheet, int nDpi, double x, double y) {
    const int px = static_cast<int>(x * nDpi / 25.4);
    const int py = static_cast<int>(y * nDpi / 25.4);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (sheet.valid(px + dx, py + dy)) {
                const QRgb c = sheet.pixel(px + dx, py + dy);
                // The smallest channel decides, so a strongly coloured pixel does not count as
                // near-white.
                if (std::min({qRed(c), qGreen(c), qBlue(c)}) >= 160)
                    return true;
            }
    return false;
}

TEST_F(PrintToPdf, ACutLinePictureLeavesItsCutPensOutOfThePrintAlsoAfterReopening) {
    if (!RunTool({"pdftoppm", "-v"}).m_bStarted)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // cut.emf's three near-white strokes, placed with its lower-left corner at (50, 100) on the black
    // sheet: the first two pens are cut lines, the third stroke is a drawing.
    const std::vector<uint8_t> cut = ReadFileBytes(VOLTARI_METAFILE_FIXTURES "/cut.emf");
    AddBlackSheet(m_doc);
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    output.m_bLandscape = 0;
    output.m_dDocWidth = kSheetWidth * 1000;
    output.m_dDocHeight = kSheetHeight * 1000;
    m_doc.m_jobSettings.m_regMarks.m_bUseRegMarks = 0;
    auto pReader = std::make_unique<CMetaFileDC>();
    ASSERT_TRUE(pReader->SetBits(cut));
    ASSERT_TRUE(
        CMetafilePlacement(m_doc, {192, 49152, 0xFFFFFFFF, 0xFFFFFFFF}).Place(std::move(pReader), {50, 100}));
    m_doc.DeselectAll();
    const std::string strSaved = m_folder.File("cut.ZVD");
    ASSERT_TRUE(m_doc.OnSaveDocument(strSaved));
    // Saving and opening again shows whether the switched-off pens survive in the file, not just
    // in the placed object.
    CKELMORNDoc reopened(m_host);
    ASSERT_TRUE(reopened.OnOpenDocument(strSaved));
    // The same picture loaded afresh, its pens not switched off.
    CKELMORNDoc fresh(m_host);
    ASSERT_TRUE(fresh.OnOpenDocument(strSaved));
    for (const auto& pObject : fresh.m_page.m_objects)
        if (auto* pPicture = dynamic_cast<CMetafileObject*>(pObject.get())) {
            // Loading the original bytes anew drops what the placement changed in the picture.
            // This is the control case: its cut strokes must show, which proves that the probes
            // below look at the right places.
            pPicture->m_pMetaFile = std::make_unique<CMetaFileDC>();
            ASSERT_TRUE(pPicture->m_pMetaFile->SetBits(cut));
        }

    // Picture units of 25.4 / 288 mm, y down from the picture's top at 100 + 25.4 mm on the page.
    constexpr int kDpi = 300;
    // 288 units make an inch, so one unit is about 0.088 mm.
    const double dUnit = 25.4 / 288;
    auto sheetPoint = [&](double px, double py) {
        // For example, (50, 100) lies at x = 50 + 4.41 = 54.41 and y = 297 - 125.4 + 8.82 = 180.42
        // mm from the sheet's top-left corner.
        return std::pair{50 + px * dUnit, kSheetHeight - 125.4 + py * dUnit};
    };
    const std::pair<double, double> cutStrokes[] = {{50, 50}, {100, 25}, {35, 10}, {60, 25}};
    const std::pair<double, double> drawnStroke[] = {{50, 100}, {150, 100}};
    struct Case {
        const char* pszName;
        // A reference, as the loop removes objects from the document itself before it prints it.
        CKELMORNDoc& doc;
        bool bCutPensShow;
    };
    const Case cases[] = {{"placed", m_doc, false}, {"reopened", reopened, false}, {"afresh", fresh, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The cut lines the placement made would print over the picture's strokes: only the picture
        // stays on the sheet.
        std::erase_if(c.doc.m_page.m_objects,
                      [](const auto& pObject) { return pObject->GetType() == otPolyline; });
        // The black sheet and the picture. White strokes can be seen only because the black
        // rectangle lies beneath them.
        ASSERT_EQ(c.doc.m_page.m_objects.size(), 2u);
        const std::string strPdf = m_folder.File(std::string(c.pszName) + ".pdf");
        CPdfPrinterService service(strPdf);
        CAppPrinter printer(service);
        COutputSettings& settings = c.doc.m_jobSettings.m_output;
        // Each document has its own output settings, so the printer setup and the layout are
        // repeated for each.
        ASSERT_TRUE(printer.SetupPrinter(&settings.m_printerCaps, false));
        ASSERT_EQ(ComputeLayout(settings, true), LayoutResult::ok);
        PrintDocument(printer, c.doc);
        const std::string strPrefix = m_folder.File(c.pszName);
        ASSERT_TRUE(
            RunTool({"pdftoppm", "-r", std::to_string(kDpi), "-singlefile", "-png", strPdf, strPrefix})
                .Succeeded());
        const QImage sheet(QString::fromStdString(strPrefix + ".png"));
        // A null image has no lit pixel anywhere, which would look just like cut strokes that were
        // left out.
        ASSERT_FALSE(sheet.isNull());
        // Checked in every case, so missing cut strokes cannot be explained by a picture that did
        // not print at all.
        for (const auto& [px, py] : drawnStroke) {
            const auto [x, y] = sheetPoint(px, py);
            EXPECT_TRUE(IsLitNear(sheet, kDpi, x, y)) << "the drawn stroke at " << px << ", " << py;
        }
        for (const auto& [px, py] : cutStrokes) {
            const auto [x, y] = sheetPoint(px, py);
            EXPECT_EQ(IsLitNear(sheet, kDpi, x, y), c.bCutPensShow)
                << "the cut stroke at " << px << ", " << py;
        }
    }
}

} // namespace
