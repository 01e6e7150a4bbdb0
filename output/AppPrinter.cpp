/*
 * Keeps the chosen printer as two optional blocks, settings and names, and asks the printer
 * service for everything else. Choosing a printer ends in Install, which replaces both blocks
 * together so that settings of one printer are not paired with the names of another. Reading
 * capabilities needs both blocks, while opening a DC for printing needs only the names.
 */
#include "output/AppPrinter.h"

#include "output/CutterQueue.h"
#include "output/PrinterBlocks.h"

#include <ranges>
#include <vector>

namespace {

// At 254 pixels per inch a millimetre is 10 pixels, so 210 x 297 mm gives 2100 x 2970. Sheet and
// printable area are equal and the offsets zero, which leaves no margins.
constexpr PrinterCaps kA4Portrait{254, 254, 0, 0, 2100, 2970, 2100, 2970};
constexpr PrinterCaps kA4Landscape{254, 254, 0, 0, 2970, 2100, 2970, 2100};

PrinterCaps ToPrinterCaps(const CPrintPageMetrics& m) {
    return {m.nDpiX,       m.nDpiY,       m.nOffsetX, m.nOffsetY, m.nPrintableWidth, m.nPrintableHeight,
            m.nSheetWidth, m.nSheetHeight};
}

bool SameNames(const CDevNames& a, const CDevNames& b) {
    return a.m_strDriver == b.m_strDriver && a.m_strDevice == b.m_strDevice && a.m_strOutput == b.m_strOutput;
}

} // namespace

void CAppPrinter::Install(std::optional<CDevMode> devMode, std::optional<CDevNames> devNames) {
    m_devMode = std::move(devMode);
    m_devNames = std::move(devNames);
}

void CAppPrinter::UpdatePrinterSelection(bool bForceDefault) {
    const bool bHadPrinter = m_devNames.has_value();
    // A printer that was not taken as the default stays until a forced update.
    if (!bForceDefault && bHadPrinter && !m_devNames->m_bDefault)
        return;
    // Both stay empty when the system names no default or does not know it, and installing them
    // then leaves the application without a printer.
    std::optional<CDevMode> devMode;
    std::optional<CDevNames> devNames;
    if (const std::optional<std::string> name = m_service.GetDefaultPrinterName()) {
        if (const std::optional<CPrintQueueInfo> info = m_service.GetPrinter(*name)) {
            devMode = m_service.GetDefaultDevMode(*name);
            devNames = CDevNames{info->m_strMakeAndModel, *name, info->m_strPort, true};
        }
    }
    // The default is still the same printer, so the current settings block is kept instead of
    // being reset to the printer's defaults. A forced update skips this and does reset it.
    if (!bForceDefault && bHadPrinter && devNames && SameNames(*devNames, *m_devNames))
        return;
    Install(std::move(devMode), std::move(devNames));
}

bool CAppPrinter::SetupPrinter(PrinterCaps* pCaps, bool bLandscape) {
    UpdatePrinterSelection(true);
    std::string strDevice;
    if (GetPrinterNames(nullptr, &strDevice, nullptr)) {
        const std::optional<CPrintQueueInfo> info = GetPrinterInfo(strDevice);
        if (info && IsCutterQueue(*info)) {
            // The plotter is dropped before the search, so if every listed printer is a plotter
            // none stays selected and the capabilities below come from the default block.
            Install(std::nullopt, std::nullopt);
            const std::vector<CPrintQueueInfo> printers = m_service.EnumPrinters();
            for (const CPrintQueueInfo& entry : std::views::reverse(printers)) {
                bool bReady = false;
                if (!GetPrinterStatusInfo(entry.m_strName, &bReady) || IsCutterQueue(entry))
                    continue;
                Install(CreateDevMode(m_service, entry.m_strName, nullptr),
                        CreateDevNames(entry.m_strMakeAndModel, entry.m_strName, entry.m_strPort));
                break;
            }
        }
    }
    // The default block is tried only if the printer's own capabilities fail. The result can then
    // be true with no printer installed, since it only tells that the system lists one.
    return GetPrinterCaps(pCaps) || GetDefaultCaps(pCaps, bLandscape);
}

bool CAppPrinter::GetPrinterCaps(PrinterCaps* pCaps) {
    // Both blocks are dereferenced below, so this check must come first.
    if (!HasPrinter())
        return false;
    const std::unique_ptr<CPrinterDC> dc = m_service.CreateDC(*m_devNames, &*m_devMode);
    if (!dc)
        return false;
    if (pCaps)
        *pCaps = ToPrinterCaps(dc->GetMetrics());
    return true;
}

bool CAppPrinter::GetDefaultCaps(PrinterCaps* pCaps, bool bLandscape) {
    // The block is filled even when the result is false.
    if (pCaps)
        *pCaps = bLandscape ? kA4Landscape : kA4Portrait;
    return !m_service.EnumPrinters().empty();
}

bool CAppPrinter::GetPrinterNames(std::string* pDriver, std::string* pDevice, std::string* pPort) const {
    // Clearing comes before the printer check, so a false result leaves no old names behind.
    for (std::string* pText : {pDriver, pDevice, pPort}) {
        if (pText)
            pText->clear();
    }
    if (!HasPrinter())
        return false;
    if (pDriver)
        *pDriver = m_devNames->m_strDriver;
    if (pDevice)
        *pDevice = m_devNames->m_strDevice;
    if (pPort)
        *pPort = m_devNames->m_strOutput;
    return true;
}

std::unique_ptr<CPrinterDC> CAppPrinter::CreatePrinterDC() {
    if (!m_devNames)
        return nullptr;
    // Missing settings are passed as null and do not prevent the attempt.
    return m_service.CreateDC(*m_devNames, m_devMode ? &*m_devMode : nullptr);
}

std::optional<CPrintQueueInfo> CAppPrinter::GetPrinterInfo(const std::string& strPrinter) {
    return m_service.GetPrinter(strPrinter);
}

std::optional<CPrintQueueInfo> CAppPrinter::GetPrinterStatusInfo(const std::string& strPrinter,
                                                                 bool* pReady) {
    if (pReady)
        *pReady = false;
    std::optional<CPrintQueueInfo> info = m_service.GetPrinter(strPrinter);
    // Readiness is asked only for a known printer, and no answer counts as not ready.
    if (info && pReady)
        *pReady = m_service.IsPrinterReady(strPrinter).value_or(false);
    return info;
}
