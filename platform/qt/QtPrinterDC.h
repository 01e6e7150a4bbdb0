#pragma once
// A printer's device context on a Qt printer: a queue of the system, or a file when the printer
// was given an output file.

#include "platform/PrinterDC.h"
#include "platform/qt/QtPainterDC.h"

#include <QPrinter>
#include <memory>

class CQtPrinterDC : public CPrinterDC {
public:
    explicit CQtPrinterDC(std::unique_ptr<QPrinter> printer);
    ~CQtPrinterDC() override;

    CPrintPageMetrics GetMetrics() const override;
    bool StartDoc(const std::string& strTitle) override;
    CDeviceContext& GetDC() override { return *m_dc; }
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;

private:
    bool PrinterFailed() const;

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CQtPainterDC> m_dc; // painting on the printer is the running job
    int m_nPagesStarted = 0;
};
