#pragma once
// The application's printer: the settings blocks of the printer that printing and the print
// layout use, and the utilities that choose it, keep it off cutting plotters and read its
// capabilities. The window program owns one for the life of the application.

#include "output/PrinterCaps.h"
#include "platform/PrinterService.h"

#include <memory>
#include <optional>
#include <string>

class CAppPrinter {
public:
    explicit CAppPrinter(CPrinterService& service) : m_service(service) {}

    CPrinterService& GetService() { return m_service; }
    const std::optional<CDevMode>& GetDevMode() const { return m_devMode; }
    const std::optional<CDevNames>& GetDevNames() const { return m_devNames; }
    // Replaces both blocks, as a committed printer choice does.
    void Install(std::optional<CDevMode> devMode, std::optional<CDevNames> devNames);

    // Follows the system's default printer: always when forced or without a printer, else only
    // while the printer is the one that was the default.
    void UpdatePrinterSelection(bool bForceDefault);
    // Takes the system's default printer unless it drives a cutting plotter, then the last listed
    // printer that does not, and fills the capabilities (the default block when the printer's own
    // cannot be read).
    bool SetupPrinter(PrinterCaps* pCaps, bool bLandscape);
    // False when there is no printer or it cannot be reached.
    bool GetPrinterCaps(PrinterCaps* pCaps);
    // An A4 sheet at 254 pixels per inch without margins; true when the system has a printer.
    bool GetDefaultCaps(PrinterCaps* pCaps, bool bLandscape);
    // Each given string is emptied first; false without a printer.
    bool GetPrinterNames(std::string* pDriver, std::string* pDevice, std::string* pPort) const;
    // Null when there is no printer or it cannot be reached.
    std::unique_ptr<CPrinterDC> CreatePrinterDC();
    std::optional<CPrintQueueInfo> GetPrinterInfo(const std::string& strPrinter);
    // Nothing when the printer is unknown; bReady tells whether it takes work now.
    std::optional<CPrintQueueInfo> GetPrinterStatusInfo(const std::string& strPrinter, bool* pReady);

private:
    bool HasPrinter() const { return m_devMode && m_devNames; }

    CPrinterService& m_service;
    std::optional<CDevMode> m_devMode;
    std::optional<CDevNames> m_devNames;
};
