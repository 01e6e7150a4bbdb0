#pragma once
// The two printer lists of the output settings: the printers that print and the destinations that
// cut, both from one listing of the system's queues.

#include "platform/PrintQueueInfo.h"

#include <string>
#include <vector>

struct CPrinterListEntry {
    CPrintQueueInfo info;
    std::string strLabel; // "<name> on <port>"
};

// Every queue that drives no cutting plotter.
std::vector<CPrinterListEntry> ListPrintPrinters(const std::vector<CPrintQueueInfo>& queues);
// The model's plotter queues in their order, then the file destination as the printer "FILE:" with
// the model's driver, shown under the driver's name. Nothing for a model without a driver (0, 1001,
// 1002 and unknown ones).
std::vector<CPrinterListEntry> ListPlotterPrinters(const std::vector<CPrintQueueInfo>& queues, int nModel);

// A cutter's queue whose driver is the model's.
bool IsPlotterPrinterOf(const CPrintQueueInfo& queue, int nModel);
