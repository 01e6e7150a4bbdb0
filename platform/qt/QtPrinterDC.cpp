#include "platform/qt/QtPrinterDC.h"

#include <stdexcept>

CQtPrinterDC::CQtPrinterDC(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

CQtPrinterDC::~CQtPrinterDC() {
    if (m_dc)
        AbortDoc();
}

CPrintPageMetrics CQtPrinterDC::GetMetrics() const {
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
    try {
        m_dc = std::make_unique<CQtPainterDC>(*m_printer, CDeviceCaps::Technology::printer);
    } catch (const std::invalid_argument&) {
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

bool CQtPrinterDC::EndDoc() {
    m_dc.reset();
    return !PrinterFailed();
}

void CQtPrinterDC::AbortDoc() {
    m_printer->abort();
    m_dc.reset();
}
