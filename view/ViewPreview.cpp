/*
 * Shows the output of a job on one sheet, in the mode kept in the document: 0 print and cut, 1
 * print only, 2 cut only. OnInitialUpdate fills the two tile pages before FitSheet, because modes
 * 1 and 2 take the sheet's size from them. SetMode refits the view when the mode changes, and
 * OnDraw works out the geometry anew from the output settings at each paint, laying paper, design,
 * marks, tile frames and numbers over one another in that order. The print, plotter and close
 * commands leave a result in m_nResult and close the window.
 */
#include "view/ViewPreview.h"

#include "document/KELMORNDoc.h"
#include "model/DrawObject.h"
#include "output/CutPathFeeder.h"
#include "output/MediaDirectionMark.h"
#include "output/RegMarkPainter.h"
#include "platform/DeviceContext.h"
#include "platform/qt/CmdUI.h"
#include "view/CutArea.h"
#include "view/PageFrame.h"
#include "view/PreviewSheet.h"
#include "view/PrinterPages.h"
#include "view/TileNumbers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int32_t kTileColorIndex = 254;
constexpr int32_t kWeedColorIndex = 175;
constexpr uint32_t kBackgroundColor = 0xC0C0C0;
constexpr uint32_t kSheetColor = 0xFFFFFF;
constexpr uint32_t kPrinterPageColor = 0xC8C8C8;
constexpr int kPreviewShadowPixels = 10;

void FillTilePage(CDrawPage& page, double dWidth, double dHeight, const CLayerList& layers,
                  std::initializer_list<std::pair<const std::vector<CRectD>*, int32_t>> frames) {
    // The extent is set even when there are no frames, since FitSheet and OnDraw read the sheet's
    // size from it.
    page.m_ptExtMin = {0, 0};
    page.m_ptExtMax = {dWidth, dHeight};
    // The first list decides: when it is empty, the later ones are not added either. The caller
    // must pass at least one list.
    if (frames.begin()->first->empty())
        return;
    for (const auto& [pFrames, nColorIndex] : frames)
        AddRectObjects(page, *pFrames, nColorIndex);
    // Runs after all lists are added, so that every new object has its color index resolved
    // against the layers.
    for (const auto& pObject : page.m_objects)
        pObject->ResolveColor(layers);
}

// A rectangle of the sheet (millimetres, y up) in device pixels from the sheet's top-left corner.
// Its edges are rounded up: the objects' own conversion rounds down, and the two together stay
// within a pixel of where the plotter puts them.
CDeviceRect SheetRect(const CRectD& rect, double dHeight, double dScale, CDevicePoint ptOrigin) {
    const auto pixels = [dScale](double dMm) { return static_cast<int32_t>(std::ceil(dMm * dScale)); };
    // The y axis is turned over, so maxY gives the top. On a sheet 100 mm high at 2 pixels per mm,
    // x 10 to 30 and y 20 to 50 become left 20, top 100, right 60, bottom 160, plus the origin.
    return {ptOrigin.x + pixels(rect.minX), ptOrigin.y + pixels(dHeight - rect.maxY),
            ptOrigin.x + pixels(rect.maxX), ptOrigin.y + pixels(dHeight - rect.minY)};
}

} // namespace

CViewPreview::CViewPreview(CKELMORNDoc& doc) : m_doc(doc) {
    CreateCommands();
}

void CViewPreview::OnInitialUpdate() {
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    FillTilePage(m_cutPage, output.m_dCoveredWidth, output.m_dCoveredHeight, m_doc.m_layers,
                 {{&output.m_pageFrames, kTileColorIndex}, {&output.m_weedFrames, kWeedColorIndex}});
    FillTilePage(m_printPage, output.m_dPrintWidth, output.m_dPrintHeight, m_doc.m_layers,
                 {{&output.m_printPages, kTileColorIndex}});
    // The mode is set directly, not through SetMode, because FitSheet follows in any case.
    if (m_doc.m_nPreviewMode == 2 && !CanCut())
        m_doc.m_nPreviewMode = 0;
    FitSheet();
}

bool CViewPreview::CanCut() const {
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    // Needs a driver and something to cut. A weed border alone is enough, and the paths are then
    // not counted.
    return !output.m_strDriver.empty() && (output.m_bWeedBorder || CountCutPaths(m_doc.m_page) > 0);
}

