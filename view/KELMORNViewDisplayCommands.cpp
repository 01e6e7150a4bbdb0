// The View menu's commands: zooming, the hand that drags the page, and what the page shows beside
// the design.
#include "common/SettingsContext.h"
#include "document/KELMORNDoc.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/QtPainterDC.h"
#include "view/EditCommands.h"
#include "view/KELMORNView.h"
#include "view/ViewHost.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

// Registers the commands that change how the page is shown and handles the hand that scrolls it.
// Zoom commands go through ChangeZoom, which wraps a parameterless zoom method in the wait cursor
// and removes the zoom band around it. Display switches are plain flags flipped through stored
// pointers, each followed by a redraw, and the grid pair also marks the document modified. In hand
// mode the press, move and release handlers return true to claim the event, and they share
// m_bHandDrag and m_ptHand. The mesh switch is offered only for the models listed here and only
// with a carrier sheet.
bool ShowsMeshForModel(int nModel) {
    switch (nModel) {
    case 103:
    case 104:
    case 105:
    case 106:
    case 204:
    case 205:
        return true;
    default:
        return false;
    }
}

} // namespace

void CKELMORNView::ChangeZoom(void (CKELMORNView::*pfnChange)()) {
    // Override cursors form a stack in Qt, so each call needs its restore below; a return added in
    // between would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The zoom band would be left behind at the old scale.
    EraseZoomRect(*FeedbackDC());
    (this->*pfnChange)();
    viewport()->update();
    EraseZoomRect(*FeedbackDC());
    QGuiApplication::restoreOverrideCursor();
}

void CKELMORNView::CreateDisplayCommands() {
    OnCommand(ID_VIEW_FIT, [this] { ChangeZoom(&CKELMORNView::ZoomToFitPage); });
    OnUpdateCommand(ID_VIEW_FIT, [](CCmdUI& cmdUI) { cmdUI.Enable(); });
    OnCommand(ID_VIEW_ZOOM_IN, [this] {
        // The limit is tested here as well as in the update handler, so a command sent at full
        // zoom changes nothing.
        if (GetZoom() < kMaxZoom)
            ChangeZoom(&CKELMORNView::ZoomInByTwo);
    });
    OnUpdateCommand(ID_VIEW_ZOOM_IN,
                    [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic() && GetZoom() < kMaxZoom); });
    OnCommand(ID_VIEW_ZOOM_OUT, [this] {
        if (GetZoom() > kMinZoom)
            ChangeZoom(&CKELMORNView::ZoomOutByTwo);
    });
    OnUpdateCommand(ID_VIEW_ZOOM_OUT,
                    [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic() && GetZoom() > kMinZoom); });
    OnCommand(ID_VIEW_HAND, [this] {
        // Ending the drag with the mode switch keeps a later return to hand mode from resuming it.
        m_bHandDrag = false;
        m_bHandMode = !m_bHandMode;
        SetToolCursor();
    });
    OnUpdateCommand(ID_VIEW_HAND, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(!IsFrameIconic());
        cmdUI.SetCheck(m_bHandMode);
    });
    OnCommand(ID_VIEW_REDRAW, [this] { InvalidatePage(); });
    OnUpdateCommand(ID_VIEW_REDRAW, [](CCmdUI& cmdUI) { cmdUI.Enable(); });

    // The handlers keep pSwitch after this function returns, so it must point to a member of the
    // view or document, not to a local.
    const auto toggle = [this](uint32_t nID, bool* pSwitch, std::function<bool()> enabled) {
        OnCommand(nID, [this, pSwitch] {
            *pSwitch = !*pSwitch;
            InvalidatePage();
        });
        // The condition is evaluated at each update and so follows changed settings. The check
        // mark shows the switch even while the command is disabled.
        OnUpdateCommand(nID, [this, pSwitch, enabled](CCmdUI& cmdUI) {
            cmdUI.Enable(!IsFrameIconic() && enabled());
            cmdUI.SetCheck(*pSwitch);
        });
    };
    toggle(ID_VIEW_REG_MARKS, &m_bShowRegMarks,
           [this] { return m_doc.m_jobSettings.m_regMarks.m_bUseRegMarks != 0; });
    toggle(ID_VIEW_PRINT_AREA, &m_bShowPrintArea, [this] { return m_pHost && m_pHost->IsPrinterReady(); });
    toggle(ID_VIEW_CUT_AREA, &m_bShowCutArea, [] { return true; });
    toggle(ID_VIEW_MESH, &m_doc.m_bShowMesh, [this] {
        return m_doc.m_jobSettings.m_output.m_bCarrierSheet != 0 &&
               ShowsMeshForModel(GetSettingsContext().m_nPlotterModel);
    });

    // The grid switches are the document's and are saved with it.
    CGridSetting& grid = m_doc.m_jobSettings.m_grid;
    // These switches are integers holding 0 or 1, so the bool helper above cannot take them.
    // Snapping draws nothing itself and needs no redraw.
    for (const auto& [nID, pSwitch] :
         {std::pair{ID_VIEW_GRID, &grid.m_bShowGrid}, std::pair{ID_VIEW_SNAP, &grid.m_bSnapToGrid}}) {
        OnCommand(nID, [this, nID = nID, pSwitch = pSwitch] {
            *pSwitch = *pSwitch ? 0 : 1;
            m_doc.SetModifiedFlag(true);
            if (nID == ID_VIEW_GRID)
                InvalidatePage();
        });
        OnUpdateCommand(nID, [this, pSwitch = pSwitch](CCmdUI& cmdUI) {
            cmdUI.Enable(!IsFrameIconic());
            cmdUI.SetCheck(*pSwitch != 0);
        });
    }

    OnCommand(ID_CONTROLLER_VIEW, [this] {
        AbandonPendingCreation();
        if (m_pfnRunController)
            m_pfnRunController();
    });
    OnUpdateCommand(ID_CONTROLLER_VIEW,
                    [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic() && m_pfnRunController); });
    // Exporting a metafile is offered and does nothing.
    OnCommand(ID_EXPORT_METAFILE, [] {});
    OnUpdateCommand(ID_EXPORT_METAFILE, [](CCmdUI& cmdUI) { cmdUI.Enable(); });
}

