/*
 * Builds a settings block by starting from the printer's defaults and copying over the marked
 * values that pass their checks. A refused value needs no handling, because the default is already
 * in place.
 */
#include "platform/FitDevMode.h"

#include <algorithm>

namespace {

// Code, width and length change together or not at all, so a refused paper leaves the printer's
// complete default paper.
void TakePaper(CDevMode& fitted, const CDevMode& devMode, const std::vector<PrinterPaper>& papers) {
    if (!devMode.IsMarked(CDevMode::kPaperSize))
        return;
    const auto it = std::find_if(papers.begin(), papers.end(), [&](const PrinterPaper& paper) {
        return paper.nCode == devMode.m_nPaperSize;
    });
    if (!devMode.HasUserPaper() && it != papers.end()) {
        fitted.m_nPaperSize = it->nCode;
        // The list's size wins over any width and length in the given block.
        fitted.m_nPaperWidth = it->nWidth;
        fitted.m_nPaperLength = it->nLength;
    } else if (devMode.HasUserPaper() && devMode.IsMarked(CDevMode::kPaperWidth | CDevMode::kPaperLength) &&
               devMode.m_nPaperWidth > 0 && devMode.m_nPaperLength > 0) {
        fitted.m_nPaperSize = CDevMode::kUserPaper;
        fitted.m_nPaperWidth = devMode.m_nPaperWidth;
        fitted.m_nPaperLength = devMode.m_nPaperLength;
    }
}

} // namespace

CDevMode FitDevMode(const CDevMode& devMode, const CDevMode& printerDefault,
                    const std::vector<PrinterPaper>& papers) {
    CDevMode fitted = printerDefault;
    // Marks are merged even for refused values: such a field stays marked but holds the printer's
    // value.
    fitted.m_dwFields |= devMode.m_dwFields;
    if (devMode.IsMarked(CDevMode::kOrientation) &&
        (devMode.m_nOrientation == CDevMode::kPortrait || devMode.m_nOrientation == CDevMode::kLandscape))
        fitted.m_nOrientation = devMode.m_nOrientation;
    TakePaper(fitted, devMode, papers);
    // A marked count of 0 or -3 becomes 1; an unmarked one leaves the printer's count.
    if (devMode.IsMarked(CDevMode::kCopies))
        fitted.m_nCopies = std::max(devMode.m_nCopies, 1);
    if (devMode.IsMarked(CDevMode::kPrintQuality) && devMode.m_nPrintQuality > 0)
        fitted.m_nPrintQuality = devMode.m_nPrintQuality;
    return fitted;
}
