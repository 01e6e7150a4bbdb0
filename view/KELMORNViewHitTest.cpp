// What the pointer is over while objects are selected, and the cursor the view shows for it.
#include "document/KELMORNDoc.h"
#include "model/RectObject.h"
#include "view/HandleCursors.h"
#include "view/KELMORNView.h"
#include "view/PointerPosition.h"
#include "view/ToolCursors.h"

namespace {

// Tests the pointer against the selection and turns the result into a cursor. HitTestSelection
// leaves its answer in m_bOverSelection, m_nHoverCursor and m_nDragKind; ToolCursorId reads the
// first two later, so the cursor is only as current as the last hit test.
constexpr int32_t kPickTolerancePixels = 10;

} // namespace

int CKELMORNView::HitTestSelection(int32_t u, int32_t v) {
    const CDevicePoint tolPixels = PixelsToDoc({kPickTolerancePixels, kPickTolerancePixels});
    // Document units are thousandths of a model unit: a tolerance of 2500 becomes 2.5.
    const double tolX = tolPixels.x * 0.001;
    const double tolY = tolPixels.y * 0.001;
    const CPointD pt = DocUnitsToModel({u, v}, m_doc.m_page.m_ptExtMin.x, m_doc.m_page.m_ptExtMax.y);
    const auto& objects = m_doc.m_selection.m_objects;
    // Several selected: only the frame round them offers handles.
    CDrawObject* pTested = nullptr;
    if (objects.size() > 1)
        pTested = m_doc.m_selection.m_pFrame.get();
    else if (objects.size() == 1)
        pTested = objects.front().get();
    // Cleared before the early returns, so a miss leaves no old drag kind behind. m_nHoverCursor
    // may keep an old value, as ToolCursorId reads it only while m_bOverSelection is set.
    m_bOverSelection = false;
    m_nDragKind = dkNone;
    if (!pTested)
        return 0;
    double dDistance = 2147483647.0;
    pTested->m_nSelCountAtHit = 1;
    const int nHit = pTested->HitTest(pt.x, pt.y, &dDistance, tolX, tolY);
    if (nHit == 0)
        return 0;
    m_bOverSelection = true;
    m_nHoverCursor = curMove;
    // Only result 2 picks a handle cursor; other hits keep the move cursor.
    if (nHit == 2)
        m_nHoverCursor = objects.size() > 1 ? FrameHandleCursor(*pTested, pTested->m_bRotateHandles)
                                            : ObjectHandleCursor(*pTested);
    // The drag kind is derived from the cursor, so a change in the choice of cursor also changes
    // what a drag does.
    m_nDragKind = DragKindOfCursor(m_nHoverCursor);
    return 1;
}

uint32_t CKELMORNView::ToolCursorId(bool bLeftButtonDown) const {
    if (m_bHandMode)
        return curPan;
    if (m_bSelectionActive && m_bOverSelection) {
        const bool bEditDrag = m_doc.m_nToolMode == tmEditPoint && bLeftButtonDown;
        if (bEditDrag && (m_nHoverCursor == curPointMove || m_nHoverCursor == curReshape))
            return curMove;
        return m_nHoverCursor;
    }
    if (m_doc.m_nToolMode == tmSelect)
        return curSelect;
    return m_doc.m_nToolMode == tmEditPoint ? curEditPoint : curCrosshair;
}

bool CKELMORNView::SetToolCursor(bool bLeftButtonDown) {
    viewport()->setCursor(ToolCursor(ToolCursorId(bLeftButtonDown)));
    return true;
}
