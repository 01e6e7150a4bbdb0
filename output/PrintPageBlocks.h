#pragma once
// The print settings page's work on a printer choice's settings block and the printer's papers,
// which the page and the document's printer runners share. m_fDevFields keeps the CDevMode field
// bits that the last read found (width and length only when not 0); the writes go by them.

#include "output/PrinterSelection.h"
#include "platform/PrinterPaper.h"

#include <cstdint>
#include <optional>
#include <vector>

class COutputSettings;
class CPrinterService;

class CPrintPageBlocks {
public:
    explicit CPrintPageBlocks(CPrinterService& service) : m_service(service) {}

    // The block's marked paper and orientation fields into the record; false without a block.
    bool ReadDevMode(const std::optional<CDevMode>& devMode, COutputSettings& settings);
    // The paper code, and the width and length when the last read had them or the code is a size
    // of the block's own, written into the choice's block as its driver takes them. A block the
    // driver refuses stays as it was.
    bool ApplyPaper(PrinterSelection& choice, int32_t nCode, int32_t nWidth, int32_t nLength);
    bool ApplyOrientation(PrinterSelection& choice, int32_t nOrientation);
    // The record's printer paper and orientation into the block, and what the block took back.
    bool ApplySettingsToPrinter(COutputSettings& settings, PrinterSelection& choice);
    // Of the printer's papers that hold the record's printer paper (half a millimetre to spare),
    // the first one, or a later one smaller both ways, becomes the record's; code 0 when none does.
    void SelectFittingPaper(COutputSettings& settings, const PrinterSelection& choice);

    // The choice's papers afresh; the count.
    int RebuildPaperList(const PrinterSelection& choice);
    const std::vector<PrinterPaper>& GetPapers() const { return m_papers; }

    uint32_t m_fDevFields = 0;

private:
    // The changed block as the printer's driver makes it fit it, in place of the choice's.
    bool Merge(PrinterSelection& choice, const CDevMode& changed);

    CPrinterService& m_service;
    std::vector<PrinterPaper> m_papers;
};
