// VOLTARI on a machine whose scheduler has no queue at all: the output commands work through the
// plotter's file destination and the program's own "PDF file" printer, and a queue added while it
// runs is offered at once.
#include "app/tests/DesignProgramTest.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/OutputSettingsDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "platform/qt/ControlId.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/ToolRun.h"
#include "view/OutputCommands.h"
#include "view/ToolCommands.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <fstream>
#include <iterator>

namespace {

// Chooses the file in the next file dialog whenever it comes up, also inside another command's own
// waiting.
void AnswerFileDialogWhenUp(const std::filesystem::path& file) {
    auto* pWatch = new QTimer(QApplication::instance());
    QObject::connect(pWatch, &QTimer::timeout, [pWatch, file] {
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!pDialog || !pDialog->isVisible())
            return;
        pWatch->stop();
        pWatch->deleteLater();
        pDialog->selectFile(QString::fromStdString(file.string()));
        QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
    });
    pWatch->start(10);
}

QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class NoPrinterProgram : public DesignProgramTest {
protected:
    void SetUp() override {
        TestApp();
        StartPrivateCupsdForTest(m_cupsd);
        if (IsSkipped() || HasFailure())
            return;
        DesignProgramTest::SetUp();
    }
    // The printer and plotter lists of Output Settings as it opens on the design.
    std::pair<QStringList, QStringList> OutputSettingsLists() {
        std::pair<QStringList, QStringList> lists;
        AnswerModalDialog(
            COutputSettingsDlg::kDialogId,
            [&lists](QDialog& dialog) {
                lists = {Items(*FindControl<QComboBox>(dialog, COutputSettingsDlg::IDC_PRINTER)),
                         Items(*FindControl<QComboBox>(dialog, COutputSettingsDlg::IDC_PLOTTER))};
            },
            false);
        EXPECT_TRUE(m_pFrame->DispatchCommand(ID_OUTPUT_SETTINGS));
        return lists;
    }

    CPrivateCupsd m_cupsd;
};

} // namespace

TEST_F(NoPrinterProgram, OutputSettingsTheFileDestinationAndThePdfFilePrinterServeAndALaterQueueIsOffered) {
    EXPECT_TRUE(m_pFrame->m_bPrinterReady);
    // A filled rectangle, drawn as the user draws it.
    m_pView->m_fillCurrent.m_nFillType = CDrawObject::fmSolid;
    m_pView->m_fillCurrent.m_crFill = 0x000000;
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_RECTANGLE));
    ClickAt(Pixel(40, 50));
    ClickAt(Pixel(120, 150));
    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);
    const CDrawObject& rect = *Design().m_page.m_objects.front();

    const auto [printers, plotters] = OutputSettingsLists();
    EXPECT_EQ(printers, QStringList{"PDF file on PDF:"});
    ASSERT_EQ(plotters.size(), 1);
    EXPECT_TRUE(plotters.front().endsWith(" on FILE:")) << plotters.front().toStdString();

    for (const uint32_t nID : {ID_OUTPUT_PLOTTER, ID_FILE_PRINT, ID_OUTPUT_PREVIEW})
        EXPECT_TRUE(m_pFrame->QueryCommand(nID).m_bEnabled) << nID;

    // The plotter's file destination writes the stream into the file chosen.
    const std::filesystem::path cut = m_env.Path() / "cut.txt";
    AnswerModalDialogWhenUp(
        COutputDlg::kDialogId, [](QDialog&) {}, true);
    AnswerFileDialogWhenUp(cut);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_OUTPUT_PLOTTER));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(cut); }));
    const std::string strStream = FileText(cut);
    EXPECT_NE(strStream.find("\x03H,"), std::string::npos) << strStream;
    EXPECT_NE(strStream.find(",D"), std::string::npos) << "the rectangle is cut: " << strStream;

    // Print goes to the PDF file printer, which writes the page into the file chosen.
    const std::filesystem::path pdf = m_env.Path() / "print.pdf";
    AnswerModalDialogWhenUp(
        COutputDlg::kDialogId, [](QDialog&) {}, true);
    AnswerFileDialogWhenUp(pdf);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_FILE_PRINT));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(pdf); }));
    const CToolRun info = RunTool({"pdfinfo", pdf.string()});
    if (info.m_nExitCode < 0)
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_NE(info.m_strOutput.find("Pages:           1"), std::string::npos) << info.m_strOutput;
    const std::filesystem::path page = m_env.Path() / "page";
    ASSERT_EQ(RunTool({"pdftoppm", "-r", "100", "-gray", "-png", "-singlefile", pdf.string(), page.string()})
                  .m_nExitCode,
              0);
    QImage image(QString::fromStdString(page.string() + ".png"));
    ASSERT_FALSE(image.isNull());
    // The ink stands where the rectangle stands on the page: millimetres from the sheet's top left.
    EXPECT_NEAR(image.width(), 297 * 100 / 25.4, 2) << "the design's landscape A4 sheet";
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    const double dPageHeight = Design().m_page.m_ptExtMax.y;
    const double dMmPerPixel = 25.4 / 100;
    EXPECT_NEAR(ink.left() * dMmPerPixel, rect.m_ptFrame[0].x, 0.6);
    EXPECT_NEAR((ink.right() + 1) * dMmPerPixel, rect.m_ptFrame[2].x, 0.6);
    EXPECT_NEAR(ink.top() * dMmPerPixel, dPageHeight - rect.m_ptFrame[2].y, 0.6);
    EXPECT_NEAR((ink.bottom() + 1) * dMmPerPixel, dPageHeight - rect.m_ptFrame[0].y, 0.6);

    // A queue added to the scheduler now is in the list the next time.
    std::string strError;
    ASSERT_TRUE(m_cupsd.AddRawQueue("office", "socket://127.0.0.1:9", "Office Printer", strError))
        << strError;
    EXPECT_EQ(OutputSettingsLists().first,
              (QStringList{"PDF file on PDF:", "office on socket://127.0.0.1:9"}));
}
