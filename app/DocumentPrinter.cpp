/*
 * Matches a document's output settings with the printers the spooler knows. The paper functions
 * start from a copy of the application printer's choice, change or search that copy, and write
 * results into the settings record; ApplyPrinterSettings also installs the changed copy. The
 * plotter search goes through the queues instead and fills in the record's printer names.
 */
#include "app/DocumentPrinter.h"

#include "common/StringTable.h"
#include "output/AppPrinter.h"
#include "output/CutterQueue.h"
#include "output/OutputSettings.h"
#include "output/PlotterModels.h"
#include "output/PrinterBlocks.h"

#include <algorithm>
#include <vector>

namespace {

// Half a millimetre that a paper may be short of the size it is to hold.
constexpr int32_t kPaperSlack = 5;

bool IsInstalled(CAppPrinter& printer, const std::string& strDevice) {
    const std::vector<CPrintQueueInfo> printers = printer.GetService().EnumPrinters();
    // Each printer's information is a round trip to the spooler: only the named one is asked.
    return std::any_of(printers.begin(), printers.end(), [&](const CPrintQueueInfo& entry) {
        return entry.m_strName == strDevice && printer.GetPrinterStatusInfo(entry.m_strName, nullptr);
    });
}

// The ready flag changes only when a set-up runs; with the printer still installed it keeps the
// caller's value.
PrinterSelection StartSelection(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady) {
    std::string strDevice;
    printer.GetPrinterNames(nullptr, &strDevice, nullptr);
    if (!IsInstalled(printer, strDevice))
        bPrinterReady = printer.SetupPrinter(&settings.m_printerCaps, settings.m_bLandscape != 0);
    // The names are read after the set-up, which may have chosen another printer.
    PrinterSelection selection;
    printer.GetPrinterNames(&selection.strDriver, &selection.strDevice, &selection.strPort);
    selection.devMode = printer.GetDevMode();
    selection.devNames = printer.GetDevNames();
    return selection;
}

// The block as the printer's driver makes it fit; the block stays as it was when that fails.
bool MergeInto(CPrinterService& service, const std::string& strPrinter, std::optional<CDevMode>& devMode,
               const CDevMode& changed) {
    std::optional<CDevMode> merged = service.MergeDevMode(strPrinter, changed);
    if (!merged)
        return false;
    devMode = std::move(merged);
    return true;
}

// A size of the block's own goes with its width and length, which are then marked.
bool ApplyPaper(CPrinterService& service, PrinterSelection& selection, int32_t nCode, int32_t nWidth,
                int32_t nLength) {
    if (!selection.devMode)
        return false;
    // The change is made on a copy, so a failed merge leaves the selection untouched.
    CDevMode changed = *selection.devMode;
    changed.m_nPaperSize = nCode;
    // Asked after the new code is set, as the answer must concern that code. For other codes the
    // width and length passed in are not used.
    if (changed.HasUserPaper()) {
        changed.m_nPaperWidth = nWidth;
        changed.m_nPaperLength = nLength;
        changed.m_dwFields |= CDevMode::kPaperWidth | CDevMode::kPaperLength;
    }
    return MergeInto(service, selection.strDevice, selection.devMode, changed);
}

bool ApplyOrientation(CPrinterService& service, PrinterSelection& selection, int32_t nOrientation) {
    if (!selection.devMode)
        return false;
    // Starts from the block that ApplyPaper has already merged, so the new paper is carried along.
    CDevMode changed = *selection.devMode;
    changed.m_nOrientation = nOrientation;
    return MergeInto(service, selection.strDevice, selection.devMode, changed);
}

// The marked fields of the block into the record.
bool ReadDevMode(const std::optional<CDevMode>& devMode, COutputSettings& settings) {
    // Fields that are not marked leave the record's values as they were.
    if (!devMode)
        return false;
    if (devMode->IsMarked(CDevMode::kPaperSize))
        settings.m_nPrintPaperIndex = devMode->m_nPaperSize;
    if (devMode->IsMarked(CDevMode::kPaperWidth))
        settings.m_nPrintPaperWidth = devMode->m_nPaperWidth;
    if (devMode->IsMarked(CDevMode::kPaperLength))
        settings.m_nPrintPaperHeight = devMode->m_nPaperLength;
    if (devMode->IsMarked(CDevMode::kOrientation))
        settings.m_nPrintOrientation = devMode->m_nOrientation;
    return true;
}

} // namespace

