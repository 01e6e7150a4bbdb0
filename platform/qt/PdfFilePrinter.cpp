/*
 * Offers PDF output as a printer, with a queue entry, default settings, a paper list and device
 * contexts. MakePrinter is the common source: DefaultDevMode reads the settings of an unmodified
 * printer, and CreateDC wraps one that has the caller's settings applied. The resulting context
 * asks for its output file in StartDoc, before the base class starts the job.
 */
#include "platform/qt/PdfFilePrinter.h"

#include "common/StringTable.h"
#include "platform/qt/FileDialogFilter.h"
#include "platform/qt/QtDevMode.h"
#include "platform/qt/QtPrinterDC.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>

namespace {

constexpr const char* kPdfFilePort = "PDF:";
constexpr uint32_t kIdsPrintToFile = 1503;
constexpr uint32_t kIdsPdfFileFilter = 44830;

constexpr QPageSize::PageSizeId kPapers[] = {
    QPageSize::A3,     QPageSize::A4,    QPageSize::A5,      QPageSize::B4,        QPageSize::B5,
    QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Executive,
};

// The file of the job, asked for when the job starts; the dialog proposes the document's title.
class CPdfFileDC : public CQtPrinterDC {
public:
    using CQtPrinterDC::CQtPrinterDC;

    bool StartDoc(const std::string& strTitle) override {
        // Drops the folder and the last suffix only: "plans/site.v2.doc" proposes "site.v2.pdf".
        // An empty name leaves the dialog without a proposal.
        const QString strName = QFileInfo(QString::fromStdString(strTitle)).completeBaseName();
        // No parent: the main window is disabled while a print job starts.
        QFileDialog dialog(nullptr, QString::fromStdString(LoadString(kIdsPrintToFile)), QString(),
                           FileDialogFilter(LoadString(kIdsPdfFileFilter)));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (!strName.isEmpty())
            dialog.selectFile(strName + QStringLiteral(".pdf"));
        // A cancelled dialog returns before the base class is called, so no job has begun that
        // would need ending.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        // Set before the base class starts the job, so that the output goes to the chosen file.
        Printer().setOutputFileName(dialog.selectedFiles().front());
        return CQtPrinterDC::StartDoc(strTitle);
    }
};

} // namespace

CPrintQueueInfo CPdfFilePrinter::Info() {
    const std::string strName(kPdfFilePrinter);
    return {strName, kPdfFilePort, strName, strName};
}

CDevMode CPdfFilePrinter::DefaultDevMode() {
    CDevMode base;
    base.m_strDeviceName = std::string(kPdfFilePrinter);
    base.m_strDriver = std::string(kPdfFilePrinter);
    return ReadDevMode(*MakePrinter(nullptr), base);
}

std::vector<PrinterPaper> CPdfFilePrinter::Papers() {
    std::vector<PrinterPaper> papers;
    for (const QPageSize::PageSizeId id : kPapers)
        papers.push_back(ToPrinterPaper(QPageSize(id)));
    return papers;
}

std::unique_ptr<QPrinter> CPdfFilePrinter::MakePrinter(const CDevMode* pDevMode) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // Keeps painting within the printable area instead of the whole sheet.
    printer->setFullPage(false);
    if (pDevMode)
        ApplyDevMode(*printer, *pDevMode);
    return printer;
}

std::unique_ptr<CPrinterDC> CPdfFilePrinter::CreateDC(const CDevMode* pDevMode) {
    return std::make_unique<CPdfFileDC>(MakePrinter(pDevMode));
}
