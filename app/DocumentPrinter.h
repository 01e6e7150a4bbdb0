#pragma once
// The printer side of a design document's output settings, on the application's printer: the
// printer paper that holds the document's paper, the document's paper and orientation made the
// printer's own, and the queue of the plotter that cuts the document.

class CAppPrinter;
class COutputSettings;
struct CPrintQueueInfo;

// The first two work on a choice made from the application's printer. When that printer is no
// longer installed a printer is set up first, and bPrinterReady takes the set-up's result.

// Of the printer's papers that hold the record's printer paper size (0.1 mm, half a millimetre to
// spare), the first one, or a later one smaller both ways, becomes the record's printer paper;
// paper code 0 when none holds it. The application's printer is not changed.
void SelectFittingPrinterPaper(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady);
// The record's printer paper and orientation go into the application's printer, what the printer
// took of them comes back into the record, and so do the printer's capabilities (the default
// block when they cannot be read).
void ApplyPrinterSettings(CAppPrinter& printer, COutputSettings& settings, bool& bPrinterReady);
// A record without a driver first takes the application's printer names. Then the record names
// the model's plotter queue, preferring the one it named; true when there is one, else its
// printer names are left empty.
bool FindPlotterPrinter(CAppPrinter& printer, COutputSettings& settings, int nModel);

// A cutter's queue whose driver is the model's.
bool IsPlotterPrinterOf(const CPrintQueueInfo& queue, int nModel);
