/*
 * Carries paper and orientation both ways between the settings record and the CDevMode block of a
 * printer choice. A read fills the record and leaves in m_fDevFields which fields it found; a
 * later paper write decides by those bits whether to send width and length, so the read has to
 * come first. Writes change a copy, which replaces the block only after the printer service has
 * merged it. The search for a fitting paper changes the record alone and leaves the block to a
 * separate apply.
 */
#include "output/PrintPageBlocks.h"

#include "output/OutputSettings.h"
#include "output/PrinterBlocks.h"
#include "platform/PrinterService.h"

namespace {

// Half a millimetre that a paper may be short of the size it is to hold.
constexpr int32_t kPaperSlack = 5;

} // namespace

bool CPrintPageBlocks::ReadDevMode(const std::optional<CDevMode>& devMode, COutputSettings& settings) {
    // Cleared before the check, so that a missing block leaves no bits from an earlier read.
    m_fDevFields = 0;
    if (!devMode)
        return false;
    if (devMode->IsMarked(CDevMode::kPaperSize)) {
        settings.m_nPrintPaperIndex = devMode->m_nPaperSize;
        m_fDevFields |= CDevMode::kPaperSize;
    }
    if (devMode->IsMarked(CDevMode::kPaperWidth)) {
        settings.m_nPrintPaperWidth = devMode->m_nPaperWidth;
        // A width of 0 still reaches the record but sets no bit, so it does not by itself make
        // ApplyPaper write sizes.
        if (devMode->m_nPaperWidth != 0)
            m_fDevFields |= CDevMode::kPaperWidth;
    }
    if (devMode->IsMarked(CDevMode::kPaperLength)) {
        settings.m_nPrintPaperHeight = devMode->m_nPaperLength;
        if (devMode->m_nPaperLength != 0)
            m_fDevFields |= CDevMode::kPaperLength;
    }
    if (devMode->IsMarked(CDevMode::kOrientation)) {
        settings.m_nPrintOrientation = devMode->m_nOrientation;
        m_fDevFields |= CDevMode::kOrientation;
    }
    return true;
}

bool CPrintPageBlocks::Merge(PrinterSelection& choice, const CDevMode& changed) {
    std::optional<CDevMode> merged = m_service.MergeDevMode(choice.strDevice, changed);
    if (!merged)
        return false;
    choice.devMode = std::move(merged);
    return true;
}

bool CPrintPageBlocks::ApplyPaper(PrinterSelection& choice, int32_t nCode, int32_t nWidth, int32_t nLength) {
    if (!choice.devMode)
        return false;
    CDevMode changed = *choice.devMode;
    changed.m_nPaperSize = nCode;
    if ((m_fDevFields & (CDevMode::kPaperWidth | CDevMode::kPaperLength)) != 0 || changed.HasUserPaper()) {
        changed.m_nPaperWidth = nWidth;
        changed.m_nPaperLength = nLength;
        changed.m_dwFields |= CDevMode::kPaperWidth | CDevMode::kPaperLength;
    }
    return Merge(choice, changed);
}

bool CPrintPageBlocks::ApplyOrientation(PrinterSelection& choice, int32_t nOrientation) {
    if (!choice.devMode)
        return false;
    CDevMode changed = *choice.devMode;
    changed.m_nOrientation = nOrientation;
    return Merge(choice, changed);
}

bool CPrintPageBlocks::ApplySettingsToPrinter(COutputSettings& settings, PrinterSelection& choice) {
    // The steps stop at the first failure; a paper already merged stays in the choice when the
    // orientation is refused.
    return ApplyPaper(choice, settings.m_nPrintPaperIndex, settings.m_nPrintPaperWidth,
                      settings.m_nPrintPaperHeight) &&
           ApplyOrientation(choice, settings.m_nPrintOrientation) && ReadDevMode(choice.devMode, settings);
}

int CPrintPageBlocks::RebuildPaperList(const PrinterSelection& choice) {
    // EnumPaperSizes leaves the list alone when it fails, so the old papers must go first.
    m_papers.clear();
    return EnumPaperSizes(m_service, &m_papers, choice);
}

void CPrintPageBlocks::SelectFittingPaper(COutputSettings& settings, const PrinterSelection& choice) {
    RebuildPaperList(choice);
    const PrinterPaper* pFitting = nullptr;
    for (const PrinterPaper& paper : m_papers) {
        // With 2100 wanted, a paper 2095 wide still passes and one of 2094 is skipped.
        if (paper.nWidth + kPaperSlack < settings.m_nPrintPaperWidth ||
            paper.nLength + kPaperSlack < settings.m_nPrintPaperHeight)
            continue;
        // Both sides must be smaller, so a narrower but longer paper does not displace the one
        // found.
        if (!pFitting || (paper.nWidth < pFitting->nWidth && paper.nLength < pFitting->nLength))
            pFitting = &paper;
    }
    if (!pFitting) {
        settings.m_nPrintPaperIndex = 0;
        return;
    }
    settings.m_nPrintPaperIndex = pFitting->nCode;
    settings.m_nPrintPaperWidth = pFitting->nWidth;
    settings.m_nPrintPaperHeight = pFitting->nLength;
}
