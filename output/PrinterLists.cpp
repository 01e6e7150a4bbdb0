/*
 * Filters one listing of queues into printers and cutting destinations and labels the entries,
 * keeping the queues' order. Both lists go by IsCutterQueue, so no queue stands in both. The
 * plotter list also asks for the model's driver name, which comes from the string table.
 */
#include "output/PrinterLists.h"

#include "common/StringTable.h"
#include "output/CutterQueue.h"
#include "output/PlotterModels.h"
#include "platform/PrintSpooler.h"

namespace {

CPrinterListEntry Entry(const CPrintQueueInfo& info, const std::string& strShownName) {
    return {info, strShownName + " on " + info.m_strPort};
}

// The driver name that the model's plotter destinations go by; empty for a model without one.
std::string GetPlotterDriverName(int nModel) {
    const bool bHasDriver =
        nModel == 1 || nModel == 2 || IsSmallCutterModel(nModel) || Is500SeriesModel(nModel);
    const int nDriverId = GetModelDriverNameId(nModel);
    // A negative id is caught before the cast, which would turn it into a huge string number.
    return bHasDriver && nDriverId >= 0 ? LoadString(static_cast<uint32_t>(nDriverId)) : std::string();
}

} // namespace

std::vector<CPrinterListEntry> ListPrintPrinters(const std::vector<CPrintQueueInfo>& queues) {
    std::vector<CPrinterListEntry> entries;
    for (const CPrintQueueInfo& queue : queues)
        if (!IsCutterQueue(queue))
            entries.push_back(Entry(queue, queue.m_strName));
    return entries;
}

std::vector<CPrinterListEntry> ListPlotterPrinters(const std::vector<CPrintQueueInfo>& queues, int nModel) {
    std::vector<CPrinterListEntry> entries;
    const std::string strDriver = GetPlotterDriverName(nModel);
    // Leaves before the file destination is added, so a model without a driver gets no entry at
    // all.
    if (strDriver.empty())
        return entries;
    for (const CPrintQueueInfo& queue : queues)
        if (IsPlotterPrinterOf(queue, nModel))
            entries.push_back(Entry(queue, queue.m_strName));
    const std::string strFilePort(kFilePort);
    entries.push_back(Entry({strFilePort, strFilePort, strDriver, strDriver}, strDriver));
    return entries;
}

bool IsPlotterPrinterOf(const CPrintQueueInfo& queue, int nModel) {
    return IsCutterQueue(queue) && queue.HasDriver(GetPlotterDriverName(nModel));
}
