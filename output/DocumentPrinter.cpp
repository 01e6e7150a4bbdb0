/*
 * Carries printer choices between a document's output settings and the application's printer.
 * Paper and orientation work starts from StartPrinterSelection, which runs the set-up if the
 * current printer is not installed and then gathers its names and device blocks. CPrintPageBlocks
 * works on that selection, and only ApplyPrinterSettings installs the result back into the
 * printer. The plotter destination goes another way: FindPlotterPrinter picks a queue from those
 * listed for the model, and TakePlotterPrinter writes that queue's names into the settings.
 */
#include "output/DocumentPrinter.h"

#include "output/AppPrinter.h"
#include "output/OutputSettings.h"
#include "output/PrintPageBlocks.h"
#include "output/PrinterLists.h"
#include "platform/PrintSpooler.h"

#include <algorithm>
#include <vector>

namespace {

void ClearPrinterNames(COutputSettings& settings) {
    settings.m_strPrinter.clear();
    settings.m_strDriver.clear();
    settings.m_strPort.clear();
}

bool IsInstalled(CAppPrinter& printer, const std::string& strDevice) {
    const std::vector<CPrintQueueInfo> printers = printer.GetService().EnumPrinters();
    // Each printer's information is a round trip to the spooler: only the named one is asked.
    return std::any_of(printers.begin(), printers.end(), [&](const CPrintQueueInfo& entry) {
        // A listed printer whose status cannot be read counts as not installed, so it leads to the
        // set-up too.
        return entry.m_strName == strDevice && printer.GetPrinterStatusInfo(entry.m_strName, nullptr);
    });
}

} // namespace

PrinterSelection StartPrinterSelection(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady) {
    std::string strDevice;
    printer.GetPrinterNames(nullptr, &strDevice, nullptr);
    // bPrinterReady is written only when the set-up runs; for an installed printer it keeps the
    // caller's value.
    if (!IsInstalled(printer, strDevice))
        bPrinterReady = printer.SetupPrinter(&settings.m_printerCaps, settings.m_bLandscape != 0);
    // The names are read after the set-up, which may have chosen another printer.
    PrinterSelection selection;
    printer.GetPrinterNames(&selection.strDriver, &selection.strDevice, &selection.strPort);
    selection.devMode = printer.GetDevMode();
    selection.devNames = printer.GetDevNames();
    return selection;
}

void SelectFittingPrinterPaper(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady) {
    const PrinterSelection selection = StartPrinterSelection(printer, settings, bPrinterReady);
    CPrintPageBlocks(printer.GetService()).SelectFittingPaper(settings, selection);
}

void ApplyPrinterSettings(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady) {
    PrinterSelection selection = StartPrinterSelection(printer, settings, bPrinterReady);
    if (CPrintPageBlocks(printer.GetService()).ApplySettingsToPrinter(settings, selection))
        printer.Install(std::move(selection.devMode), std::move(selection.devNames));
    // Read after the install, so that the capabilities are asked of the printer with its new
    // settings.
    if (!printer.GetPrinterCaps(&settings.m_printerCaps))
        printer.GetDefaultCaps(&settings.m_printerCaps, settings.m_bLandscape != 0);
}

bool FindPlotterPrinter(CAppPrinter& printer, COutputSettings& settings, int nModel) {
    if (settings.m_strDriver.empty())
        printer.GetPrinterNames(&settings.m_strDriver, &settings.m_strPrinter, &settings.m_strPort);
    const std::vector<CPrinterListEntry> destinations =
        ListPlotterPrinters(printer.GetService().EnumPrinters(), nModel);
    // The search needs the printer name the record held, so it runs before TakePlotterPrinter
    // clears the names.
    const auto named =
        std::find_if(destinations.begin(), destinations.end(), [&](const CPrinterListEntry& entry) {
            return entry.info.m_strName == settings.m_strPrinter;
        });
    if (destinations.empty()) {
        ClearPrinterNames(settings);
        return false;
    }
    return TakePlotterPrinter(printer, (named != destinations.end() ? *named : destinations.front()).info,
                              settings);
}

bool TakePlotterPrinter(CAppPrinter& printer, const CPrintQueueInfo& destination, COutputSettings& settings) {
    // Cleared before the lookup, so that a failed one leaves no stale names behind.
    ClearPrinterNames(settings);
    // The file destination is the program's own; the spooler does not know it.
    const std::optional<CPrintQueueInfo> info =
        IsFilePort(destination.m_strPort) ? destination : printer.GetPrinterInfo(destination.m_strName);
    if (!info)
        return false;
    settings.m_strPrinter = info->m_strName;
    settings.m_strPort = info->m_strPort;
    settings.m_strDriver = info->m_strMakeAndModel;
    return true;
}
