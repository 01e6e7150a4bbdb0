#pragma once
// The printer side of a design document's output settings, on the application's printer: the
// printer paper that holds the document's paper, the document's paper and orientation made the
// printer's own, and the destination of the plotter that cuts the document.

class CAppPrinter;
class COutputSettings;
struct CPrintQueueInfo;
struct PrinterSelection;

// The first two work on a choice made from the application's printer. When that printer is no
// longer installed a printer is set up first, and bPrinterReady takes the set-up's result.

// The record's printer paper becomes the printer's paper that holds it (CPrintPageBlocks::
// SelectFittingPaper). The application's printer is not changed.
void SelectFittingPrinterPaper(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady);
// The record's printer paper and orientation go into the application's printer, what the printer
// took of them comes back into the record, and so do the printer's capabilities (the default
// block when they cannot be read).
void ApplyPrinterSettings(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady);
// A record without a driver first takes the application's printer names. Then the record names
// the model's plotter destination, preferring the one it named, else the first; true when there
// is one, else its printer names are left empty.
bool FindPlotterPrinter(CAppPrinter& printer, COutputSettings& settings, int nModel);
// The record's printer, driver and port become the destination's as the spooler has it now; false
// when it has no such queue any more, and the names are then empty.
bool TakePlotterPrinter(CAppPrinter& printer, const CPrintQueueInfo& destination, COutputSettings& settings);

// A choice of the application's printer, set up first as above when it is no longer installed.
PrinterSelection StartPrinterSelection(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady);
