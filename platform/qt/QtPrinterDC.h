#pragma once
// A printer's device context on a Qt printer. The pages of a queue's job go into a temporary PDF
// file that reaches the queue as one job at EndDoc, so that a document dropped with AbortDoc never
// prints; Qt's own printing of a queue cannot be taken back once it has begun. A printer given an
// output file writes that file, which a dropped document removes.

#include "platform/PrinterDC.h"
#include "platform/qt/QtPainterDC.h"

#include <QPrinter>
#include <QTemporaryFile>
#include <memory>

class CQtPrinterDC : public CPrinterDC {
public:
    // Prints into the printer's output file.
    explicit CQtPrinterDC(std::unique_ptr<QPrinter> printer);
    // Prints on the queue, with the printer's sheet, resolution and copies.
    CQtPrinterDC(std::unique_ptr<QPrinter> printer, std::string strQueue);
    ~CQtPrinterDC() override;

    CPrintPageMetrics GetMetrics() const override;
    bool StartDoc(const std::string& strTitle) override;
    CDeviceContext& GetDC() override { return *m_dc; }
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;

protected:
    QPrinter& Printer() { return *m_printer; }

private:
    bool PrinterFailed() const;
    bool SendToQueue() const;

    std::unique_ptr<QPrinter> m_printer;
    std::string m_strQueue; // empty: the printer writes its own output file
    int m_nCopies = 1;
    std::unique_ptr<QTemporaryFile> m_pSpoolFile; // a queue's job while it runs
    std::unique_ptr<CQtPainterDC> m_dc;           // painting on the printer is the running job
    int m_nPagesStarted = 0;
};