void CViewPreview::FitSheet() {
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    double dWidth = output.m_dCutWidth;
    double dHeight = output.m_dCutHeight;
    if (m_doc.m_nPreviewMode == 2) {
        dWidth = m_cutPage.m_ptExtMax.x;
        dHeight = m_cutPage.m_ptExtMax.y;
    } else if (m_doc.m_nPreviewMode == 1) {
        dWidth = m_printPage.m_ptExtMax.x;
        dHeight = m_printPage.m_ptExtMax.y;
    }
    // Millimetres become thousandths, rounded up so that the sheet is never cut short: 210.0004 mm
    // gives 210001.
    SetDocSize(static_cast<int32_t>(std::ceil(dWidth * 1000)),
               static_cast<int32_t>(std::ceil(dHeight * 1000)));
    // Comes after SetDocSize so that the zoom fits the new sheet and not the one before.
    ZoomToFit();
    InvalidatePage();
}

void CViewPreview::SetMode(int32_t nMode) {
    // Choosing the current mode again only repaints and so keeps the user's zoom.
    if (m_doc.m_nPreviewMode != nMode) {
        m_doc.m_nPreviewMode = nMode;
        FitSheet();
    }
    InvalidatePage();
}

void CViewPreview::OnDraw(CDeviceContext& dc) {
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    const CRegMarkSettings& marks = m_doc.m_jobSettings.m_regMarks;
    const int32_t nMode = m_doc.m_nPreviewMode;
    const double z = GetZoom();
    // z is pixels per thousandth of a millimetre, Z pixels per millimetre, and zs is z with the
    // output scale in percent applied. With z 0.004 and a scale of 50, Z is 4 and zs 0.002.
    const double Z = z * 1000;
    const double s = output.m_nScale;
    const double zs = s * z * 0.01;
    // Null in mode 0, which has no tile page and takes its size from the cut sheet.
    const CDrawPage* pSheetPage = nMode == 2 ? &m_cutPage : nMode == 1 ? &m_printPage : nullptr;
    double W = pSheetPage ? pSheetPage->m_ptExtMax.x : output.m_dCutWidth;
    double H = pSheetPage ? pSheetPage->m_ptExtMax.y : output.m_dCutHeight;
    const CDeviceSize client = GetClientSize();
    const CDeviceRect rcClient{0, 0, client.cx, client.cy};
    const CDeviceRect rcVisible = ClientToLogicalRect(rcClient);
    m_doc.m_page.SetClipRect(rcVisible);
    m_doc.m_selection.SetClipRect(rcVisible);

    const CDevicePoint ptDocOrigin = DocToPixels({kDocMargin, kDocMargin});
    // The sheet's top-left corner in client pixels, that is, with the scroll position taken off.
    // It turns negative once the corner is scrolled out of view.
    CDevicePoint pt0{ptDocOrigin.x - rcVisible.left, ptDocOrigin.y - rcVisible.top};
    // Scaled output keeps the design aligned with the marks, whose origin does not scale.
    if (marks.m_bUseRegMarks && s != 100) {
        // The distance by which scaling would shift the marks' origin: 20 mm at 80 percent gives 4
        // mm, at 150 percent -10 mm.
        const double a = marks.m_dOriginX * (1 - s * 0.01);
        const double b = marks.m_dOriginY * (1 - s * 0.01);
        // Below 100 percent the sheet grows by that distance and its left edge moves right.
        if (nMode != 1 && s < 100) {
            W += a;
            H += b;
            pt0.x += static_cast<int32_t>(a * Z);
        }
        // Above 100 percent b is negative for a positive origin, so subtracting it moves the sheet
        // down.
        if (nMode == 1 || s > 100)
            pt0.y -= static_cast<int32_t>(b * Z);
    }
    const int32_t nSheetWidth = static_cast<int32_t>(std::ceil(W * Z));
    const int32_t nSheetHeight = static_cast<int32_t>(std::ceil(H * Z));
    const CDeviceRect rcSheet = MakeSizeRect(nSheetWidth, nSheetHeight);
    PaintPaper(dc, 0, 0, client.cx, client.cy, rcClient, kBackgroundColor);
    // The clip rectangle is the client area as seen from the paper's corner, hence pt0 taken off
    // each side.
    PaintPaper(dc, pt0.x, pt0.y, nSheetWidth, nSheetHeight,
               {rcClient.left - pt0.x, rcClient.top - pt0.y, rcClient.right - pt0.x, rcClient.bottom - pt0.y},
               kSheetColor);
    if (nMode == 2 && m_bCarrierSheet && ShowsMediaDirectionMark(m_nPlotterModel))
        DrawMediaDirectionMark(dc, pt0.x, pt0.y, pt0.x + nSheetWidth, pt0.y + nSheetHeight,
                               output.m_bLandscape != 0, Z, m_nPlotterModel, m_doc.m_bShowMesh);

    // Each mode has its own list of copies. In mode 0 drawDesign runs twice over the same list,
    // first for the print and later for the cut lines.
    const std::vector<CRectD>& placements = nMode == 2   ? output.m_placements
                                            : nMode == 1 ? output.m_printPlacements
                                                         : output.m_cutLayout;
    const auto drawDesign = [&](CDrawPage::OutputMode outputMode, int32_t nRotation) {
        for (const CRectD& placement : placements) {
            const CDeviceRect at = SheetRect(placement, H, Z, pt0);
            // The page is clipped in logical pixels, which it takes its origin in as well.
            m_doc.m_page.m_nOutputMode = outputMode;
            m_doc.m_page.DrawAllForOutput(dc, zs, {at.left + rcVisible.left, at.top + rcVisible.top},
                                          nRotation, false);
            // Put back after each copy, because the page belongs to the document and would keep
            // the output mode after this paint.
            m_doc.m_page.m_nOutputMode = CDrawPage::omScreen;
        }
    };
    // Only the cut-only sheet turns the design by the output rotation; the other modes draw it
    // unturned.
    if (nMode == 2)
        drawDesign(CDrawPage::omCutLines, output.m_nOutputRotation);
    else if (nMode == 1)
        drawDesign(output.m_bPrintCutLines ? CDrawPage::omScreen : CDrawPage::omPrintPass, 0);
    else
        drawDesign(CDrawPage::omPrintPass, 0);

    RegMarkPaint paint;
    paint.dPixelsPerMm = Z;
    paint.dPixelsPerMicron = zs;
    paint.nOffsetX = pt0.x;
    paint.nOffsetY = pt0.y;
    paint.rcMedia = rcSheet;
    paint.rcMarks = GetRegMarkRect(rcSheet, zs, marks, z);
    paint.rcTile = rcSheet;
    paint.bLandscape = output.m_bLandscape != 0;
    const auto drawCutArea = [&] {
        CCutAreaInputs in;
        in.m_sheet = rcSheet;
        in.m_bMarksInUse = marks.m_bUseRegMarks != 0;
        // With marks in use the area is the rectangle they span. Otherwise it comes from the cut
        // size, with the zoom divided by the scale: Z 4 at 50 percent goes in as 8.
        in.m_area = in.m_bMarksInUse ? paint.rcMarks
                                     : GetScaledPageRect(output.m_dCutWidth, output.m_dCutHeight, Z * 100 / s,
                                                         output.m_nOutputRotation);
        in.m_offset = pt0;
        in.m_bLandscape = output.m_bLandscape != 0;
        in.m_bCarrier = m_bCarrierSheet;
        in.m_dZoom = Z;
        in.m_nModel = m_nPlotterModel;
        in.m_nCutRotation = output.m_nOutputRotation;
        DrawCutArea(dc, in);
    };
    if (nMode != 2) {
        // The white-out pass follows the design, so it covers what was printed beneath the marks.
        // Drawing it earlier would let the design show through.
        paint.bWhiteOut = true;
        DrawRegMarks(dc, marks, paint);
        paint.bWhiteOut = false;
        paint.bDrawLines = true;
        if (nMode == 0) {
            drawCutArea();
            DrawRegMarks(dc, marks, paint);
            // The cut lines come after the white-out and the marks, so neither hides them.
            drawDesign(CDrawPage::omCutLines, 0);
        } else {
            paint.bWhiteOut = paint.bIndicators = true;
            paint.bFeedStrip = m_bFeedStrip;
            DrawRegMarks(dc, marks, paint);
        }
    }
    if (nMode == 2) {
        // The tile page follows the design, so its frames stay visible over it. It gets no clip
        // rectangle here, so pt0 goes in without the scroll position that the document's page
        // needs.
        m_cutPage.DrawAllForOutput(dc, zs, pt0, 0, false);
        // With tiling on, the page frames just drawn stand without the cut area.
        if (!output.m_bTiling)
            drawCutArea();
    } else if (nMode == 1) {
        m_printPage.DrawAllForOutput(dc, zs, pt0, 0, false);
    } else {
        DrawPrinterPages(dc, W, H, Z, pt0, rcClient, output.m_printerCaps, kPrinterPageColor,
                         output.m_nPrintRotation, output.m_bPrintMirror != 0);
    }
    DrawPageFrame(dc, {pt0.x, pt0.y, pt0.x + nSheetWidth, pt0.y + nSheetHeight}, kPageFrameColor,
                  kPreviewShadowPixels);
    if (pSheetPage) {
        // Uses the same frames as the tile pages, so each number falls in the middle of a drawn
        // frame. Mode 0 has no tiles to number.
        std::vector<CDeviceRect> tiles;
        for (const CRectD& tile : nMode == 2 ? output.m_pageFrames : output.m_printPages)
            tiles.push_back(SheetRect(tile, H, Z, pt0));
        DrawTileNumbers(dc, tiles, rcClient);
    }
    // Page and selection are the document's own: a clip rectangle left behind would still limit
    // the next drawing of them.
    m_doc.m_page.SetClipRect(std::nullopt);
    m_doc.m_selection.SetClipRect(std::nullopt);
}

