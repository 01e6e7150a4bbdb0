// What the editing view paints round the design to show the sheet it is cut from and printed on:
// the carrier sheet's loading mark, the plotter's valid cut area and the printer's pages.
#include "common/SettingsContext.h"
#include "document/KELMORNDoc.h"
#include "output/MediaDirectionMark.h"
#include "output/RegMarkPainter.h"
#include "view/CutArea.h"
#include "view/KELMORNView.h"
#include "view/PreviewSheet.h"
#include "view/PrinterPages.h"

namespace {

// Each painter takes the page's rectangle in device units and the scale, adds the current output
// settings, and passes both to a drawing function that knows nothing of the view. The cut area and
// the print area have a view switch each, while the carrier mark depends on the settings and the
// plotter model. None of them changes the view or the document.
constexpr uint32_t kPrinterPageColor = 0x808080;

} // namespace

void CKELMORNView::DrawCarrierMark(CDeviceContext& dc, const CDeviceRect& rcPage, double dScale) const {
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    const int nModel = GetSettingsContext().m_nPlotterModel;
    if (output.m_bCarrierSheet && ShowsMediaDirectionMark(nModel))
        DrawMediaDirectionMark(dc, rcPage.left, rcPage.top, rcPage.right, rcPage.bottom,
                               output.m_bLandscape != 0, dScale, nModel, m_doc.m_bShowMesh);
}

void CKELMORNView::DrawPageCutArea(CDeviceContext& dc, const CDeviceRect& rcPage, const CDeviceRect& rcMarks,
                                   double dScale) const {
    if (!m_bShowCutArea)
        return;
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    CCutAreaInputs in;
    // The sheet is given by size alone and its position goes into m_offset: a page from 40 to 240
    // across has a width of 200 and an offset of 40.
    in.m_sheet = MakeSizeRect(rcPage.right - rcPage.left, rcPage.bottom - rcPage.top);
    in.m_bMarksInUse = m_doc.m_jobSettings.m_regMarks.m_bUseRegMarks != 0;
    // With registration marks in use the area is the marks' rectangle; otherwise it is the
    // document's size at the current scale.
    in.m_area =
        in.m_bMarksInUse ? rcMarks : GetScaledPageRect(output.m_dDocWidth, output.m_dDocHeight, dScale, 0);
    in.m_offset = {rcPage.left, rcPage.top};
    in.m_bLandscape = output.m_bLandscape != 0;
    in.m_bCarrier = output.m_bCarrierSheet != 0;
    in.m_dZoom = dScale;
    in.m_nModel = GetSettingsContext().m_nPlotterModel;
    DrawCutArea(dc, in);
}

void CKELMORNView::DrawPrintArea(CDeviceContext& dc, const CDeviceRect& rcPage, double dScale) const {
    if (!m_bShowPrintArea)
        return;
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    const CDeviceSize client = GetClientSize();
    // The pages start at the page's top left corner, and the client rectangle is passed along in
    // the same device units.
    DrawPrinterPages(dc, output.m_dDocWidth, output.m_dDocHeight, dScale, {rcPage.left, rcPage.top},
                     {0, 0, client.cx, client.cy}, output.m_printerCaps, kPrinterPageColor, 0, false);
}