// ChangeZoom accepts only a pointer to a method without parameters, so the zooms get wrappers like
// this one.
void CKELMORNView::ZoomToFitPage() {
    ZoomToFit();
}

void CKELMORNView::ZoomInByTwo() {
    ZoomIn(std::nullopt, 2.0);
}

void CKELMORNView::ZoomOutByTwo() {
    ZoomOut(std::nullopt, 2.0);
}

bool CKELMORNView::OnHandPress(CDevicePoint ptClient) {
    if (!m_bHandMode)
        return false;
    // During a zoom drag the press is still claimed, but no hand drag starts.
    if (!IsZoomDragging()) {
        m_bHandDrag = true;
        m_ptHand = ptClient;
    }
    return true;
}

bool CKELMORNView::OnHandMove(CDevicePoint ptClient) {
    if (!m_bHandMode)
        return false;
    if (m_bHandDrag) {
        // In scroll-bar units, which are pixels divided by the bars' multipliers.
        const CDeviceSize multiplier = GetMultipliers();
        // Each position is divided before subtracting, so slow movement is not lost to integer
        // rounding. With a multiplier of 4, moving from 10 to 13 to 16 gives 2-3 and 3-4, two
        // units in all; dividing each difference of 3 would give 0 twice.
        OnScrollBy(m_ptHand.x / multiplier.cx - ptClient.x / multiplier.cx,
                   m_ptHand.y / multiplier.cy - ptClient.y / multiplier.cy);
        m_ptHand = ptClient;
    }
    return true;
}

bool CKELMORNView::OnHandRelease() {
    if (!m_bHandMode)
        return false;
    m_bHandDrag = false;
    return true;
}
