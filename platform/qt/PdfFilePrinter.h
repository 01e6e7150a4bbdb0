#pragma once
// The printer of the program's own that every machine has, with or without a system printer: Qt's
// PDF output, which asks for the file's name when a job starts. It is listed before the system's
// queues.

#include "platform/DevMode.h"
#include "platform/PrintQueueInfo.h"
#include "platform/PrinterDC.h"
#include "platform/PrinterPaper.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

inline constexpr std::string_view kPdfFilePrinter = "PDF file";

class CPdfFilePrinter {
public:
    static bool Is(std::string_view name) { return name == kPdfFilePrinter; }
    static CPrintQueueInfo Info();
    // The locale's paper, upright, one copy.
    static CDevMode DefaultDevMode();
    static std::vector<PrinterPaper> Papers();
    // A PDF printer with the block applied (none: the default block).
    static std::unique_ptr<QPrinter> MakePrinter(const CDevMode* pDevMode);
    // Its device context; the document's start asks where the file goes, and a refused answer
    // fails the start.
    static std::unique_ptr<CPrinterDC> CreateDC(const CDevMode* pDevMode);
};