void CViewPreview::CreateCommands() {
    const auto notIconic = [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic()); };
    OnCommand(ID_PREVIEW_FIT, [this] {
        ZoomToFit();
        InvalidatePage();
    });
    OnUpdateCommand(ID_PREVIEW_FIT, notIconic);
    OnCommand(ID_PREVIEW_ZOOM_IN, [this] {
        // The limit is tested here as well as in the update handler, so the command does nothing
        // at the limit even if its control has not been updated yet.
        if (GetZoom() < kMaxZoom)
            ZoomIn(std::nullopt, 2);
    });
    OnUpdateCommand(ID_PREVIEW_ZOOM_IN,
                    [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic() && GetZoom() < kMaxZoom); });
    OnCommand(ID_PREVIEW_ZOOM_OUT, [this] {
        if (GetZoom() > kMinZoom)
            ZoomOut(std::nullopt, 2);
    });
    OnUpdateCommand(ID_PREVIEW_ZOOM_OUT,
                    [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic() && GetZoom() > kMinZoom); });
    for (const auto& [nID, nMode] :
         {std::pair{ID_PREVIEW_PRINT_AND_CUT, 0}, std::pair{ID_PREVIEW_PRINT_ONLY, 1},
          std::pair{ID_PREVIEW_CUT_ONLY, 2}}) {
        OnCommand(nID, [this, nMode] { SetMode(nMode); });
        OnUpdateCommand(nID, [this, nMode](CCmdUI& cmdUI) {
            const bool bEnabled = !IsFrameIconic() && (nMode != 2 || CanCut());
            // A stored cut-only mode that cannot be shown falls back to print and cut.
            if (nMode == 2 && !bEnabled && m_doc.m_nPreviewMode == 2)
                SetMode(0);
            cmdUI.Enable(bEnabled);
            // Read after the possible fall-back above, so cut only does not stay checked once the
            // mode is 0.
            cmdUI.SetCheck(m_doc.m_nPreviewMode == nMode);
        });
    }
    OnCommand(ID_PREVIEW_PRINT, [this] { CloseWith(resultPrint); });
    OnUpdateCommand(ID_PREVIEW_PRINT, notIconic);
    // Both commands end with the same result, so the caller cannot tell them apart.
    for (const uint32_t nID : {ID_PREVIEW_CUT, ID_PREVIEW_PLOTTER}) {
        OnCommand(nID, [this] { CloseWith(resultPlotter); });
        OnUpdateCommand(nID, [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic() && CanCut()); });
    }
    OnCommand(ID_PREVIEW_CLOSE, [this] { CloseWith(resultNone); });
    OnUpdateCommand(ID_PREVIEW_CLOSE, notIconic);
    OnCommand(ID_PREVIEW_REPAINT, [this] { InvalidatePage(); });
}

