// The grid snap of pointer positions and the inverting feedback of the selection set.
#include "document/KELMORNDoc.h"
#include "model/RoundRectObject.h"
#include "platform/qt/QtPainterDC.h"
#include "view/GridSnap.h"
#include "view/KELMORNView.h"

bool CKELMORNView::SnapToGrid(CPointD* pPoint) const {
    const CGridSetting& grid = m_doc.m_jobSettings.m_grid;
    // A nudge by a millimetre or ten moves off the grid on purpose; a group's apply pass repeats
    // a move that was snapped already; a corner radius follows the pointer freely.
    if (!pPoint || !grid.m_bSnapToGrid || (m_bKeyMove && !m_bGridStep) || m_bGroupApply || IsRadiusDrag() ||
        m_bTransforming)
        return false;
    return SnapPointToGrid(*pPoint, grid.m_dSpacing);
}

bool CKELMORNView::IsRadiusDrag() const {
    const auto& objects = m_doc.m_selection.m_objects;
    return objects.size() == 1 && objects.front()->GetType() == otRoundRect &&
           static_cast<const CRoundRectObject&>(*objects.front()).m_bRadiusMark;
}

void CKELMORNView::DrawSelectionOnDC(CDeviceContext& dc) {
    CDrawSelection& selection = m_doc.m_selection;
    CDrawObject* pOutline = m_bClipImage ? PendingObject() : nullptr;
    // The clip outline under construction is the figure: the image itself stays on the page.
    const bool bHideObjects = selection.m_bHideObjects;
    selection.m_bHideObjects = bHideObjects || pOutline;
    selection.DrawAll(dc, GetZoom(), DocToPixels({kDocMargin, kDocMargin}), 0);
    selection.m_bHideObjects = bHideObjects;
    if (pOutline && !bHideObjects) {
        const bool bShowTraceResults = selection.m_bShowTraceResults;
        selection.m_bShowTraceResults = true;
        pOutline->Draw(dc, selection);
        selection.m_bShowTraceResults = bShowTraceResults;
    }
}

void CKELMORNView::XorDrawSelection(bool bFrameOnly) {
    m_doc.m_selection.m_bHideObjects = bFrameOnly;
    if (m_pFeedbackDC) {
        DrawSelectionClipped(*m_pFeedbackDC);
    } else {
        const std::unique_ptr<CQtPainterDC> pDC = FeedbackDC();
        DrawSelectionClipped(*pDC);
    }
    m_doc.m_selection.m_bHideObjects = false;
}

void CKELMORNView::OnDrawFeedback(CDeviceContext& dc) {
    // A fresh overlay starts with the object under construction or dragged; a selection at rest
    // lives on the page.
    if (IsSelectionInOverlay())
        DrawSelectionClipped(dc);
}

void CKELMORNView::DrawSelectionClipped(CDeviceContext& dc) {
    const CDeviceSize client = GetClientSize();
    const CDeviceRect rcVisible = ClientToLogicalRect({0, 0, client.cx, client.cy});
    m_doc.m_page.SetClipRect(rcVisible);
    m_doc.m_selection.SetClipRect(rcVisible);
    DrawSelectionOnDC(dc);
    m_doc.m_page.SetClipRect(std::nullopt);
    m_doc.m_selection.SetClipRect(std::nullopt);
}
