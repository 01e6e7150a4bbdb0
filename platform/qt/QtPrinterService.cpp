/*
 * Finds printers by name and turns their settings into device contexts. Apart from GetPrinter, the
 * methods that take a name first test for the PDF file printer, then look the name up through Qt,
 * and report an unknown one as nullopt, null or failed. Settings travel as a CDevMode: built from
 * the queue's defaults, fitted to its papers, applied to a QPrinter and read back after editing.
 * The service keeps no state, so each call asks the system anew.
 */
#include "platform/qt/QtPrinterService.h"

#include "platform/CupsSpooler.h"
#include "platform/FitDevMode.h"
#include "platform/qt/PdfFilePrinter.h"
#include "platform/qt/QtDevMode.h"
#include "platform/qt/QtPrinterDC.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <algorithm>

namespace {

// Null when there is no such printer.
QPrinterInfo FindPrinter(const std::string& strName) {
    return QPrinterInfo::printerInfo(QString::fromStdString(strName));
}

std::vector<PrinterPaper> Papers(const QPrinterInfo& info) {
    std::vector<PrinterPaper> papers;
    for (const QPageSize& pageSize : info.supportedPageSizes()) {
        if (pageSize.isValid())
            papers.push_back(ToPrinterPaper(pageSize));
    }
    return papers;
}

CDevMode DefaultDevMode(const QPrinterInfo& info) {
    CDevMode devMode;
    devMode.m_strDeviceName = info.printerName().toStdString();
    devMode.m_strDriver = info.makeAndModel().toStdString();
    // The flags tell which fields count. Orientation and copies are flagged with the values a new
    // CDevMode starts with, not with the queue's own; the paper fields are flagged only once a
    // valid size fills them.
    devMode.m_dwFields = CDevMode::kOrientation | CDevMode::kCopies;
    // A queue without a driver (a raw one) knows no paper.
    const QPageSize pageSize = info.defaultPageSize();
    if (pageSize.isValid()) {
        const PrinterPaper paper = ToPrinterPaper(pageSize);
        devMode.m_nPaperSize = paper.nCode;
        devMode.m_nPaperWidth = paper.nWidth;
        devMode.m_nPaperLength = paper.nLength;
        devMode.m_dwFields |= CDevMode::kPaperSize | CDevMode::kPaperWidth | CDevMode::kPaperLength;
    }
    return devMode;
}

// The page set-up sheet on the printer, which holds the block; the block takes what was accepted.
CPrinterService::EditResult EditOnSheet(QPrinter& printer, CDevMode& devMode, const CDevMode& defaults,
                                        const std::vector<PrinterPaper>& papers) {
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    // Cancelling returns before the block is touched, so the caller keeps its old settings.
    if (dialog.exec() != QDialog::Accepted)
        return CPrinterService::EditResult::cancelled;
    // The old block goes into the reading along with the printer, and the result is fitted again
    // to this printer's defaults and papers.
    devMode = FitDevMode(ReadDevMode(printer, devMode), defaults, papers);
    return CPrinterService::EditResult::accepted;
}

} // namespace

std::vector<CPrintQueueInfo> CQtPrinterService::EnumPrinters() {
    // The list starts with this entry, so it is not empty even when CUPS has no queues.
    std::vector<CPrintQueueInfo> printers{CPdfFilePrinter::Info()};
    for (CPrintQueueInfo& queue : CCupsSpooler().ListQueues()) {
        // The spooler's file destination is no printer; a queue of our printer's name is hidden by it.
        if (!IsFilePort(queue.m_strPort) && !CPdfFilePrinter::Is(queue.m_strName))
            printers.push_back(std::move(queue));
    }
    return printers;
}

std::optional<CPrintQueueInfo> CQtPrinterService::GetPrinter(const std::string& strName) {
    // Searching the filtered list means that a queue left out by EnumPrinters is not found here
    // either.
    for (CPrintQueueInfo& info : EnumPrinters()) {
        if (info.m_strName == strName)
            return std::move(info);
    }
    return std::nullopt;
}

