/*
 * Builds and edits settings blocks starting from the printer's own default block, and lists the
 * papers of a chosen printer. A caller's block is used whole only when its layout matches that
 * default; otherwise it is taken over field by field or left aside. Failures come back as an empty
 * optional or a count of 0.
 */
#include "output/PrinterBlocks.h"

#include "common/TextCut.h"
#include "platform/PrinterService.h"

std::optional<CDevMode> CreateDevMode(CPrinterService& service, const std::string& strPrinter,
                                      const CDevMode* pBase) {
    std::optional<CDevMode> devMode = service.GetDefaultDevMode(strPrinter);
    if (!devMode || !pBase)
        return devMode;
    if (pBase->HasLayoutOf(*devMode))
        return *pBase;
    devMode->m_nOrientation = pBase->m_nOrientation;
    devMode->m_nPaperSize = pBase->m_nPaperSize;
    devMode->m_nPrintQuality = pBase->m_nPrintQuality;
    devMode->m_dwFields |= CDevMode::kOrientation | CDevMode::kPaperSize | CDevMode::kPrintQuality;
    // A paper of the base's own takes its measures along even when the fields are unmarked, and
    // the marks set here tell the driver to read them.
    if (pBase->IsMarked(CDevMode::kPaperLength) || pBase->HasUserPaper()) {
        devMode->m_nPaperLength = pBase->m_nPaperLength;
        devMode->m_dwFields |= CDevMode::kPaperLength;
    }
    if (pBase->IsMarked(CDevMode::kPaperWidth) || pBase->HasUserPaper()) {
        devMode->m_nPaperWidth = pBase->m_nPaperWidth;
        devMode->m_dwFields |= CDevMode::kPaperWidth;
    }
    return service.MergeDevMode(strPrinter, *devMode);
}

CDevNames CreateDevNames(const std::string& strDriver, const std::string& strDevice,
                         const std::string& strPort) {
    return {strDriver, strDevice, strPort, false};
}

std::optional<CDevMode> PromptDevMode(CPrinterService& service, const std::string& strPrinter,
                                      const CDevMode* pDevMode) {
    std::optional<CDevMode> devMode = service.GetDefaultDevMode(strPrinter);
    if (!devMode)
        return std::nullopt;
    if (pDevMode && pDevMode->HasLayoutOf(*devMode))
        devMode = *pDevMode;
    // EditDevMode gets devMode itself to change, so this copy is what a cancel returns.
    const CDevMode input = *devMode;
    switch (service.EditDevMode(strPrinter, *devMode)) {
    case CPrinterService::EditResult::accepted:
        return devMode;
    case CPrinterService::EditResult::cancelled:
        return input;
    case CPrinterService::EditResult::failed:
        break;
    }
    return std::nullopt;
}

int EnumPaperSizes(CPrinterService& service, std::vector<PrinterPaper>* pList,
                   const PrinterSelection& choice) {
    if (choice.strDevice.empty() || choice.strDriver.empty() || choice.strPort.empty())
        return 0;
    std::optional<std::vector<PrinterPaper>> papers = service.GetPapers(choice.strDevice);
    if (!papers)
        return 0;
    // Cut before the list is filled, so the caller gets the short names; the count comes back with
    // or without a list.
    for (PrinterPaper& paper : *papers)
        paper.strName = CutToCharacters(paper.strName, kPaperNameChars);
    if (pList)
        *pList = *papers;
    return static_cast<int>(papers->size());
}
