#pragma once
// Settings blocks on Qt's printer: a block applied to a printer, read back from it after its
// settings sheet, and the papers as Qt names them.

#include "platform/DevMode.h"
#include "platform/PrinterPaper.h"

class QPageSize;
class QPrinter;

void ApplyDevMode(QPrinter& printer, const CDevMode& devMode);
// The base block with the printer's paper, orientation and copies, all marked.
CDevMode ReadDevMode(const QPrinter& printer, const CDevMode& base);
PrinterPaper ToPrinterPaper(const QPageSize& pageSize);