std::optional<bool> CQtPrinterService::IsPrinterReady(const std::string& strName) {
    if (CPdfFilePrinter::Is(strName))
        return true;
    const QPrinterInfo info = FindPrinter(strName);
    if (info.isNull())
        return std::nullopt;
    // Only the error state counts as not ready: an idle, active or aborted printer gives true, and
    // an unknown name has already given nullopt.
    return info.state() != QPrinter::Error;
}

std::optional<std::string> CQtPrinterService::GetDefaultPrinterName() {
    const QString strName = QPrinterInfo::defaultPrinterName();
    if (strName.isEmpty())
        return std::string(kPdfFilePrinter);
    return strName.toStdString();
}

std::optional<CDevMode> CQtPrinterService::GetDefaultDevMode(const std::string& strName) {
    if (CPdfFilePrinter::Is(strName))
        return CPdfFilePrinter::DefaultDevMode();
    const QPrinterInfo info = FindPrinter(strName);
    if (info.isNull())
        return std::nullopt;
    return DefaultDevMode(info);
}

std::optional<CDevMode> CQtPrinterService::MergeDevMode(const std::string& strName, const CDevMode& devMode) {
    if (CPdfFilePrinter::Is(strName))
        return FitDevMode(devMode, CPdfFilePrinter::DefaultDevMode(), CPdfFilePrinter::Papers());
    const QPrinterInfo info = FindPrinter(strName);
    if (info.isNull())
        return std::nullopt;
    // The caller's block stays as it was; the fitted one is returned as a new value.
    return FitDevMode(devMode, DefaultDevMode(info), Papers(info));
}

CPrinterService::EditResult CQtPrinterService::EditDevMode(const std::string& strName, CDevMode& devMode) {
    if (CPdfFilePrinter::Is(strName)) {
        // The printer is made from the block so that the sheet opens on the current settings.
        const std::unique_ptr<QPrinter> printer = CPdfFilePrinter::MakePrinter(&devMode);
        return EditOnSheet(*printer, devMode, CPdfFilePrinter::DefaultDevMode(), CPdfFilePrinter::Papers());
    }
    const QPrinterInfo info = FindPrinter(strName);
    if (info.isNull())
        return EditResult::failed;
    // This printer serves the dialog only and goes away on return; what the user accepted survives
    // in devMode alone.
    QPrinter printer(info, QPrinter::HighResolution);
    ApplyDevMode(printer, devMode);
    return EditOnSheet(printer, devMode, DefaultDevMode(info), Papers(info));
}

std::optional<std::vector<PrinterPaper>> CQtPrinterService::GetPapers(const std::string& strName) {
    if (CPdfFilePrinter::Is(strName))
        return CPdfFilePrinter::Papers();
    const QPrinterInfo info = FindPrinter(strName);
    if (info.isNull())
        return std::nullopt;
    // An empty list means a known printer that reports no valid paper size, while nullopt means
    // that there is no such printer.
    return Papers(info);
}

std::unique_ptr<CPrinterDC> CQtPrinterService::CreateDC(const CDevNames& names, const CDevMode* pDevMode) {
    if (CPdfFilePrinter::Is(names.m_strDevice))
        return CPdfFilePrinter::CreateDC(pDevMode);
    const QPrinterInfo info = FindPrinter(names.m_strDevice);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The settings must be applied before the context is made, because its constructor takes the
    // layout, resolution and copy count from the printer. Without a block the printer's own
    // defaults stand.
    if (pDevMode)
        ApplyDevMode(*printer, *pDevMode);
    // Passing the queue's name selects the spooled way of printing; no job begins until StartDoc.
    return std::make_unique<CQtPrinterDC>(std::move(printer), names.m_strDevice);
}
