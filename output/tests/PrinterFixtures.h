#pragma once
// Printers of the fake service as the printing tests use them: an office printer, a photo printer
// and cutting plotters of the small-cutter models.

#include "common/StringTable.h"
#include "output/PlotterModels.h"
#include "platform/FakePrinterService.h"

#include <memory>

inline CFakePrinter OfficePrinter(const std::string& strName = "office") {
    CFakePrinter printer;
    printer.m_info = {strName, "socket://10.0.0.5", "Office Printer", "Office Laser 4000"};
    printer.m_defaultDevMode.m_dwFields = CDevMode::kOrientation | CDevMode::kPaperSize |
                                          CDevMode::kPaperWidth | CDevMode::kPaperLength | CDevMode::kCopies;
    printer.m_defaultDevMode.m_nPaperSize = 9;
    printer.m_defaultDevMode.m_nPaperWidth = 2100;
    printer.m_defaultDevMode.m_nPaperLength = 2970;
    printer.m_defaultDevMode.m_nPrintQuality = 600;
    printer.m_papers = {{9, "A4", 2100, 2970}, {8, "A3", 2970, 4200}, {1, "Letter", 2159, 2794}};
    printer.m_metrics = {600, 600, 100, 120, 4760, 6776, 4960, 7016};
    return printer;
}

// A queue whose info text is the driver name of the model, in other letter case.
inline CFakePrinter CutterPrinter(const std::string& strName, int nModel) {
    CFakePrinter printer;
    std::string strDriver = LoadString(GetModelDriverNameId(nModel));
    for (char& c : strDriver)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    printer.m_info = {strName, "socket://10.0.0.9", strDriver, "Local Raw Printer"};
    return printer;
}

// The office printer "office", the default, beside the cutter "cutter" of the model: a design can
// be printed and cut.
inline std::unique_ptr<CFakePrinterService> OfficeAndCutter(int nModel) {
    auto pService = std::make_unique<CFakePrinterService>();
    pService->AddPrinter(OfficePrinter("office"));
    pService->AddPrinter(CutterPrinter("cutter", nModel));
    pService->SetDefaultPrinter("office");
    return pService;
}
