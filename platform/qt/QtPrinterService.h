#pragma once
// The printers of the system through Qt's print support on CUPS; the queues' ports (their device
// URIs) come from CUPS itself. The settings sheet is Qt's page set-up dialog for the printer, over
// the application's active window. The "PDF file" printer comes first, and is the default when CUPS
// names none.

#include "platform/PrinterService.h"

class QPrinterInfo;

class CQtPrinterService : public CPrinterService {
public:
    std::vector<CPrintQueueInfo> EnumPrinters() override;
    std::optional<CPrintQueueInfo> GetPrinter(const std::string& strName) override;
    std::optional<bool> IsPrinterReady(const std::string& strName) override;
    std::optional<std::string> GetDefaultPrinterName() override;
    std::optional<CDevMode> GetDefaultDevMode(const std::string& strName) override;
    std::optional<CDevMode> MergeDevMode(const std::string& strName, const CDevMode& devMode) override;
    EditResult EditDevMode(const std::string& strName, CDevMode& devMode) override;
    std::optional<std::vector<PrinterPaper>> GetPapers(const std::string& strName) override;
    std::unique_ptr<CPrinterDC> CreateDC(const CDevNames& names, const CDevMode* pDevMode) override;
};
