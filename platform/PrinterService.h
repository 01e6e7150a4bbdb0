#pragma once
// The printers of the system: the queues with their drivers and ports, the default one, each
// printer's own settings, papers and settings sheet, and device contexts that print on them.

#include "platform/DevMode.h"
#include "platform/DevNames.h"
#include "platform/PrintQueueInfo.h"
#include "platform/PrinterDC.h"
#include "platform/PrinterPaper.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPrinterService {
public:
    enum class EditResult { accepted, cancelled, failed };

    virtual ~CPrinterService() = default;

    // The local and connected printers; the queue's make and model stands for its driver.
    virtual std::vector<CPrintQueueInfo> EnumPrinters() = 0;
    // Nothing when there is no such printer.
    virtual std::optional<CPrintQueueInfo> GetPrinter(const std::string& strName) = 0;
    // Whether the printer takes work now; nothing when there is no such printer.
    virtual std::optional<bool> IsPrinterReady(const std::string& strName) = 0;
    // Nothing when the system has no printer.
    virtual std::optional<std::string> GetDefaultPrinterName() = 0;

    // The printer's own settings; nothing when there is no such printer.
    virtual std::optional<CDevMode> GetDefaultDevMode(const std::string& strName) = 0;
    // The block made to fit the printer: a marked field it cannot take gets the printer's own value.
    virtual std::optional<CDevMode> MergeDevMode(const std::string& strName, const CDevMode& devMode) = 0;
    // The printer's settings sheet on the block, which holds the edited settings when accepted.
    virtual EditResult EditDevMode(const std::string& strName, CDevMode& devMode) = 0;
    // Nothing when there is no such printer.
    virtual std::optional<std::vector<PrinterPaper>> GetPapers(const std::string& strName) = 0;

    // Null when the printer cannot be reached.
    virtual std::unique_ptr<CPrinterDC> CreateDC(const CDevNames& names, const CDevMode* pDevMode) = 0;
};
