#pragma once
// Lays out the output settings record: the scaled document on the medium with its offset and weed
// border, the plotter tiles, the printer pages and the cutting layout. The job loop, the printing
// and the preview read the results from the record.

#include "common/RectD.h"

#include <vector>

class COutputSettings;

enum class LayoutResult {
    ok,
    insufficientMemory,        // the caller shows message 1653
    printRotationNotSupported, // a print rotation other than 0 or 180 outside printing
    invalidPrinterCaps,        // a printer resolution or printable size that is not positive
};

// Runs the common, the print and the cutting stage, stopping at the first that fails; fields
// written before a failure keep their new values. bPrinting is set by the print command while it
// prints: the print rotation and mirror are then applied by the printing itself.
LayoutResult ComputeLayout(COutputSettings& settings, bool bPrinting);

// Empties the array and appends nColumns x nRows rectangles of w x h, top row first, left to right;
// the first row's top is y0 + rows x h + (rows - 1) x gapY. Fails, leaving the array empty, when
// the count is beyond what a layout may hold.
bool FillPlacements(std::vector<CRectD>& placements, double w, double h, double x0, double y0, int nColumns,
                    int nRows, double dGapX, double dGapY);
