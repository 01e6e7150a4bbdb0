#pragma once
// What a printer's driver does with a settings block it is given: it keeps what it can take and
// puts its own values in place of the rest.

#include "platform/DevMode.h"
#include "platform/PrinterPaper.h"

#include <vector>

// The block for the printer of printerDefault (its own settings) and papers. A marked field keeps
// its value when the printer can take it: an orientation, a paper the printer has (its size comes
// from the printer's list), a size of the block's own when it is positive, at least one copy, a
// positive resolution. Every other field gets the printer's own value.
CDevMode FitDevMode(const CDevMode& devMode, const CDevMode& printerDefault,
                    const std::vector<PrinterPaper>& papers);