void SelectFittingPrinterPaper(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady) {
    const PrinterSelection selection = StartSelection(printer, settings, bPrinterReady);
    std::vector<PrinterPaper> papers;
    EnumPaperSizes(printer.GetService(), &papers, selection);
    const PrinterPaper* pFitting = nullptr;
    for (const PrinterPaper& paper : papers) {
        // For a wanted width of 2100, a paper of 2096 passes (2101) and one of 2094 does not
        // (2099).
        if (paper.nWidth + kPaperSlack < settings.m_nPrintPaperWidth ||
            paper.nLength + kPaperSlack < settings.m_nPrintPaperHeight)
            continue;
        // Both sides must be smaller: after 2970 x 4200, a paper of 2100 x 4200 does not replace
        // it, but 2100 x 2970 does.
        if (!pFitting || (paper.nWidth < pFitting->nWidth && paper.nLength < pFitting->nLength))
            pFitting = &paper;
    }
    // The wanted width and height stay in the record; just the code is reset.
    if (!pFitting) {
        settings.m_nPrintPaperIndex = 0;
        return;
    }
    // The record takes the paper's own size too, so a later call searches with that size, not the
    // one first wanted.
    settings.m_nPrintPaperIndex = pFitting->nCode;
    settings.m_nPrintPaperWidth = pFitting->nWidth;
    settings.m_nPrintPaperHeight = pFitting->nLength;
}

void ApplyPrinterSettings(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady) {
    PrinterSelection selection = StartSelection(printer, settings, bPrinterReady);
    CPrinterService& service = printer.GetService();
    // The steps stop at the first failure, and then neither the record's paper fields nor the
    // installed printer change. ReadDevMode must come before the block is moved away.
    if (ApplyPaper(service, selection, settings.m_nPrintPaperIndex, settings.m_nPrintPaperWidth,
                   settings.m_nPrintPaperHeight) &&
        ApplyOrientation(service, selection, settings.m_nPrintOrientation) &&
        ReadDevMode(selection.devMode, settings))
        printer.Install(std::move(selection.devMode), std::move(selection.devNames));
    // Read after the installation, so that the capabilities belong to the new paper and
    // orientation. This runs even when nothing was installed.
    if (!printer.GetPrinterCaps(&settings.m_printerCaps))
        printer.GetDefaultCaps(&settings.m_printerCaps, settings.m_bLandscape != 0);
}

bool FindPlotterPrinter(CAppPrinter& printer, COutputSettings& settings, int nModel) {
    // An empty driver name means that the printer name is replaced as well, and the application's
    // printer becomes the preferred one below.
    if (settings.m_strDriver.empty())
        printer.GetPrinterNames(&settings.m_strDriver, &settings.m_strPrinter, &settings.m_strPort);
    std::optional<std::string> taken;
    for (const CPrintQueueInfo& entry : printer.GetService().EnumPrinters()) {
        if (!IsPlotterPrinterOf(entry, nModel) || !printer.GetPrinterStatusInfo(entry.m_strName, nullptr))
            continue;
        // The first matching queue is kept as a fallback, and a later one replaces it only if it
        // is the one the record names. With queues A, B, C and B in the record, A is taken, then
        // B, and the search ends.
        if (!taken || entry.m_strName == settings.m_strPrinter)
            taken = entry.m_strName;
        if (*taken == settings.m_strPrinter)
            break;
    }
    // Cleared after the loop, which still compares with the old name, and before the lookup, so
    // that a failure leaves the names empty.
    settings.m_strPrinter.clear();
    settings.m_strDriver.clear();
    settings.m_strPort.clear();
    const std::optional<CPrintQueueInfo> info = taken ? printer.GetPrinterInfo(*taken) : std::nullopt;
    // Also reached when a queue was found but its information could not be read.
    if (!info)
        return false;
    settings.m_strPrinter = info->m_strName;
    settings.m_strPort = info->m_strPort;
    settings.m_strDriver = info->m_strMakeAndModel;
    return true;
}

bool IsPlotterPrinterOf(const CPrintQueueInfo& queue, int nModel) {
    const int nDriverId = GetModelDriverNameId(nModel);
    // A negative id means that the model has no driver name; it must be ruled out before the cast
    // to unsigned.
    return nDriverId >= 0 && IsCutterQueue(queue) &&
           queue.HasDriver(LoadString(static_cast<uint32_t>(nDriverId)));
}
