/*
 * Runs one print job at a time: StartDoc creates the painter in m_dc, and EndDoc or AbortDoc
 * destroys it, so a set m_dc means a job is open. GetDC dereferences m_dc, so it needs a StartDoc
 * that succeeded. A queue name in m_strQueue decides whether the finished pages are handed to CUPS
 * or stay in the printer's own output file.
 */
#include "platform/qt/QtPrinterDC.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <cups/cups.h>
#include <stdexcept>

CQtPrinterDC::CQtPrinterDC(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

CQtPrinterDC::CQtPrinterDC(std::unique_ptr<QPrinter> printer, std::string strQueue)
    : m_printer(std::move(printer)), m_strQueue(std::move(strQueue)), m_nCopies(m_printer->copyCount()) {
    // The PDF keeps the queue's sheet and margins; the copies are the scheduler's to make.
    const QPageLayout layout = m_printer->pageLayout();
    // Layout and resolution are read before the format changes, since that switch replaces the
    // print engine holding them.
    const int nResolution = m_printer->resolution();
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setPageLayout(layout);
    m_printer->setResolution(nResolution);
    m_printer->setCopyCount(1);
}

CQtPrinterDC::~CQtPrinterDC() {
    // A job still open here was never ended, so it is dropped rather than delivered.
    if (m_dc)
        AbortDoc();
}

CPrintPageMetrics CQtPrinterDC::GetMetrics() const {
    // Margins are offsets from the sheet's corner in device pixels: at 600 dpi a quarter-inch left
    // margin gives 150.
    const QRect sheet = m_printer->paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = m_printer->pageRect(QPrinter::DevicePixel).toRect();
    return {m_printer->resolution(),
            m_printer->resolution(),
            printable.left() - sheet.left(),
            printable.top() - sheet.top(),
            printable.width(),
            printable.height(),
            sheet.width(),
            sheet.height()};
}

bool CQtPrinterDC::StartDoc(const std::string& strTitle) {
    m_printer->setDocName(QString::fromStdString(strTitle));
    if (!m_strQueue.empty()) {
        // QTemporaryFile deletes its file when destroyed, so each reset of m_pSpoolFile also
        // removes the PDF.
        m_pSpoolFile = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/print-XXXXXX.pdf");
        if (!m_pSpoolFile->open()) {
            m_pSpoolFile.reset();
            return false;
        }
        m_printer->setOutputFileName(m_pSpoolFile->fileName());
    }
    try {
        m_dc = std::make_unique<CQtPainterDC>(*m_printer, CDeviceCaps::Technology::printer);
    } catch (const std::invalid_argument&) {
        m_pSpoolFile.reset();
        return false;
    }
    m_nPagesStarted = 0;
    return true;
}

bool CQtPrinterDC::PrinterFailed() const {
    return m_printer->printerState() == QPrinter::Error || m_printer->printerState() == QPrinter::Aborted;
}

bool CQtPrinterDC::StartPage() {
    // Qt's job opens on its first page; each later one is asked for.
    if (m_nPagesStarted++ > 0 && !m_printer->newPage())
        return false;
    return !PrinterFailed();
}

bool CQtPrinterDC::EndPage() {
    return !PrinterFailed();
}

bool CQtPrinterDC::SendToQueue() const {
    // The sheet the pages were laid out on; a landscape page is already turned in the file.
    cups_option_t* pOptions = nullptr;
    int nOptions = 0;
    const QPageSize pageSize = m_printer->pageLayout().pageSize();
    nOptions = cupsAddOption("media", pageSize.key().toUtf8().constData(), nOptions, &pOptions);
    // With three copies asked for, the PDF holds one set and the job carries copies=3.
    if (m_nCopies > 1)
        nOptions = cupsAddOption("copies", std::to_string(m_nCopies).c_str(), nOptions, &pOptions);
    // The call returns the job's number, or 0 when CUPS refused it.
    const int nJob = cupsPrintFile2(CUPS_HTTP_DEFAULT, m_strQueue.c_str(),
                                    m_pSpoolFile->fileName().toLocal8Bit().constData(),
                                    m_printer->docName().toUtf8().constData(), nOptions, pOptions);
    cupsFreeOptions(nOptions, pOptions);
    return nJob > 0;
}

bool CQtPrinterDC::EndDoc() {
    m_dc.reset(); // the painter's end completes the file
    // Checked after the painter has ended, so that an error in finishing the file also stops the
    // delivery.
    bool bDelivered = !PrinterFailed();
    if (m_pSpoolFile) {
        bDelivered = bDelivered && SendToQueue();
        m_pSpoolFile.reset();
    }
    return bDelivered;
}

void CQtPrinterDC::AbortDoc() {
    // The abort comes while the painter is still active, before its end could complete the job.
    m_printer->abort();
    m_dc.reset();
    if (m_pSpoolFile)
        m_pSpoolFile.reset();
    else
        QFile::remove(m_printer->outputFileName());
}
