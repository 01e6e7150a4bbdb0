// The Document Settings runner: the dialog's values from the document (or the main frame's
// defaults for a new one), and its answer back into the paper, the marks and the printer paper.

#include "common/SettingsContext.h"
#include "document/DocSettingValues.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "output/GridSpacing.h"
#include "output/RegMarkLayout.h"
#include "output/TileSize.h"

#include <optional>

namespace {

constexpr uint32_t kIdsMarksDoNotFit = 1682;

// The carrier sheet that the model decides on whatever the option says; nothing for the others.
std::optional<int32_t> ForcedCarrierSheet(int nModel) {
    switch (nModel) {
    case 103:
    case 104:
    case 204:
        return 1;
    case 101:
    case 102:
    case 105:
    case 106:
    case 202:
    case 205:
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace

bool CKELMORNDoc::RunDocumentSettings(bool bNewDocument) {
    COutputSettings& output = m_jobSettings.m_output;
    CRegMarkSettings& marks = m_jobSettings.m_regMarks;
    CNewDocumentDefaults defaults = m_host.GetNewDocumentDefaults();

    CDocSettingValues values;
    values.paper = output.m_paper;
    values.bUseRegMarks = marks.m_bUseRegMarks;
    values.bMarginExpansion = marks.m_bMarginExpansion;
    values.bCarrierSheet = output.m_bCarrierSheet;
    values.bLandscape = output.m_bLandscape;
    values.userSizes = defaults.userSizes;
    values.nUnit = m_host.GetUnit();
    values.nModel = GetSettingsContext().m_nPlotterModel;
    values.bNewDocument = bNewDocument;
    values.bQuiet = m_host.IsQuietNewDocument();
    if (bNewDocument) {
        values.nPaperId = kFirstPaperNameId + defaults.nPaperIndex;
        values.bUseRegMarks = defaults.bUseRegMarks;
        values.bCarrierSheet = defaults.bCarrierSheet;
        values.bMarginExpansion = defaults.bMarginExpansion;
        values.bLandscape = defaults.bLandscape;
        if (const std::optional<int32_t> forced = ForcedCarrierSheet(values.nModel))
            values.bCarrierSheet = output.m_bCarrierSheet = *forced;
    }
    if (!m_host.RunDocumentSettings(values))
        return false;

    output.m_paper = values.paper;
    marks.m_bUseRegMarks = values.bUseRegMarks;
    marks.m_bMarginExpansion = values.bMarginExpansion;
    output.m_bCarrierSheet = values.bCarrierSheet;
    if (bNewDocument) {
        defaults.nPaperIndex = values.nPaperId - kFirstPaperNameId;
        defaults.bUseRegMarks = values.bUseRegMarks;
        defaults.bCarrierSheet = values.bCarrierSheet;
        defaults.bMarginExpansion = values.bMarginExpansion;
        defaults.bLandscape = values.bLandscape;
        SetDefaultSpacing(m_jobSettings.m_grid, values.nUnit);
    }

    // Laid-out marks and the tile turn with the page before the layout, so that marks laid out
    // now are laid out for the new orientation and stay so.
    const bool bLandscape = values.bLandscape != 0;
    if (bLandscape != (output.m_bLandscape != 0)) {
        marks.SwapAxes();
        SwapTileSize(output);
    }
    output.m_bLandscape = values.bLandscape;

    RegMarkLayoutContext context;
    context.nUnit = values.nUnit;
    context.nPaperWidth = output.m_paper.m_nWidth;
    context.nPaperHeight = output.m_paper.m_nHeight;
    context.bLandscape = bLandscape;
    context.bCarrierSheet = output.m_bCarrierSheet != 0;
    SetDefaultLayout(marks, context);
    const int32_t bUseRegMarks = marks.m_bUseRegMarks;
    const bool bReset = ResetIfTooSmall(marks);
    if (bReset && bUseRegMarks)
        ShowMessage(kIdsMarksDoNotFit);
    marks.m_bUseRegMarks = bReset ? 0 : bUseRegMarks;

    SelectFittingPrinterPaper(output.m_paper.m_nWidth / 10, output.m_paper.m_nHeight / 10);
    output.m_nPrintOrientation = bLandscape ? 2 : 1;

    defaults.userSizes = values.userSizes;
    m_host.SetNewDocumentDefaults(defaults);
    return true;
}