void CViewPreview::CloseWith(int nResult) {
    // Stored before closing, so that the result is in place for whatever the closing sets off.
    m_nResult = nResult;
    window()->close();
}

bool CViewPreview::IsFrameIconic() const {
    // The window around the view is asked, since it is the window that gets minimized.
    return window()->isMinimized();
}

void CViewPreview::mouseReleaseEvent(QMouseEvent* pEvent) {
    // Taken before the base class handles the release, which may change the zoom. The menu opens
    // only when the zoom stayed the same, so a right button that zoomed does not open it as well.
    const double dZoomBefore = GetZoom();
    CZoomScrollArea::mouseReleaseEvent(pEvent);
    if (pEvent->button() == Qt::RightButton && GetZoom() == dZoomBefore && m_pfnContextMenu)
        m_pfnContextMenu(pEvent->globalPosition().toPoint());
}

void CViewPreview::keyPressEvent(QKeyEvent* pEvent) {
    const bool bShift = (pEvent->modifiers() & Qt::ShiftModifier) != 0;
    // An arrow key moves by a single step, or by a page with Shift.
    const auto scroll = [bShift](QScrollBar* pBar, bool bBack) {
        pBar->triggerAction(
            bShift ? (bBack ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd)
                   : (bBack ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd));
    };
    switch (pEvent->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        scroll(horizontalScrollBar(), pEvent->key() == Qt::Key_Left);
        // Returning here keeps the base class from scrolling a second time for the same key.
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        scroll(verticalScrollBar(), pEvent->key() == Qt::Key_Up);
        return;
    default:
        break;
    }
    CZoomScrollArea::keyPressEvent(pEvent);
    // Escape reaches the base class first. The window then closes without CloseWith, so m_nResult
    // keeps the value it had.
    if (pEvent->key() == Qt::Key_Escape)
        window()->close();
}
